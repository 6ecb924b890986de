// Vector files: one value per line, written with "%f"; the value is the
// line's first word, so that it may be followed by further text on its line.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/refused_value.h"
#include "numerics/write_failure.h"

namespace {

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r\v\f") == std::string::npos;
}

// The number of each line's first word (empty lines skipped), up to limit
// values or the first line that begins with a word of text. A first word that
// is not a finite number (nan, or "1<SOH>5" of a broken file) refuses the
// file: said in a box naming the line and the word, and false.
bool ReadLineValues(std::FILE* file, const char* path, std::size_t limit,
                    std::vector<float>& values) {
    std::string line;
    int number = 0;
    for (int c = std::fgetc(file); values.size() < limit; c = std::fgetc(file)) {
        if (c != '\n' && c != EOF) {
            line += static_cast<char>(c);
            continue;
        }
        ++number;
        if (!IsBlank(line)) {
            const std::string_view word = FirstWord(line);
            const FieldNumber value = ReadFieldNumber(word);
            if (value.isWord) {
                break;
            }
            if (!value.why().empty()) {
                ErrorBox(
                    ("\nAttention: " + RefusedValueText(path, number, word, value.why())).c_str(),
                    0);
                return false;
            }
            values.push_back(static_cast<float>(value.value));
        }
        line.clear();
        if (c == EOF) {
            break;
        }
    }
    return true;
}

void ReportFile(const char* attention, const char* path) {
    ErrorBox((std::string(attention) + (path ? path : "")).c_str(), 0);
}

}  // namespace

platform::WriteResult CVector::WriteWhole(const char* path) const {
    return platform::replaceFileWhole(path ? path : "", [this](std::FILE* file) {
        for (std::uint32_t i = 0; i < count_; ++i) {
            std::fprintf(file, "%f\n", data_[i]);
        }
    });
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
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file) {
        ReportFile("\nAttention: could not open ", path);
        return false;
    }
    std::vector<float> values;
    const bool read = ReadLineValues(file, path, data_ ? count_ : values.max_size(), values);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read && error != 0) {
        ReportFile(("\nAttention: " + UnreadFileText(path, error)).c_str(), "");
    }
    if (!read || error != 0) {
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
