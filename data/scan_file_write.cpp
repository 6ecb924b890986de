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
    const char* description;
    bool timeChecked;
    platform::FileTimes times;
    bool fileTimesValid;
    char type;
};

// Writes the description, the header line (already formatted) and the rows
// in place of the file, whole or not at all, then gives the file the
// source's time stamps. A failure is said in a box and leaves the file as it
// was.
bool writeScan(const ScanLines& scan, const std::string& headerLine) {
    if (!scan.path || (scan.n > 0 && (!scan.radius || !scan.signal))) {
        return false;
    }
    const platform::WriteResult result =
        platform::replaceFileWhole(scan.path, [&](std::FILE* file) {
            const std::string description = descriptionLine(scan.description, scan.timeChecked);
            std::fprintf(file, "%s\n", description.c_str());
            std::fputs(headerLine.c_str(), file);
            for (int i = 1; i <= scan.n; ++i) {
                zeroTiny(scan.radius[i]);
                zeroTiny(scan.signal[i]);
                if (scan.third) {
                    std::fprintf(file, "   %1.4f  %1.5e   %1.5e \n", scan.radius[i], scan.signal[i],
                                 scan.third[i]);
                } else if (scan.type == 'P') {
                    std::fprintf(file, "   %1.4f  %1.5e \n", scan.radius[i], scan.signal[i]);
                } else {
                    std::fprintf(file, "   %1.4f  %1.5e   %1.5e \n", scan.radius[i], scan.signal[i],
                                 0.0);
                }
            }
        });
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
                    FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type) {
    return ScanLines{path,
                     n,
                     radius,
                     signal,
                     third,
                     description,
                     timeChecked != 0,
                     platform::FileTimes{creation, lastAccess, lastWrite},
                     fileTimesValid != 0,
                     type};
}

template <class... Args>
std::string format(const char* pattern, Args... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

}  // namespace

bool WriteRadialScan(const char* path, int n, float* radius, float* signal, const float* third,
                     const char* description, std::uint8_t timeChecked, FileTime creation,
                     FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                     int cell, float temperature, long rpm, long time, float w2t, int wavelength,
                     int replicates) {
    return writeScan(
        scanLines(path, n, radius, signal, third, description, timeChecked, creation, lastAccess,
                  lastWrite, fileTimesValid, type),
        format("%c %d %2.1f %ld %ld %1.4e %d %d\n", type, cell, static_cast<double>(temperature),
               rpm, time, static_cast<double>(w2t), wavelength, replicates));
}

bool WriteWavelengthScan(const char* path, int n, float* radius, float* signal, const float* third,
                         const char* description, std::uint8_t timeChecked, FileTime creation,
                         FileTime lastAccess, FileTime lastWrite, int fileTimesValid, char type,
                         int cell, float temperature, long rpm, long time, float w2t,
                         float wavelength, int replicates) {
    return writeScan(
        scanLines(path, n, radius, signal, third, description, timeChecked, creation, lastAccess,
                  lastWrite, fileTimesValid, type),
        format("%c %d %2.1f %ld %ld %1.4e %1.3f %d\n", type, cell, static_cast<double>(temperature),
               rpm, time, static_cast<double>(w2t), static_cast<double>(wavelength), replicates));
}

bool WriteScanFile(const char* path, int n, float* radius, float* signal, const float* third,
                   const char* comment, std::uint8_t timeChecked, const ScanHeader* header) {
    if (!header) {
        return false;
    }
    const std::string headerDescription(
        header->szDescription, strnlen(header->szDescription, sizeof header->szDescription));
    const char* description = comment ? comment : headerDescription.c_str();
    const std::uint8_t checked = timeChecked || HasTimeCheckMark(headerDescription) ? 1 : 0;
    const long rpm = truncateToLong(header->fRpm);
    const long time = truncateToLong(header->dRecordedTime);
    const float w2t = static_cast<float>(header->dW2t);
    if (header->cType == 'W' || header->cType == 'V') {
        return WriteWavelengthScan(path, n, radius, signal, third, description, checked,
                                   header->ftCreation, header->ftLastAccess, header->ftLastWrite,
                                   header->bFileTimesValid, header->cType, header->iCell,
                                   header->fTemperature, rpm, time, w2t, header->fWavelength,
                                   header->iReplicates);
    }
    return WriteRadialScan(path, n, radius, signal, third, description, checked, header->ftCreation,
                           header->ftLastAccess, header->ftLastWrite, header->bFileTimesValid,
                           header->cType, header->iCell, header->fTemperature, rpm, time, w2t,
                           scan_text::truncateToInt(header->fWavelength), header->iReplicates);
}
