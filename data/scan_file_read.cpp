#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "data/scan_file.h"
#include "data/scan_text.h"
#include "numerics/arrays.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "platform/system.h"

std::uint8_t bExcludeSpikes = 1;
float fSpikeThreshold = 0.4f;
float fFluoSpikeThreshold = 100.0f;
std::uint8_t bNColumns = 0;
int nDataColumns = 2;

std::uint8_t bAbsorbanceData = 0;
std::uint8_t bInterferenceData = 0;
std::uint8_t bIntensityData = 0;
std::uint8_t bFluorescenceData = 0;

bool HasTimeCheckMark(std::string_view description) {
    return description.find("[TIMESTAMP CORRECTED") != std::string_view::npos ||
           description.find("[T OK]") != std::string_view::npos;
}

namespace {

using scan_text::toFloat;

// (30/pi)^2: turns rpm^2 into (rad/s)^2.
constexpr double kRpmSquaredPerRadSquared = 91.189065278104;

// Acceleration reported when the header shows no acceleration phase, rpm/s.
constexpr double kNoAccelerationPhase = 1000000.0;

// The ranges a header value must lie in to be a measurement: rotor speeds up
// to far beyond any rotor, times of up to about 30 years, and w^2t of such
// times at such speeds.
constexpr double kFastestRpm = 1e6;
constexpr double kLongestSeconds = 1e9;
constexpr double kLargestW2t = 1e20;
constexpr double kLargestFloat = 3.4028234663852886e38;

// Why the last read on this thread refused the file for a value, if it did.
thread_local std::string refusal;

// The 1-based line of the text that holds the token (a view into the text).
int lineOf(std::string_view text, std::string_view token) {
    const std::size_t at = static_cast<std::size_t>(token.data() - text.data());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// Reads a value of the file: refused (false, with the reason kept) when the
// token is not a number, is one that is not finite or lies beyond [low, high].
bool checkedValue(std::string_view text, std::string_view token, double low, double high,
                  const char* range, double& value) {
    const FieldNumber number = ReadFieldNumber(token);
    value = number.value;
    // A number beyond a float but finite as a double lies outside the range.
    if (!number.isNumber || !std::isfinite(value)) {
        refusal = RefusedValueOnLine(lineOf(text, token), token, number.why());
        return false;
    }
    if (value >= low && value <= high) {
        return true;
    }
    refusal = RefusedValueOnLine(lineOf(text, token), token, std::string("lies outside ") + range);
    return false;
}

// Line ends in the data region. The region starts at a line (not the first)
// that begins with a type letter, the header line; a line that begins with 0
// ends it, after the line end of the row before it. The header line's own
// line end is counted too, so the rows are one fewer; a last row without a
// line end is not among them.
int countDataLineEnds(std::string_view text) {
    int count = 0;
    bool inData = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i - 1] == '\n' && IsScanTypeLetter(text[i])) {
            inData = true;
        }
        if (text[i] == '\n' && inData) {
            ++count;
            if (i + 1 < text.size() && text[i + 1] == '0') {
                inData = false;
            }
        }
    }
    return count;
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDescriptionChar(char c) {
    return isAsciiAlnum(c) || std::strchr("[] _-#/\\:,.", c) != nullptr;
}

// The leading run of permitted characters of the first line (at most 99).
void keepDescription(std::string_view text, char (&description)[100]) {
    const std::string_view line = text.substr(0, text.find('\n'));
    std::size_t n = 0;
    while (n < line.size() && n < sizeof description - 1 && isDescriptionChar(line[n])) {
        description[n] = line[n];
        ++n;
    }
    description[n] = '\0';
}

// The number that stands before " - meniscus", read from six characters
// before the text (or from the start of the file when it begins closer).
float meniscusFromText(std::string_view text) {
    // The text starts with a blank and the rows are full of blanks, so a
    // skip-table search is much faster here than a search for the first character.
    constexpr std::string_view mark = " - meniscus";
    const auto found = std::search(text.begin(), text.end(),
                                   std::boyer_moore_horspool_searcher(mark.begin(), mark.end()));
    if (found == text.end()) {
        return 0;
    }
    const std::size_t at = static_cast<std::size_t>(found - text.begin());
    return toFloat(scan_text::leadingNumber(text.substr(at >= 6 ? at - 6 : 0)));
}

void readFluorescenceSettings(ScanHeader& header) {
    const std::string_view description(header.szDescription);
    auto after = [&](std::string_view label) -> std::string_view {
        const std::size_t at = description.find(label);
        return at == std::string_view::npos ? std::string_view{}
                                            : description.substr(at + label.size());
    };
    header.bFluoSettings = 1;
    header.fVoltage = toFloat(scan_text::leadingNumber(after("Voltage: ")));
    header.iGain = scan_text::leadingInteger(after("Gain: "));
    header.iRange = scan_text::leadingInteger(after("Range: "));
}

// Where the header line starts: at the first character after the first
// line that is not white space, the type letter.
std::size_t headerStart(std::string_view text, std::size_t firstLineEnd) {
    std::size_t at = firstLineEnd + 1;
    while (at < text.size() && scan_text::isWhite(text[at])) {
        ++at;
    }
    return at;
}

// The type letter starts the token stream after the first line; returns
// false when the letter is missing or unknown, or a value is refused.
bool readHeaderLine(std::string_view text, scan_text::TokenStream& tokens, ScanHeader& header) {
    char type = 0;
    if (!tokens.nextChar(type) || !IsScanTypeLetter(type)) {
        return false;
    }
    // cell, temperature, rpm, time, w2t, wavelength, replicates
    struct Limit {
        double low, high;
        const char* range;
    };
    constexpr Limit limits[7] = {
        {-kLargestFloat, kLargestFloat, "the range of a float"},
        {-kLargestFloat, kLargestFloat, "the range of a float"},
        {0, kFastestRpm, "0 to 1e6 rpm"},
        {-kLongestSeconds, kLongestSeconds, "-1e9 to 1e9 s"},
        {-kLargestW2t, kLargestW2t, "-1e20 to 1e20 rad^2/s"},
        {-kLargestFloat, kLargestFloat, "the range of a float"},
        {-kLargestFloat, kLargestFloat, "the range of a float"},
    };
    double values[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 7; ++k) {
        std::string_view token;
        if (tokens.next(token) &&
            !checkedValue(text, token, limits[k].low, limits[k].high, limits[k].range, values[k])) {
            return false;
        }
    }
    bAbsorbanceData = bInterferenceData = bIntensityData = bFluorescenceData = 0;
    switch (type) {
        case 'I':
        case 'V':
            bIntensityData = 1;
            break;
        case 'R':
        case 'W':
            bAbsorbanceData = 1;
            break;
        case 'P':
            bInterferenceData = 1;
            break;
        default:
            bFluorescenceData = 1;
            break;
    }
    header.cType = type;
    header.iCell = scan_text::truncateToInt(values[0]);
    header.fTemperature = toFloat(values[1]);
    header.fRpm = toFloat(values[2]);
    header.dTime = values[3];
    header.dW2t = values[4];
    header.fWavelength = toFloat(values[5]);
    header.iReplicates = scan_text::truncateToInt(values[6]);
    header.dRecordedTime = header.dReferenceTime = header.dTime;
    return true;
}

// The acceleration phase from the deficit of w^2t against a run at constant
// speed: a linear ramp of length T to the final speed falls short by 2T/3 s
// at that speed, so T = 1.5 (rpm^2 t - w^2t (30/pi)^2) / rpm^2. A rotor at
// rest has none.
void estimateAcceleration(ScanHeader& header) {
    const double rpm = header.fRpm;
    const double rpmSquared = rpm * rpm;
    header.dEstAccelDuration =
        rpmSquared > 0
            ? 1.5 * (rpmSquared * header.dTime - header.dW2t * kRpmSquaredPerRadSquared) /
                  rpmSquared
            : 0;
    header.dEstAcceleration =
        header.dEstAccelDuration > 0 ? rpm / header.dEstAccelDuration : kNoAccelerationPhase;
}

enum class Layout {
    NColumns,      // nDataColumns values: radius, signal, the rest ignored
    ThreeColumns,  // radius, signal, third column
    Interference,  // radius, signal
    Plain,         // radius, signal and a third value that is ignored
};

Layout chooseLayout(const ScanHeader& header, bool thirdWanted) {
    const char type = header.cType;
    if (bNColumns) {
        return Layout::NColumns;
    }
    if ((header.iReplicates >= 2 && thirdWanted && type != 'P') || type == 'I' || type == 'V' ||
        type == 'F') {
        return Layout::ThreeColumns;
    }
    return type == 'P' ? Layout::Interference : Layout::Plain;
}

// The points kept so far, with the state of the current radial bin.
class PointRows {
  public:
    PointRows(float binWidth, bool removeSpikes, float spikeLevel, std::size_t expected)
        : binWidth_(binWidth), removeSpikes_(removeSpikes), spikeLevel_(spikeLevel) {
        radius_.reserve(expected);
        signal_.reserve(expected);
        third_.reserve(expected);
    }

    void add(float r, float y, float t) {
        if (binWidth_ > 0 && !radius_.empty() && insideBin(r)) {
            mergeIntoLast(r, y, t);
            return;
        }
        radius_.push_back(r);
        signal_.push_back(y);
        third_.push_back(t);
        binStart_ = r;
        inBin_ = 1;
        dropSpikeBeforeLast();
    }

    std::size_t size() const { return radius_.size(); }
    const std::vector<float>& radius() const { return radius_; }
    const std::vector<float>& signal() const { return signal_; }
    const std::vector<float>& third() const { return third_; }

  private:
    // A point joins the bin when it lies less than the width beyond the bin's
    // first point. Radii read as floats from a few decimals may place a point
    // one width away a rounding short of the width; a point that falls short
    // by no more than a thousandth of the width and two float steps of its
    // radius starts the next bin. So bins of the data's own spacing keep
    // every point, and wider bins take the same number of points each.
    bool insideBin(float r) const {
        const double width = static_cast<double>(binWidth_);
        const double rounding =
            2.0 * (static_cast<double>(std::nextafter(r, std::numeric_limits<float>::infinity())) -
                   static_cast<double>(r));
        const double tolerance = 1e-3 * width + rounding;
        return static_cast<double>(r) - static_cast<double>(binStart_) < width - tolerance;
    }

    void mergeIntoLast(float r, float y, float t) {
        const float k = static_cast<float>(inBin_);
        radius_.back() = (k * radius_.back() + r) / (k + 1);
        signal_.back() = (k * signal_.back() + y) / (k + 1);
        third_.back() = (k * third_.back() + t) / (k + 1);
        ++inBin_;
    }

    // A point that stands out from both neighbours by more than the spike
    // level, above both or below both, is dropped; the newest point takes its
    // place. A point of a steep rise or fall lies between its neighbours and
    // is data, however steep.
    void dropSpikeBeforeLast() {
        const std::size_t n = signal_.size();
        if (!removeSpikes_ || n < 4) {
            return;
        }
        const float before = signal_[n - 3], suspect = signal_[n - 2], after = signal_[n - 1];
        const float rise = suspect - before, fall = after - suspect;
        const bool standsOut = (rise > 0) != (fall > 0);
        if (standsOut && std::fabs(rise) > spikeLevel_ && std::fabs(fall) > spikeLevel_) {
            radius_[n - 2] = radius_[n - 1];
            signal_[n - 2] = signal_[n - 1];
            third_[n - 2] = third_[n - 1];
            radius_.pop_back();
            signal_.pop_back();
            third_.pop_back();
        }
    }

    float binWidth_;
    bool removeSpikes_;
    float spikeLevel_;
    float binStart_ = 0;
    int inBin_ = 0;
    std::vector<float> radius_, signal_, third_;
};

// What a row of the layout holds, for the refusal of a row that holds
// another number of values.
int valuesPerRow(Layout layout) {
    switch (layout) {
        case Layout::NColumns:
            return nDataColumns > 2 ? nDataColumns : 2;
        case Layout::Interference:
            return 2;
        default:
            return 3;
    }
}

std::string rowsOfTheLayout(Layout layout, char type) {
    if (layout == Layout::NColumns) {
        return "the " + std::to_string(valuesPerRow(layout)) + " columns set with Set n Columns";
    }
    const std::string what = layout == Layout::Interference
                                 ? "the 2 of an interference scan's rows (radius, signal)"
                                 : std::string("the 3 of ") +
                                       (type == 'W' || type == 'V' ? "a " : "an ") + type +
                                       " scan's rows (radius, signal, third column)";
    return what + "; Set n Columns reads rows of another count";
}

// The rows, one per line, of at most maxRows lines that start at the given
// position. Lines that hold nothing are passed over. Every row must hold the
// layout's number of values, and the radii (wavelengths of W and V scans)
// must lie above 0 and increase from row to row: a row read across a line
// end, or a radius out of order, would make a scan of values that were never
// measured together. In the layouts that end their rows with padding, rows
// at radius 0 after the data are padding and no data row may follow them.
// False when the file is refused (the reason kept).
bool readRows(std::string_view text, std::size_t start, Layout layout, char type, int maxRows,
              PointRows& rows) {
    const int perRow = valuesPerRow(layout);
    const bool padded = layout == Layout::Interference || layout == Layout::Plain;
    const bool wavelengths = type == 'W' || type == 'V';
    const char* radiusName = wavelengths ? "wavelength" : "radius";
    const char* radiiName = wavelengths ? "wavelengths" : "radii";
    std::size_t at = start;
    bool padding = false;
    float last = 0;
    std::string_view lastToken;
    int lineNumber = lineOf(text, text.substr(std::min(start, text.size())));
    for (int row = 0; row < maxRows && at < text.size(); ++row, ++lineNumber) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The first three values and the count of all.
        std::string_view tokens[3];
        std::size_t count = 0;
        scan_text::TokenStream stream(line);
        for (std::string_view token; stream.next(token); ++count) {
            if (count < 3) {
                tokens[count] = token;
            }
        }
        if (count == 0) {
            continue;
        }
        if (count != static_cast<std::size_t>(perRow)) {
            const std::size_t first = line.find_first_not_of(" \t\v\f");
            refusal = RefusedValueOnLine(
                lineNumber, line.substr(first),
                "holds " + std::to_string(count) + " values, not " + rowsOfTheLayout(layout, type));
            return false;
        }
        float values[3] = {0, 0, 0};
        for (int column = 0; column < perRow && column < 3; ++column) {
            double value = 0;
            if (!checkedValue(text, tokens[column], -kLargestFloat, kLargestFloat,
                              "the range of a float", value)) {
                return false;
            }
            values[column] = static_cast<float>(value);
        }
        const float r = values[0];
        if (padded && r == 0 && !padding) {
            padding = true;
        }
        if (padding) {
            if (r != 0) {
                refusal = RefusedValueOnLine(
                    lineNumber, tokens[0],
                    std::string("follows the rows at ") + radiusName + " 0 that end the scan");
                return false;
            }
            continue;
        }
        if (!(r > 0)) {
            refusal = RefusedValueOnLine(
                lineNumber, tokens[0], std::string("is no ") + radiusName + ": it is not above 0");
            return false;
        }
        if (!lastToken.empty() && !(r > last)) {
            refusal = RefusedValueOnLine(lineNumber, tokens[0],
                                         "does not lie beyond " + ShownValue(lastToken) + ", the " +
                                             radiusName + " of the row before: the " + radiiName +
                                             " of a scan increase from row to row");
            return false;
        }
        lastToken = tokens[0];
        last = r;
        rows.add(values[0], values[1], layout == Layout::ThreeColumns ? values[2] : 0);
    }
    return true;
}

float* copyToVector(const std::vector<float>& values) {
    const long n = static_cast<long>(values.size());
    float* v = vector(1, n);
    for (long i = 0; i < n; ++i) {
        v[i + 1] = values[i];
    }
    return v;
}

}  // namespace

int ReadScanFile(const char* path, ScanHeader* header, int* nPoints, float** radius, float** signal,
                 float** third, std::uint8_t* timeChecked, float binWidth) {
    refusal.clear();
    if (!path || !header || !nPoints || !radius || !signal) {
        return 0;
    }
    const TextFile file = ReadTextFile(path);
    if (file.result == TextFileResult::HoldsNul) {
        refusal = file.why();
    }
    if (!file.read()) {
        return 0;
    }
    // A last row without a line end is a row like the others.
    const std::string content = PlainText(file.text);
    const std::string_view text(content);

    platform::FileTimes times;
    header->bFileTimesValid = platform::getFileTimes(path, times) ? 1 : 0;
    header->ftCreation = header->bFileTimesValid ? times.creation : 0;
    header->ftLastAccess = header->bFileTimesValid ? times.access : 0;
    header->ftLastWrite = header->bFileTimesValid ? times.write : 0;

    if (text.empty()) {
        return 0;
    }
    const int maxRows = countDataLineEnds(text) - 1;

    keepDescription(text, header->szDescription);
    header->bTimeChecked = HasTimeCheckMark(header->szDescription) ? 1 : 0;
    header->fMeniscus = meniscusFromText(text);

    const std::size_t firstLineEnd = text.find('\n');
    if (firstLineEnd == std::string_view::npos) {
        return 0;
    }
    // The header line's values are read from its own line: a value missing
    // from it reads as 0 rather than taking the first row's radius.
    const std::size_t headerAt = headerStart(text, firstLineEnd);
    const std::size_t headerEnd = std::min(text.find('\n', headerAt), text.size());
    scan_text::TokenStream tokens(text.substr(0, headerEnd), headerAt);
    if (!readHeaderLine(text, tokens, *header)) {
        return 0;
    }
    estimateAcceleration(*header);

    header->bFluoSettings = 0;
    header->fVoltage = 0;
    header->iGain = header->iRange = 0;
    const bool fluorescence = header->cType == 'F';
    if (fluorescence) {
        header->bTimeChecked = 1;
        readFluorescenceSettings(*header);
    }

    const Layout layout = chooseLayout(*header, third != nullptr);
    const bool removeSpikes =
        bExcludeSpikes && (bAbsorbanceData || bFluorescenceData) && layout != Layout::Interference;
    const float spikeLevel = fluorescence ? fFluoSpikeThreshold : fSpikeThreshold;
    PointRows rows(binWidth, removeSpikes, spikeLevel, maxRows > 0 ? maxRows : 0);
    if (!readRows(text, headerEnd + 1, layout, header->cType, maxRows, rows)) {
        return 0;
    }
    if (fluorescence) {
        bAbsorbanceData = 1;
    }
    if (rows.size() == 0) {
        return 0;
    }

    header->nPoints = static_cast<std::int32_t>(rows.size());
    *nPoints = header->nPoints;
    *radius = copyToVector(rows.radius());
    *signal = copyToVector(rows.signal());
    if (third) {
        *third = copyToVector(rows.third());
    }
    if (timeChecked) {
        *timeChecked = header->bTimeChecked;
    }
    return 1;
}

int ScanFileColumns(const char* path) {
    if (!path) {
        return 0;
    }
    const TextFile file = ReadTextFile(path);
    if (!file.read()) {
        return 0;
    }
    const std::string content = PlainText(file.text);
    const std::string_view text(content);
    const std::size_t firstLineEnd = text.find('\n');
    if (firstLineEnd == std::string_view::npos) {
        return 0;
    }
    std::size_t at = text.find('\n', headerStart(text, firstLineEnd));
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const std::size_t end = std::min(text.find('\n', at + 1), text.size());
        scan_text::TokenStream stream(text.substr(at + 1, end - at - 1));
        int count = 0;
        for (std::string_view token; stream.next(token);) {
            ++count;
        }
        if (count > 0) {
            return count;
        }
        at = end;
    }
    return 0;
}

std::string ScanFileRefusal() {
    return refusal;
}

bool IsScanTypeLetter(char c) {
    return c == 'R' || c == 'W' || c == 'I' || c == 'P' || c == 'F' || c == 'V';
}
