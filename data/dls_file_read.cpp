// Reading DLSDAT files. Every row of the file is kept: a reader that drops
// the last row would shrink a measurement at every save and load.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/dls_file.h"
#include "data/scan_format.h"
#include "numerics/arrays.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"

namespace {

constexpr std::size_t kMaxDescription = 99;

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

// Why the last read on this thread refused the file for a value, if it did.
thread_local std::string dlsRefusal;

bool Refuse(int line, std::string_view word, std::string_view why) {
    dlsRefusal = RefusedValueOnLine(line, word, why);
    return false;
}

// The word as a decimal number into *value (0 when the line has no such
// word). False, with the refusal kept, when it is not a number, is one that
// is not finite as a float or lies outside [low, high] (what names the
// quantity with its range).
bool WordValue(std::string_view word, int line, double low, double high, const char* what,
               double* value) {
    *value = 0;
    if (word.empty()) {
        return true;
    }
    const FieldNumber number = ReadFieldNumber(word);
    if (!number.why().empty()) {
        return Refuse(line, word, number.why());
    }
    *value = number.value;
    if (*value < low || *value > high) {
        return Refuse(line, word, std::string("is not ") + what);
    }
    return true;
}

// What a row line holds: two numbers, the end of the rows (a line that
// begins with text or holds one word), or a word that refuses the file.
enum class Row { Numbers, End, Refused };

// Reads the lag time (finite as a double) and the value (finite as a float)
// of a row line; a refused word is kept with its line.
Row ReadRow(std::string_view line, int lineNumber, double* lag, double* value) {
    std::size_t pos = 0;
    const std::string_view lagWord = NextWord(line, pos);
    const FieldNumber lagNumber = ReadFieldNumber(lagWord);
    if (lagNumber.isWord) {
        return Row::End;
    }
    if (!lagNumber.isNumber || !std::isfinite(lagNumber.value)) {
        Refuse(lineNumber, lagWord, lagNumber.why());
        return Row::Refused;
    }
    const std::string_view valueWord = NextWord(line, pos);
    if (valueWord.empty()) {
        return Row::End;
    }
    const FieldNumber valueNumber = ReadFieldNumber(valueWord);
    if (!valueNumber.why().empty()) {
        Refuse(lineNumber, valueWord, valueNumber.why());
        return Row::Refused;
    }
    *lag = lagNumber.value;
    *value = valueNumber.value;
    return Row::Numbers;
}

}  // namespace

int ReadDlsFile(const char* path, DlsHeader* header, int* nPoints, float** lagTimes, float** values,
                std::uint8_t keepG2) {
    dlsRefusal.clear();
    if (!path || !header || !nPoints || !lagTimes || !values) {
        return 0;
    }
    const TextFile file = ReadTextFile(path);
    if (!file.read()) {
        dlsRefusal = file.why();
        return 0;
    }
    const std::string_view text = file.text;
    if (TextLines(text).empty()) {
        dlsRefusal = "it is empty";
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
        dlsRefusal = letter.empty()
                         ? std::string("line 2 holds no parameters")
                         : RefusedValueOnLine(2, letter, "is not the letter of its kind (A or C)");
        return 0;
    }
    bDlsData = 1;
    bAltScanFormat = 0;
    // temperature (deg C), time (s), count rate, refractive index, viscosity,
    // angle (degrees), wavelength: each within what a measurement can hold.
    struct Limit {
        double low, high;
        const char* what;
    };
    constexpr double kLargest = 3.4028234663852886e38;
    constexpr Limit limits[7] = {
        {-273.15, kLargest, "a temperature above absolute zero (-273.15 deg C)"},
        {-kLargest, kLargest, "a time"},
        {0, kLargest, "a count rate of 0 or more"},
        {0, kLargest, "a refractive index of 0 or more"},
        {0, kLargest, "a viscosity of 0 or more"},
        {0, 180, "an angle of 0 to 180 degrees"},
        {0, kLargest, "a wavelength of 0 or more"},
    };
    constexpr int kParameterLine = 2;
    double constants[7];
    for (int k = 0; k < 7; ++k) {
        if (!WordValue(NextWord(parameters, wordPos), kParameterLine, limits[k].low, limits[k].high,
                       limits[k].what, &constants[k])) {
            return 0;
        }
    }
    read.fTemperature = static_cast<float>(std::trunc(constants[0]));
    read.dTime = constants[1];
    read.fCountRate = static_cast<float>(constants[2]);
    read.fRefractiveIndex = static_cast<float>(constants[3]);
    read.fViscosity = static_cast<float>(constants[4]);
    read.fAngle = static_cast<float>(constants[5]);
    read.fWavelength = static_cast<float>(constants[6]);
    const bool rowsHoldG2 = letter == "C";

    std::vector<float> lags, correlations;
    int lineNumber = kParameterLine;
    while (pos < text.size()) {
        const std::string_view line = NextLine(text, pos);
        ++lineNumber;
        if (!line.empty() && line.front() == '0') {
            break;
        }
        std::size_t blankPos = 0;
        if (NextWord(line, blankPos).empty()) {
            continue;
        }
        double lag = 0, value = 0;
        const Row row = ReadRow(line, lineNumber, &lag, &value);
        if (row == Row::Refused) {
            return 0;
        }
        if (row == Row::End) {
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
        dlsRefusal = "it holds no row of a lag time above 0 and a correlation";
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

std::string DlsFileRefusal() {
    return dlsRefusal;
}
