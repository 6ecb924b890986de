// Converters of keyed reports: the PhotoCor runtime report and the ALV-5000/E
// ASCII export, whose constants follow their keys and whose rows follow
// indexed keys or a header line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "data/dls_convert.h"
#include "data/dls_export_text.h"

using dls_export::KeyedValue;
using dls_export::Measurement;

namespace {

// Two digits at pos as a number; false when they are not both there.
bool TwoDigits(std::string_view text, std::size_t pos, int* value) {
    if (pos + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])) ||
        !std::isdigit(static_cast<unsigned char>(text[pos + 1]))) {
        return false;
    }
    *value = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    return true;
}

// The clock time "hh:mm:ss" inside the first double quotes after "Time", in
// seconds.
bool AlvClockTime(std::string_view text, double* seconds) {
    const std::size_t key = text.find("Time");
    if (key == std::string_view::npos) {
        return false;
    }
    const std::size_t quote = text.find('"', key);
    if (quote == std::string_view::npos) {
        return false;
    }
    int h = 0, m = 0, s = 0;
    if (!TwoDigits(text, quote + 1, &h) || !TwoDigits(text, quote + 4, &m) ||
        !TwoDigits(text, quote + 7, &s)) {
        return false;
    }
    *seconds = h * 3600.0 + m * 60.0 + s;
    return true;
}

// The value of "<name>[<i>] =": the word after it, a finite number; nothing
// (the conversion refused, naming the entry or the line and the word) when
// the report lacks the entry or holds no number there.
std::optional<double> IndexedValue(std::string_view text, const char* name, long i) {
    char key[48];
    std::snprintf(key, sizeof key, "%s[%ld] =", name, i);
    const std::size_t found = text.find(key);
    if (found == std::string_view::npos) {
        dls_export::RefuseConversion(std::string("it holds no entry \"") + key + "\"");
        return std::nullopt;
    }
    dls_export::WordStream words(text, found + std::strlen(key));
    const auto word = words.Next();
    if (!word) {
        dls_export::RefuseConversion(std::string("it holds no value after \"") + key + "\"");
        return std::nullopt;
    }
    return dls_export::RowNumber(text, *word);
}

}  // namespace

bool ConvertPhotoCor(const char* input, const char* output) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    const auto temperature = KeyedValue(text, "Temperature, C", ':');
    const auto viscosity = KeyedValue(text, "Viscosity, cP", ':');
    const auto index = KeyedValue(text, "Refractive index", ':');
    const auto wavelength = KeyedValue(text, "Laser wavelength, nm", ':');
    const auto angle = KeyedValue(text, "Scatteting angle, deg", ':');
    const auto countRate = KeyedValue(text, "Mean signal intensity, Hz", ':');
    const auto sampleTime = KeyedValue(text, "Sample time, s", ':');
    const auto channels = KeyedValue(text, "Number of channels", ':');
    if (!temperature || !viscosity || !index || !wavelength || !angle || !countRate ||
        !sampleTime || !channels || !(*channels >= 1)) {
        return false;
    }
    Measurement m;
    const long n = static_cast<long>(std::min(std::trunc(*channels), 1e9));
    for (long i = 1; i <= n; ++i) {
        const auto lag = IndexedValue(text, "ARG", i);
        const auto value = lag ? IndexedValue(text, "ACF", i) : std::nullopt;
        if (!lag || !value) {
            return false;
        }
        m.lags.push_back(static_cast<float>(*lag * *sampleTime));
        m.values.push_back(static_cast<float>(*value));
    }
    m.temperature = *temperature;
    m.time = 1;
    m.countRate = *countRate;
    m.refractiveIndex = *index;
    m.viscosity = *viscosity * 0.01;
    m.angle = *angle;
    m.wavelength = *wavelength * 1e-9;
    return dls_export::WriteMeasurement(output, m);
}

bool ConvertALV5000(const char* input, const char* output) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    Measurement m;
    if (!AlvClockTime(text, &m.time)) {
        return false;
    }
    const auto temperature = KeyedValue(text, "Temperature ", '\t');
    const auto viscosity = KeyedValue(text, "Viscosity ", '\t');
    const auto index = KeyedValue(text, "Index", '\t');
    const auto wavelength = KeyedValue(text, "Wavelength ", '\t');
    const auto angle = KeyedValue(text, "Angle ", '\t');
    const auto countRate = KeyedValue(text, "MeanCR0 ", '\t');
    if (!temperature || !viscosity || !index || !wavelength || !angle || !countRate) {
        return false;
    }
    std::size_t header = text.find("Lag [ms]");
    if (header == std::string::npos) {
        header = text.find("Correlation");
    }
    if (header == std::string::npos) {
        return false;
    }
    // The rows end at an empty line (or the end of the text). Any other line
    // that is no pair of numbers refuses the export rather than cut the
    // measurement short.
    std::size_t pos = dls_export::NextLineStart(text, header);
    while (pos != std::string::npos) {
        const std::string_view line = dls_export::TakeLine(text, pos);
        double lag = 0, value = 0;
        const dls_export::TableLine read = dls_export::ReadTableLine(text, line, lag, value);
        if (read == dls_export::TableLine::Refused) {
            return false;
        }
        if (read == dls_export::TableLine::End) {
            break;
        }
        m.lags.push_back(static_cast<float>(lag * 0.001));
        m.values.push_back(static_cast<float>(value));
    }
    m.temperature = *temperature - 273.15;
    m.viscosity = *viscosity * 0.01;
    m.refractiveIndex = *index;
    m.wavelength = *wavelength * 1e-9;
    m.angle = *angle;
    m.countRate = *countRate * 1000.0;
    return dls_export::WriteMeasurement(output, m);
}
