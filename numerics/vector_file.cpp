// Vector files: one value per line, written with "%f"; the value is the
// line's first word, so that it may be followed by further text on its line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/formatted_text.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"

namespace {

void ReportVectorFile(const char* attention, const char* path) {
    ErrorBox((std::string(attention) + (path ? path : "")).c_str(), 0);
}

}  // namespace

std::string CVector::FileText() const {
    std::string text;
    for (std::uint32_t i = 0; i < count_; ++i) {
        text += FormattedText("%f\n", static_cast<double>(data_[i]));
    }
    return text;
}

platform::WriteResult CVector::WriteWhole(const char* path) const {
    return platform::replaceFileWhole(path ? path : "", FileText());
}

// Appends to values until it holds limit entries; entries already there count too. When it returns
// false, why is set and values may hold the numbers read before the failure.
bool ReadVectorFileValues(const char* path, std::size_t limit, std::vector<float>& values,
                          std::string& why) {
    const std::string name = path ? path : "";
    const TextFile file = ReadTextFile(name);
    if (file.result == TextFileResult::NotOpened) {
        why = "could not open " + name;
        return false;
    }
    if (!file.read()) {
        why = file.whyWithPath(name);
        return false;
    }
    const std::vector<std::string_view> lines = TextLines(file.text);
    for (std::size_t k = 0; k < lines.size() && values.size() < limit; ++k) {
        const std::string_view word = FirstWord(lines[k]);
        if (word.empty()) {
            // A blank line gives no value but still advances k, so a refused value is reported
            // with its true line number.
            continue;
        }
        const FieldNumber value = ReadFieldNumber(word);
        // A word in place of a number ends the data without an error, and the values before it
        // stand.
        if (value.isWord) {
            break;
        }
        if (!value.why().empty()) {
            why = RefusedValueText(name, static_cast<int>(k) + 1, word, value.why());
            return false;
        }
        values.push_back(static_cast<float>(value.value));
    }
    return true;
}

bool CVector::Write(const char* path) const {
    const platform::WriteResult result = WriteWhole(path);
    if (!result) {
        SayWriteFailed("Attention: could not open " + std::string(path ? path : ""), "Error",
                       result);
    }
    return result.ok;
}

bool CVector::Read(const char* path) {
    std::vector<float> values;
    std::string why;
    // Storage that already exists fixes the limit at its own size, so further values in the file
    // are ignored. Everything is parsed into a separate vector first, so a refused file leaves the
    // elements as they were.
    if (!ReadVectorFileValues(path, data_ ? count_ : values.max_size(), values, why)) {
        ReportVectorFile(("\nAttention: " + why).c_str(), "");
        return false;
    }
    if (data_) {
        // A shorter file overwrites only the front: with 5 elements and 3 values, the last two
        // keep their old contents.
        std::copy(values.begin(), values.end(), data_);
    } else if (!values.empty()) {
        // The new array is filled before Adopt receives it. A file without values skips this
        // branch and still counts as read.
        float* elements = Allocate(static_cast<std::uint32_t>(values.size()));
        std::copy(values.begin(), values.end(), elements);
        Adopt(elements, static_cast<std::uint32_t>(values.size()));
    }
    return true;
}
