#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "data/scan_file.h"
#include "data/scan_text.h"
#include "numerics/write_failure.h"
#include "platform/system.h"

namespace {

// Values this small are noise of the arithmetic; they are stored and written
// as 0 so that the file holds no denormal numbers.
constexpr float kSmallestKept = 1e-30f;

void zeroTiny(float& value) {
    if (std::fabs(value) < kSmallestKept) {
        value = 0;
    }
}

long truncateToLong(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<long>::max())) {
        return std::numeric_limits<long>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<long>::min())) {
        return std::numeric_limits<long>::min();
    }
    return static_cast<long>(value);
}

// The description line as written: one line (a line end in the text would
// break the file's layout), prefixed with "[T OK]" when the scan is
// time-checked and the text carries no mark yet.
std::string descriptionLine(const char* description, bool timeChecked) {
    std::string line = description ? description : "";
    line.resize(std::min(line.size(), line.find_first_of("\r\n")));
    if (timeChecked && !HasTimeCheckMark(line)) {
        line.insert(0, "[T OK]");
    }
    return line;
}

struct ScanLines {
    const char* path;
    int n;
    float* radius;
    float* signal;
    const float* third;
    std::string description;
    bool timeChecked;
    platform::FileTimes times;
    bool fileTimesValid;
    char type;
    std::string headerLine;  // already formatted
};

// Appends the row as printed with the pattern.
template <class... Args>
void appendRow(std::string& text, const char* pattern, Args... args) {
    char row[128];
    const int length = std::snprintf(row, sizeof row, pattern, args...);
    text.append(row, static_cast<std::size_t>(std::clamp(length, 0, int(sizeof row) - 1)));
}

// The file's text: the description, the header line and the rows.
std::string scanText(const ScanLines& scan) {
    std::string text = descriptionLine(scan.description.c_str(), scan.timeChecked);
    text += '\n';
    text += scan.headerLine;
    for (int i = 1; i <= scan.n; ++i) {
        zeroTiny(scan.radius[i]);
        zeroTiny(scan.signal[i]);
        const double r = scan.radius[i], y = scan.signal[i];
        // Interference rows hold a radius and a signal: the reader reads two
        // values per row of a P scan, whatever third column the caller holds.
        if (scan.type == 'P') {
            appendRow(text, "   %1.4f  %1.5e \n", r, y);
        } else if (scan.third) {
            appendRow(text, "   %1.4f  %1.5e   %1.5e \n", r, y, static_cast<double>(scan.third[i]));
        } else {
            appendRow(text, "   %1.4f  %1.5e   %1.5e \n", r, y, 0.0);
        }
    }
    return text;
}

bool complete(const ScanLines& scan) {
    return scan.n <= 0 || (scan.radius && scan.signal);
}

// The refusal of a scan whose type letter the reader does not know: written,
// its file would begin its header line with that byte (a NUL for a header
// that holds no scan) and could not be loaded again.
bool refuseUnknownType(const ScanLines& scan) {
    if (IsScanTypeLetter(scan.type)) {
        return false;
    }
    SayWriteRefused("could not write " + std::string(scan.path) +
                        ": the scan has no type letter (R, W, I, V, P or F), and a file "
                        "without one could not be loaded again",
                    "Error", platform::Icon::Exclamation);
    return true;
}

// Writes the file in place of the old one, whole or not at all, then gives it
// the source's time stamps. A failure is said in a box and leaves the file as
// it was.
bool writeScan(const ScanLines& scan) {
    if (!scan.path || !complete(scan) || refuseUnknownType(scan)) {
        return false;
    }
    const platform::WriteResult result = platform::replaceFileWhole(scan.path, scanText(scan));
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + std::string(scan.path), "Error", result);
        return false;
    }
    // Access and write times are restored; the creation (birth) time of a
    // file cannot be set on Linux file systems and stays that of the new file.
    if (scan.fileTimesValid) {
        platform::setFileTimes(scan.path, scan.times);
    }
    return true;
}

ScanLines scanLines(const char* path, int n, float* radius, float* signal, const float* third,
                    const char* description, std::uint8_t timeChecked, FileTime creation,
                    FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                    std::string headerLine) {
    return ScanLines{path,
                     n,
                     radius,
                     signal,
                     third,
                     description ? description : "",
                     timeChecked != 0,
                     platform::FileTimes{creation, lastAccess, lastWrite},
                     fileTimesValid != 0,
                     type,
                     std::move(headerLine)};
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

std::string radialHeaderLine(char type, int cell, float temperature, long rpm, long time, float w2t,
                             int wavelength, int replicates) {
    return format("%c %d %2.1f %ld %ld %1.4e %d %d\n", type, cell, static_cast<double>(temperature),
                  rpm, time, static_cast<double>(w2t), wavelength, replicates);
}

std::string wavelengthHeaderLine(char type, int cell, float temperature, long rpm, long time,
                                 float w2t, float wavelength, int replicates) {
    return format("%c %d %2.1f %ld %ld %1.4e %1.3f %d\n", type, cell,
                  static_cast<double>(temperature), rpm, time, static_cast<double>(w2t),
                  static_cast<double>(wavelength), replicates);
}

// The scan WriteScanFile writes: the header's values, its description unless
// a comment replaces it.
ScanLines headerScan(const char* path, int n, float* radius, float* signal, const float* third,
                     const char* comment, std::uint8_t timeChecked, const ScanHeader& header) {
    const std::string headerDescription(header.szDescription,
                                        strnlen(header.szDescription, sizeof header.szDescription));
    const char* description = comment ? comment : headerDescription.c_str();
    const std::uint8_t checked = timeChecked || HasTimeCheckMark(headerDescription) ? 1 : 0;
    const long rpm = truncateToLong(header.fRpm);
    const long time = truncateToLong(header.dRecordedTime);
    const float w2t = static_cast<float>(header.dW2t);
    std::string headerLine =
        header.cType == 'W' || header.cType == 'V'
            ? wavelengthHeaderLine(header.cType, header.iCell, header.fTemperature, rpm, time, w2t,
                                   header.fWavelength, header.iReplicates)
            : radialHeaderLine(header.cType, header.iCell, header.fTemperature, rpm, time, w2t,
                               scan_text::truncateToInt(header.fWavelength), header.iReplicates);
    return scanLines(path, n, radius, signal, third, description, checked, header.ftCreation,
                     header.ftLastAccess, header.ftLastWrite, header.bFileTimesValid, header.cType,
                     std::move(headerLine));
}

}  // namespace

bool WriteRadialScan(const char* path, int n, float* radius, float* signal, const float* third,
                     const char* description, std::uint8_t timeChecked, FileTime creation,
                     FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                     int cell, float temperature, long rpm, long time, float w2t, int wavelength,
                     int replicates) {
    return writeScan(scanLines(
        path, n, radius, signal, third, description, timeChecked, creation, lastAccess, lastWrite,
        fileTimesValid, type,
        radialHeaderLine(type, cell, temperature, rpm, time, w2t, wavelength, replicates)));
}

bool WriteWavelengthScan(const char* path, int n, float* radius, float* signal, const float* third,
                         const char* description, std::uint8_t timeChecked, FileTime creation,
                         FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                         int cell, float temperature, long rpm, long time, float w2t,
                         float wavelength, int replicates) {
    return writeScan(scanLines(
        path, n, radius, signal, third, description, timeChecked, creation, lastAccess, lastWrite,
        fileTimesValid, type,
        wavelengthHeaderLine(type, cell, temperature, rpm, time, w2t, wavelength, replicates)));
}

bool WriteScanFile(const char* path, int n, float* radius, float* signal, const float* third,
                   const char* comment, std::uint8_t timeChecked, const ScanHeader* header) {
    return header &&
           writeScan(headerScan(path, n, radius, signal, third, comment, timeChecked, *header));
}

std::string ScanFileText(int n, float* radius, float* signal, const float* third,
                         const char* comment, std::uint8_t timeChecked, const ScanHeader& header) {
    const ScanLines scan =
        headerScan(nullptr, n, radius, signal, third, comment, timeChecked, header);
    return complete(scan) && IsScanTypeLetter(scan.type) ? scanText(scan) : std::string();
}
