// Vector files: one value per line, written with "%f"; the value is the
// line's first word, so that it may be followed by further text on its line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"

namespace {

// The number of each line's first word (empty lines skipped), up to limit
// values or the first line that begins with a word of text. A first word that
// is not a finite number (nan, or "1<SOH>5" of a broken file) refuses the
// file: said in a box naming the line and the word, and false.
bool ReadLineValues(std::string_view text, const char* path, std::size_t limit,
                    std::vector<float>& values) {
    const std::vector<std::string_view> lines = TextLines(text);
    for (std::size_t k = 0; k < lines.size() && values.size() < limit; ++k) {
        const std::string_view word = FirstWord(lines[k]);
        if (word.empty()) {
            continue;
        }
        const FieldNumber value = ReadFieldNumber(word);
        if (value.isWord) {
            break;
        }
        if (!value.why().empty()) {
            ErrorBox(("\nAttention: " +
                      RefusedValueText(path, static_cast<int>(k) + 1, word, value.why()))
                         .c_str(),
                     0);
            return false;
        }
        values.push_back(static_cast<float>(value.value));
    }
    return true;
}

void ReportFile(const char* attention, const char* path) {
    ErrorBox((std::string(attention) + (path ? path : "")).c_str(), 0);
}

}  // namespace

bool CVector::Write(const char* path) const {
    const std::string target = path ? path : "";
    const platform::WriteResult result =
        platform::replaceFileWhole(target, [this](std::FILE* file) {
            for (std::uint32_t i = 0; i < count_; ++i) {
                std::fprintf(file, "%f\n", data_[i]);
            }
        });
    if (!result) {
        SayWriteFailed("Attention: could not open " + target, "Error", result);
    }
    return result.ok;
}

bool CVector::Read(const char* path) {
    const TextFile file = ReadTextFile(path ? path : "");
    if (file.result == TextFileResult::NotOpened) {
        ReportFile("\nAttention: could not open ", path);
        return false;
    }
    if (!file.read()) {
        ReportFile(("\nAttention: " + file.whyWithPath(path)).c_str(), "");
        return false;
    }
    std::vector<float> values;
    if (!ReadLineValues(file.text, path, data_ ? count_ : values.max_size(), values)) {
        return false;
    }
    if (data_) {
        std::copy(values.begin(), values.end(), data_);
    } else if (!values.empty()) {
        float* elements = Allocate(static_cast<std::uint32_t>(values.size()));
        std::copy(values.begin(), values.end(), elements);
        Adopt(elements, static_cast<std::uint32_t>(values.size()));
    }
    return true;
}
