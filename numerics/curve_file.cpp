// Curve files: one point per line, x then y, read with the C library's
// number scanning.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/error_box.h"

namespace {

void ReportFile(const char* attention, const char* path) {
    ErrorBox((std::string(attention) + (path ? path : "")).c_str(), 0);
}

std::FILE* OpenForWriting(const char* path) {
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file) {
        ReportFile("\n\aAttention: could not open ", path);
    }
    return file;
}

// Closes a written file; reports and returns false when writing failed.
bool CloseWritten(std::FILE* file, const char* path) {
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        ReportFile("\n\aAttention: could not write ", path);
        return false;
    }
    return true;
}

// Every line of the file, the last one also when it has no line break.
std::vector<std::string> ReadLines(std::FILE* file) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += static_cast<char>(c);
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

// Reads the number at *text (after white space) and a ';' or ',' directly
// after it.
bool NextNumber(const char** text, float* value) {
    char* end = nullptr;
    const float number = std::strtof(*text, &end);
    if (end == *text) {
        return false;
    }
    if (*end == ';' || *end == ',') {
        ++end;
    }
    *text = end;
    *value = number;
    return true;
}

// Reads the values of the 1-based columns xColumn < yColumn from one line.
bool ReadPoint(const std::string& line, int xColumn, int yColumn, float* x, float* y) {
    const char* text = line.c_str();
    float skipped;
    for (int column = 1; column < xColumn; ++column) {
        if (!NextNumber(&text, &skipped)) {
            return false;
        }
    }
    if (!NextNumber(&text, x)) {
        return false;
    }
    for (int column = xColumn + 1; column < yColumn; ++column) {
        if (!NextNumber(&text, &skipped)) {
            return false;
        }
    }
    return NextNumber(&text, y);
}

// A new owned vector holding the values.
CVector* MakeVector(const std::vector<float>& values) {
    auto* vector = new CVector(static_cast<std::uint32_t>(values.size()));
    std::copy(values.begin(), values.end(), vector->Data());
    return vector;
}

}  // namespace

bool CCurve::Write(const char* path) const {
    std::FILE* file = OpenForWriting(path);
    if (!file) {
        return false;
    }
    const std::uint32_t count = Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::fprintf(file, "%e ", x_->Data()[i]);
        std::fprintf(file, "%e\n", y_->Data()[i]);
    }
    return CloseWritten(file, path);
}

bool CCurve::Read(const char* path, int xColumn, int yColumn) {
    if (xColumn < 1 || yColumn <= xColumn) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "\n\aAttention: cannot read column %d as x and column %d as y of ", xColumn,
                      yColumn);
        ReportFile(text, path);
        return false;
    }
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file) {
        ReportFile("\n\aAttention: could not open ", path);
        return false;
    }
    const std::vector<std::string> lines = ReadLines(file);
    std::fclose(file);

    std::vector<float> xs, ys;
    bool complete = true;
    for (const std::string& line : lines) {
        float x, y;
        if (!ReadPoint(line, xColumn, yColumn, &x, &y)) {
            complete = false;
            break;
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    if (owns_) {
        delete x_;
        delete y_;
    }
    x_ = MakeVector(xs);
    y_ = MakeVector(ys);
    owns_ = 1;
    return complete;
}

void WriteCurveFile(const char* path, int n, const float* x, const float* y) {
    std::FILE* file = OpenForWriting(path);
    if (!file) {
        return;
    }
    for (int i = 1; i <= n; ++i) {
        std::fprintf(file, "%f ", x[i]);
        std::fprintf(file, "%f\n", y[i]);
    }
    CloseWritten(file, path);
}
