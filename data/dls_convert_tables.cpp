// Converters of exports that hold one table of lag times and g(2): the Wyatt
// and Protein Solutions Dynamics 6 tables, and the two-column text layouts.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/dls_convert.h"
#include "data/dls_export_text.h"
#include "numerics/ccurve.h"
#include "numerics/sorting.h"

using dls_export::Measurement;

namespace {

// Rows after the line holding "Coef" (after the first line without it), lag
// in microseconds and g(2), up to an empty line or the end of the text. Any
// other line that is no pair of numbers refuses the export rather than cut
// the measurement short.
bool ConvertTable(std::string_view text, const char* output, float refractiveIndex, float viscosity,
                  float wavelength, float angle, float temperature) {
    const std::size_t coef = text.find("Coef");
    std::size_t pos = dls_export::NextLineStart(text, coef == std::string_view::npos ? 0 : coef);
    Measurement m;
    while (pos != std::string_view::npos) {
        const std::string_view line = dls_export::TakeLine(text, pos);
        double lag = 0, g2 = 0;
        const dls_export::TableLine read = dls_export::ReadTableLine(text, line, lag, g2);
        if (read == dls_export::TableLine::Refused) {
            return false;
        }
        if (read == dls_export::TableLine::End) {
            break;
        }
        m.lags.push_back(static_cast<float>(lag * 1e-6));
        m.values.push_back(static_cast<float>(g2 - 1.0));
    }
    m.temperature = temperature;
    m.countRate = 1;
    m.refractiveIndex = refractiveIndex;
    m.viscosity = viscosity;
    m.angle = angle;
    m.wavelength = wavelength;
    return dls_export::WriteMeasurement(output, m);
}

// The points of a two-column file, read as curve files are read. False when
// the file is refused: by the curve reader, which says why in its own box (a
// file that cannot be opened, a value that is not a finite number, a line
// that is no pair of numbers), or here when it holds no row.
bool ReadColumns(const char* input, CCurve& curve) {
    dls_export::BeginConversion();
    if (!curve.Read(input, 1, 2)) {
        dls_export::RefusalSaid();
        return false;
    }
    if (curve.Count() == 0) {
        dls_export::RefuseConversion("it holds no row of a correlation table");
        return false;
    }
    return true;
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
