// Curve files: one point per line, x then y, separated by white space, ';'
// or ','.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/error_box.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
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

// A value of a line that is refused: the field as the line holds it, and why.
struct Refused {
    std::string_view field, why;
};

// Reads the field at *text (after white space, up to white space, ';' or
// ',') as a number, and a ';' or ',' directly after it. False when there is
// no field or it is text; a field that is neither a finite number nor text
// (nan, "1<SOH>5" of a broken file) is kept in *refused, the first of the
// line.
bool NextNumber(std::string_view* text, float* value, Refused* refused) {
    std::size_t start = 0;
    while (start < text->size() && std::isspace(static_cast<unsigned char>((*text)[start]))) {
        ++start;
    }
    std::size_t end = start;
    while (end < text->size() && !std::isspace(static_cast<unsigned char>((*text)[end])) &&
           (*text)[end] != ';' && (*text)[end] != ',') {
        ++end;
    }
    const std::string_view field = text->substr(start, end - start);
    const FieldNumber number = ReadFieldNumber(field);
    if (field.empty() || number.isWord) {
        return false;
    }
    if (!number.why().empty() && refused->field.empty()) {
        *refused = {field, number.why()};
    }
    if (end < text->size() && ((*text)[end] == ';' || (*text)[end] == ',')) {
        ++end;
    }
    text->remove_prefix(end);
    *value = static_cast<float>(number.value);
    return true;
}

// Reads the values of the 1-based columns xColumn < yColumn from one line;
// *refused receives the first read field that is not a finite number.
bool ReadPoint(std::string_view line, int xColumn, int yColumn, float* x, float* y,
               Refused* refused) {
    std::string_view text = line;
    float skipped;
    for (int column = 1; column < xColumn; ++column) {
        if (!NextNumber(&text, &skipped, refused)) {
            return false;
        }
    }
    if (!NextNumber(&text, x, refused)) {
        return false;
    }
    for (int column = xColumn + 1; column < yColumn; ++column) {
        if (!NextNumber(&text, &skipped, refused)) {
            return false;
        }
    }
    return NextNumber(&text, y, refused);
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
    const TextFile file = ReadTextFile(path ? path : "");
    if (file.result == TextFileResult::NotOpened) {
        ReportFile("\n\aAttention: could not open ", path);
        return false;
    }
    if (!file.read()) {
        ReportFile(("\n\aAttention: " + file.whyWithPath(path)).c_str(), "");
        return false;
    }
    const std::vector<std::string_view> lines = TextLines(file.text);

    std::vector<float> xs, ys;
    bool complete = true;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float x, y;
        Refused refused;
        const bool read = ReadPoint(lines[k], xColumn, yColumn, &x, &y, &refused);
        // A value that cannot be a measurement refuses the whole file.
        if (!refused.field.empty()) {
            ReportFile(("\n\aAttention: " +
                        RefusedValueText(path, static_cast<int>(k) + 1, refused.field, refused.why))
                           .c_str(),
                       "");
            return false;
        }
        if (!read) {
            ReportFile(("\n\aAttention: could not read from " + std::string(path) + "\n" +
                        RefusedValueOnLine(static_cast<int>(k) + 1, lines[k],
                                           "holds no number in column " + std::to_string(yColumn)))
                           .c_str(),
                       "");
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
