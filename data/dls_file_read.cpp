// Reading DLSDAT files. Every row of the file is kept: a reader that drops
// the last row would shrink a measurement at every save and load.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/dls_file.h"
#include "numerics/arrays.h"

namespace {

constexpr std::size_t kMaxDescription = 99;

bool ReadWholeFile(const char* path, std::string& text) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return true;
}

// The line that starts at pos, without its CR LF or LF; pos moves past it.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
        end = text.size();
        pos = end;
    } else {
        pos = end + 1;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

bool AllowedInDescription(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" #\\_/:,.", c) != nullptr;
}

// The description: the first line's leading characters (at most 99) up to the
// first one that is not a letter, digit, blank or one of # \ _ / : , .
void CopyDescription(std::string_view line, char* description) {
    std::size_t k = 0;
    while (k < line.size() && k < kMaxDescription && line[k] != '\0' &&
           AllowedInDescription(line[k])) {
        description[k] = line[k];
        ++k;
    }
    description[k] = '\0';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The next blank-separated word of the line from pos on; empty at its end.
std::string_view NextWord(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) {
        ++pos;
    }
    return line.substr(start, pos - start);
}

// The word as a decimal number; 0 when it is not one or not finite.
double WordValue(std::string_view word) {
    const std::string text(word);
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

float FiniteFloat(double value) {
    const float narrowed = static_cast<float>(value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

// Reads the two numbers of a row line. False when the line holds no two
// numbers (the rows end there).
bool ReadRow(std::string_view line, double* lag, double* value) {
    const std::string text(line);
    const char* start = text.c_str();
    char* end = nullptr;
    *lag = std::strtod(start, &end);
    if (end == start) {
        return false;
    }
    const char* next = end;
    *value = std::strtod(next, &end);
    return end != next;
}

}  // namespace

int ReadDlsFile(const char* path, DlsHeader* header, int* nPoints, float** lagTimes, float** values,
                std::uint8_t keepG2) {
    if (!path || !header || !nPoints || !lagTimes || !values) {
        return 0;
    }
    std::string text;
    if (!ReadWholeFile(path, text) || text.empty()) {
        return 0;
    }
    std::size_t pos = 0;
    DlsHeader read;
    CopyDescription(NextLine(text, pos), read.szDescription);

    // The parameter line is the second line, however long the first one is.
    const std::string_view parameters = NextLine(text, pos);
    std::size_t wordPos = 0;
    const std::string_view letter = NextWord(parameters, wordPos);
    if (letter != "A" && letter != "C") {
        return 0;
    }
    bDlsData = 1;
    double constants[7];
    for (double& constant : constants) {
        constant = WordValue(NextWord(parameters, wordPos));
    }
    read.fTemperature = FiniteFloat(std::trunc(constants[0]));
    read.dTime = constants[1];
    read.fCountRate = FiniteFloat(constants[2]);
    read.fRefractiveIndex = FiniteFloat(constants[3]);
    read.fViscosity = FiniteFloat(constants[4]);
    read.fAngle = FiniteFloat(constants[5]);
    read.fWavelength = FiniteFloat(constants[6]);
    const bool rowsHoldG2 = letter == "C";

    std::vector<float> lags, correlations;
    while (pos < text.size()) {
        const std::string_view line = NextLine(text, pos);
        if (!line.empty() && line.front() == '0') {
            break;
        }
        std::size_t blankPos = 0;
        if (NextWord(line, blankPos).empty()) {
            continue;
        }
        double lag = 0, value = 0;
        if (!ReadRow(line, &lag, &value)) {
            break;
        }
        if (rowsHoldG2) {
            value -= 1.0;
        }
        const float logLag = static_cast<float>(std::log10(lag));
        const float narrowed = static_cast<float>(value);
        // A lag time of 0 or less has no logarithm.
        if (!(lag > 0) || !std::isfinite(logLag) || !std::isfinite(narrowed)) {
            continue;
        }
        lags.push_back(logLag);
        correlations.push_back(narrowed);
    }
    const int n = static_cast<int>(lags.size());
    if (n == 0) {
        return 0;
    }
    float* x = vector(1, n);
    float* y = vector(1, n);
    for (int k = 1; k <= n; ++k) {
        x[k] = lags[k - 1];
        y[k] = correlations[k - 1];
    }
    read.nPoints = n;
    read.bFieldAcf = 0;
    if (!keepG2) {
        FieldAcfFromIntensityAcf(n, y, &read);
    }
    *header = read;
    *nPoints = n;
    *lagTimes = x;
    *values = y;
    return 1;
}
