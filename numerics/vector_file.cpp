// Vector files: one value per line, written with "%f" and read with the C
// library's number scanning, so that a value may be followed by further text
// on its line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "numerics/cvector.h"
#include "numerics/error_box.h"

namespace {

// Reads the next number (skipping white space and empty lines) and discards
// the rest of its line. False at the end of the file or at a line that does
// not start with a number.
bool ReadLineValue(std::FILE* file, float* value) {
    if (std::fscanf(file, "%f", value) != 1) {
        return false;
    }
    int c;
    do {
        c = std::fgetc(file);
    } while (c != '\n' && c != EOF);
    return true;
}

void ReportFile(const char* attention, const char* path) {
    ErrorBox((std::string(attention) + (path ? path : "")).c_str(), 0);
}

}  // namespace

bool CVector::Write(const char* path) const {
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file) {
        ReportFile("Attention: could not open ", path);
        return false;
    }
    for (std::uint32_t i = 0; i < count_; ++i) {
        std::fprintf(file, "%f\n", data_[i]);
    }
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        ReportFile("Attention: could not write ", path);
        return false;
    }
    return true;
}

void CVector::Read(const char* path) {
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file) {
        ReportFile("\nAttention: could not open ", path);
        return;
    }
    float value;
    if (data_) {
        for (std::uint32_t i = 0; i < count_ && ReadLineValue(file, &value); ++i) {
            data_[i] = value;
        }
    } else {
        std::vector<float> values;
        while (ReadLineValue(file, &value)) {
            values.push_back(value);
        }
        if (!values.empty()) {
            float* elements = Allocate(static_cast<std::uint32_t>(values.size()));
            std::copy(values.begin(), values.end(), elements);
            Adopt(elements, static_cast<std::uint32_t>(values.size()));
        }
    }
    std::fclose(file);
}
