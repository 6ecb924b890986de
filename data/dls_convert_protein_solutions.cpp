// Converters of the Protein Solutions exports that hold several
// measurements: each measurement's rows follow "Measurement number %d"; the
// 5.x exports keep the constants of every measurement in a summary table
// after "SOS", and 5.26.38 keeps all rows in one coefficient table.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/dls_convert.h"
#include "data/dls_export_text.h"

using dls_export::Measurement;

namespace {

// Characters between the end of "Measurement number %d" and its rows.
constexpr std::size_t kRowsOffset = 26;

std::string NumberedPath(const std::string& folder, int k) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.dlsdat", k);
    return folder + name;
}

// The channels rows of measurement k: lag as it is and the value minus 1.
// False when the text lacks the marker or runs out of rows.
bool ReadMeasurementRows(std::string_view text, int k, int channels, Measurement& m) {
    char marker[48];
    std::snprintf(marker, sizeof marker, "Measurement number %d", k);
    const std::size_t end = dls_export::After(text, marker);
    if (end == std::string_view::npos || end + kRowsOffset > text.size()) {
        return false;
    }
    dls_export::WordStream words(text, end + kRowsOffset);
    for (int c = 0; c < channels; ++c) {
        const auto lag = words.NextNumber();
        const auto value = words.NextNumber();
        if (!lag || !value) {
            return false;
        }
        m.lags.push_back(static_cast<float>(*lag));
        m.values.push_back(static_cast<float>(*value - 1.0));
    }
    return channels > 0;
}

int CountOccurrences(std::string_view text, std::string_view marker) {
    int count = 0;
    for (std::size_t pos = text.find(marker); pos != std::string_view::npos;
         pos = text.find(marker, pos + marker.size())) {
        ++count;
    }
    return count;
}

// The rows of the summary table after "SOS": the line ends from the third
// character after it up to the next stop character, minus 1. Sets *tableStart
// to the position right after "SOS"; 0 rows when either is missing.
int SummaryRows(std::string_view text, char stop, std::size_t* tableStart) {
    const std::size_t sos = dls_export::After(text, "SOS");
    if (sos == std::string_view::npos || sos >= text.size()) {
        return 0;
    }
    const std::size_t end = text.find(stop, sos);
    if (end == std::string_view::npos) {
        return 0;
    }
    int lineEnds = 0;
    // The third character after "SOS": past the line end of the table's head.
    for (std::size_t k = sos + 2; k < end; ++k) {
        lineEnds += text[k] == '\n';
    }
    *tableStart = sos;
    return lineEnds - 1;
}

// One row of the summary table: the numbered words of interest.
struct SummaryRow {
    double time = 0;
    double temperature = 0;
    double countRate = 0;
};

// Reads rows of width words; the time, temperature and count rate are words
// timeWord, temperatureWord and temperatureWord + 1. False when the text ends.
bool ReadSummary(std::string_view text, std::size_t start, int rows, int width, int timeWord,
                 int temperatureWord, std::vector<SummaryRow>& summary) {
    dls_export::WordStream words(text, start);
    for (int r = 0; r < rows; ++r) {
        SummaryRow row;
        for (int w = 1; w <= width; ++w) {
            const auto value = words.NextNumber();
            if (!value) {
                return false;
            }
            if (w == timeWord) {
                row.time = *value;
            } else if (w == temperatureWord) {
                row.temperature = *value;
            } else if (w == temperatureWord + 1) {
                row.countRate = *value;
            }
        }
        summary.push_back(row);
    }
    return true;
}

}  // namespace

bool ConvertDynamics4(const char* input, const char* output, float refractiveIndex, float viscosity,
                      float wavelength, float angle, float temperature, int channels) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    const std::string folder = dls_export::FolderOf(output);
    const int count = CountOccurrences(text, "Measurement number ");
    // An export without measurements writes nothing.
    if (count < 1) {
        return false;
    }
    Measurement mean;
    bool allWritten = true;
    for (int k = 1; k <= count; ++k) {
        Measurement m;
        if (!ReadMeasurementRows(text, k, channels, m)) {
            return false;
        }
        m.description = input;
        m.temperature = temperature;
        m.time = k;
        m.countRate = 1;
        m.refractiveIndex = refractiveIndex;
        m.viscosity = viscosity;
        m.angle = angle;
        m.wavelength = wavelength;
        allWritten = dls_export::WriteMeasurement(NumberedPath(folder, k), m) && allWritten;
        if (k == 1) {
            mean = m;
        } else {
            for (std::size_t p = 0; p < m.values.size(); ++p) {
                mean.values[p] += m.values[p];
            }
            mean.lags = m.lags;
        }
    }
    for (float& value : mean.values) {
        value /= static_cast<float>(count);
    }
    mean.time = 0;
    return dls_export::WriteMeasurement(folder + "average.dlsdat", mean) && allWritten;
}

bool ConvertPS99v52005(const char* input, const char* output, const char* /*description*/,
                       float refractiveIndex, float viscosity, int channels, float angle,
                       float wavelength) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    std::size_t table = 0;
    const int rows = SummaryRows(text, 'M', &table);
    std::vector<SummaryRow> summary;
    if (rows < 1 || !ReadSummary(text, table, rows, 17, 2, 14, summary)) {
        return false;
    }
    const std::string folder = dls_export::FolderOf(output);
    bool allWritten = true;
    for (int k = 1; k <= rows; ++k) {
        Measurement m;
        if (!ReadMeasurementRows(text, k, channels, m)) {
            return false;
        }
        const SummaryRow& row = summary[k - 1];
        m.description = input;
        m.temperature = row.temperature;
        m.time = row.time;
        m.countRate = row.countRate;
        m.refractiveIndex = refractiveIndex;
        m.viscosity = viscosity;
        m.angle = angle;
        m.wavelength = wavelength;
        allWritten = dls_export::WriteMeasurement(NumberedPath(folder, k), m) && allWritten;
    }
    return allWritten;
}

bool ConvertPS99v52638(const char* input, const char* output, const char* /*description*/,
                       float refractiveIndex, float viscosity, int channels, bool wholeTimeCourse) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    const auto wavelength = dls_export::WordAfter(text, "Laser Wavelength (A)   =");
    const auto angle = dls_export::WordAfter(text, "Scattering Angle (deg) =");
    if (!wavelength || !angle) {
        return false;
    }
    std::size_t table = 0;
    const int rows = SummaryRows(text, '-', &table);
    std::vector<SummaryRow> summary;
    if (rows < 1 || !ReadSummary(text, table, rows, 11, 2, 8, summary)) {
        return false;
    }
    const std::size_t coefficients = dls_export::After(text, "Coefficients (Ave)");
    if (coefficients == std::string::npos || channels < 1) {
        return false;
    }
    // Column k of the table: measurement k; column rows + 1: the average.
    std::vector<Measurement> columns(rows + 1);
    dls_export::WordStream words(text, coefficients);
    for (int c = 0; c < channels; ++c) {
        const auto lag = words.NextNumber();
        if (!lag) {
            return false;
        }
        for (Measurement& column : columns) {
            const auto value = words.NextNumber();
            if (!value) {
                return false;
            }
            column.lags.push_back(static_cast<float>(*lag));
            column.values.push_back(static_cast<float>(*value - 1.0));
        }
    }
    const std::string folder = dls_export::FolderOf(output);
    bool allWritten = true;
    Measurement& average = columns[rows];
    for (int k = 1; k <= rows; ++k) {
        Measurement& m = columns[k - 1];
        const SummaryRow& row = summary[k - 1];
        m.description = input;
        m.temperature = row.temperature;
        m.time = row.time;
        m.countRate = row.countRate;
        m.refractiveIndex = refractiveIndex;
        m.viscosity = viscosity;
        m.angle = *angle;
        m.wavelength = *wavelength * 1e-10;
        average.temperature += row.temperature / rows;
        average.time += row.time / rows;
        average.countRate += row.countRate / rows;
        if (wholeTimeCourse) {
            allWritten = dls_export::WriteMeasurement(NumberedPath(folder, k), m) && allWritten;
        }
    }
    average.description = input;
    average.refractiveIndex = refractiveIndex;
    average.viscosity = viscosity;
    average.angle = *angle;
    average.wavelength = *wavelength * 1e-10;
    return dls_export::WriteMeasurement(folder + "average.dlsdat", average) && allWritten;
}
