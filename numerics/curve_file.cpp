// Curve files: one point per line, x then y, read with the C library's
// number scanning.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/error_box.h"
#include "numerics/refused_value.h"
#include "numerics/write_failure.h"

namespace {

void ReportFile(const char* attention, const char* path) {
    ErrorBox((std::string(attention) + (path ? path : "")).c_str(), 0);
}

// Replaces the file whole with what write prints; a failure is said in a
// box and leaves the file as it was.
bool WriteWhole(const char* path, const std::function<void(std::FILE*)>& write) {
    const std::string target = path ? path : "";
    const platform::WriteResult result = platform::replaceFileWhole(target, write);
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + target, "Error", result);
    }
    return result.ok;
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
// after it. A number that is not finite as a float is kept in *notFinite
// (the first of the line).
bool NextNumber(const char** text, float* value, std::string* notFinite) {
    char* end = nullptr;
    const float number = std::strtof(*text, &end);
    if (end == *text) {
        return false;
    }
    if (!std::isfinite(number) && notFinite->empty()) {
        const TokenNumber token = ReadTokenNumber(*text);
        notFinite->assign(token.text);
    }
    if (*end == ';' || *end == ',') {
        ++end;
    }
    *text = end;
    *value = number;
    return true;
}

// Reads the values of the 1-based columns xColumn < yColumn from one line;
// *notFinite receives the first read number that is not finite.
bool ReadPoint(const std::string& line, int xColumn, int yColumn, float* x, float* y,
               std::string* notFinite) {
    const char* text = line.c_str();
    float skipped;
    for (int column = 1; column < xColumn; ++column) {
        if (!NextNumber(&text, &skipped, notFinite)) {
            return false;
        }
    }
    if (!NextNumber(&text, x, notFinite)) {
        return false;
    }
    for (int column = xColumn + 1; column < yColumn; ++column) {
        if (!NextNumber(&text, &skipped, notFinite)) {
            return false;
        }
    }
    return NextNumber(&text, y, notFinite);
}

// A new owned vector holding the values.
CVector* MakeVector(const std::vector<float>& values) {
    auto* vector = new CVector(static_cast<std::uint32_t>(values.size()));
    std::copy(values.begin(), values.end(), vector->Data());
    return vector;
}

}  // namespace

bool CCurve::Write(const char* path) const {
    return WriteWhole(path, [this](std::FILE* file) {
        const std::uint32_t count = Count();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::fprintf(file, "%e ", x_->Data()[i]);
            std::fprintf(file, "%e\n", y_->Data()[i]);
        }
    });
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
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float x, y;
        std::string notFinite;
        const bool read = ReadPoint(lines[k], xColumn, yColumn, &x, &y, &notFinite);
        // A value that cannot be a measurement refuses the whole file.
        if (!notFinite.empty()) {
            ReportFile(("\n\aAttention: " +
                        RefusedValueText(path, static_cast<int>(k) + 1, notFinite, kNotFinite))
                           .c_str(),
                       "");
            return false;
        }
        if (!read) {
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

bool WriteCurveFile(const char* path, int n, const float* x, const float* y) {
    return WriteWhole(path, [&](std::FILE* file) {
        for (int i = 1; i <= n; ++i) {
            std::fprintf(file, "%f ", x[i]);
            std::fprintf(file, "%f\n", y[i]);
        }
    });
}
