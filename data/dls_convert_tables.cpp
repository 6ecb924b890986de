// Converters of exports that hold one table of lag times and g(2): the Wyatt
// and Protein Solutions Dynamics 6 tables, and the two-column text layouts.
#include <cmath>
#include <string>
#include <string_view>

#include "data/dls_convert.h"
#include "data/dls_export_text.h"
#include "numerics/ccurve.h"
#include "numerics/sorting.h"

using dls_export::Measurement;

namespace {

bool IsEmptyLine(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Rows after the line holding "Coef" (after the first line without it), lag
// in microseconds and g(2), up to an empty line or the end of the text.
bool ConvertTable(std::string_view text, const char* output, float refractiveIndex, float viscosity,
                  float wavelength, float angle, float temperature) {
    const std::size_t coef = text.find("Coef");
    std::size_t pos = dls_export::NextLineStart(text, coef == std::string_view::npos ? 0 : coef);
    Measurement m;
    while (pos != std::string_view::npos) {
        const std::string_view line = dls_export::TakeLine(text, pos);
        if (IsEmptyLine(line)) {
            break;
        }
        dls_export::WordStream words(line, 0);
        const std::optional<double> lag = words.NextNumber();
        const std::optional<double> g2 = words.NextNumber();
        if (!lag || !g2) {
            break;
        }
        m.lags.push_back(static_cast<float>(*lag * 1e-6));
        m.values.push_back(static_cast<float>(*g2 - 1.0));
    }
    m.temperature = temperature;
    m.countRate = 1;
    m.refractiveIndex = refractiveIndex;
    m.viscosity = viscosity;
    m.angle = angle;
    m.wavelength = wavelength;
    return dls_export::WriteMeasurement(output, m);
}

// The points of a two-column file; false when none could be read.
bool ReadColumns(const char* input, CCurve& curve) {
    curve.Read(input, 1, 2);
    return curve.X() && curve.Y() && curve.Count() > 0;
}

}  // namespace

bool ConvertWyattDynamics7(const char* input, const char* output, float refractiveIndex,
                           float viscosity, float wavelength, float angle, float temperature) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    for (std::size_t k = 1; k < text.size(); ++k) {
        if (text[k] == ',') {
            text[k] = ' ';
        }
    }
    return ConvertTable(text, output, refractiveIndex, viscosity, wavelength, angle, temperature);
}

bool ConvertDynamics6(const char* input, const char* output, float refractiveIndex, float viscosity,
                      float wavelength, float angle, float temperature) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    return ConvertTable(text, output, refractiveIndex, viscosity, wavelength, angle, temperature);
}

bool ConvertAsciiG2(const char* input, const char* output, float lagUnit, float baseline,
                    float temperature, float time, float countRate, float refractiveIndex,
                    float viscosity, float angle, float wavelength) {
    CCurve curve;
    if (!ReadColumns(input, curve)) {
        return false;
    }
    const long n = curve.Count();
    std::vector<float> lags(n + 1), values(n + 1);
    for (long k = 1; k <= n; ++k) {
        lags[k] = lagUnit * curve.X()->Data()[k - 1];
        values[k] = curve.Y()->Data()[k - 1] / baseline - 1.0f;
    }
    for (long k = 1; k <= n; ++k) {
        // A baseline of 0 gives values that are not finite: nothing is written.
        if (!std::isfinite(lags[k]) || !std::isfinite(values[k])) {
            return false;
        }
    }
    sort2(n, lags.data(), values.data());
    Measurement m;
    m.lags.assign(lags.begin() + 1, lags.end());
    m.values.assign(values.begin() + 1, values.end());
    m.temperature = temperature;
    m.time = time;
    m.countRate = countRate;
    m.refractiveIndex = refractiveIndex;
    m.viscosity = viscosity;
    m.angle = angle;
    m.wavelength = wavelength;
    return dls_export::WriteMeasurement(output, m);
}

bool ConvertAsciiG2Minus1(const char* input, const char* output, float temperature, float time,
                          float countRate, float refractiveIndex, float viscosity, float angle,
                          float wavelength) {
    CCurve curve;
    if (!ReadColumns(input, curve)) {
        return false;
    }
    Measurement m;
    for (std::uint32_t k = 0; k < curve.Count(); ++k) {
        m.lags.push_back(curve.X()->Data()[k] * 1e-6f);
        m.values.push_back(curve.Y()->Data()[k]);
    }
    m.temperature = temperature;
    m.time = time;
    m.countRate = countRate;
    m.refractiveIndex = refractiveIndex;
    m.viscosity = viscosity;
    m.angle = angle;
    m.wavelength = wavelength;
    return dls_export::WriteMeasurement(output, m);
}
