// Writing DLSDAT files, and the two conversions between the intensity
// autocorrelation g(2)-1 and the field autocorrelation g(1).
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/dls_file.h"
#include "numerics/cvector.h"
#include "numerics/error_box.h"
#include "numerics/write_failure.h"

// While this is 0, the x values of a curve are taken as log10 lag times and DlsCurveText writes 10
// to that power; with another value it writes x as it stands.
std::uint8_t bDlsLinearLagTimes = 0;

namespace {

// The description up to its first line break, so that the parameter line
// stays the second line.
std::string OneLine(const char* description) {
    // A null description gives an empty first line, so the parameter line is still the second.
    std::string line = description ? description : "";
    const std::size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos) {
        line.resize(end);
    }
    return line;
}

}  // namespace

bool TruncatedSeconds(double seconds, long* whole) {
    // Both limits are exact doubles; every double strictly between them
    // truncates to a long.
    constexpr double kLimit = 9.2e18;
    // This test comes before the cast because converting a NaN or an out-of-range double to an
    // integer is undefined. A refusal leaves *whole as it was.
    if (!std::isfinite(seconds) || seconds <= -kLimit || seconds >= kLimit) {
        return false;
    }
    *whole = static_cast<long>(seconds);
    return true;
}

// Works in two passes: the first converts and checks the numbers, the second formats them. A
// number that is not finite therefore gives no text at all and leaves *aboveOne unset. A curve
// without points still gives the description and parameter lines.
std::optional<std::string> DlsCurveText(const CCurve& curve, const char* description,
                                        float temperature, long time, float countRate,
                                        float refractiveIndex, float viscosity, float angle,
                                        float wavelength, bool* aboveOne) {
    const std::uint32_t n = curve.Count();
    std::vector<double> lags(n);
    std::vector<double> values(n);
    bool finite = std::isfinite(temperature) && std::isfinite(countRate) &&
                  std::isfinite(refractiveIndex) && std::isfinite(viscosity) &&
                  std::isfinite(angle) && std::isfinite(wavelength);
    for (std::uint32_t k = 0; k < n && finite; ++k) {
        const double x = curve.X()->Data()[k];
        // An x of -6 becomes a lag time of 1e-6 s. A finite x can still overflow here, as 400
        // does, so the check below looks at the converted value and not at x.
        lags[k] = bDlsLinearLagTimes ? x : std::pow(10.0, x);
        values[k] = curve.Y()->Data()[k];
        finite = std::isfinite(lags[k]) && std::isfinite(values[k]);
    }
    // A file with an infinite or undefined number could not be analysed.
    if (!finite) {
        return std::nullopt;
    }
    std::string text = OneLine(description) + "\n";
    char line[256];
    // The wavelength is in metres and needs the exponent form: %f would write 6.33e-7 as 0.000001.
    std::snprintf(line, sizeof line, "A %f %ld %.2f %f %f %f %e\n", temperature, time, countRate,
                  refractiveIndex, viscosity, angle, wavelength);
    text += line;
    *aboveOne = false;
    for (std::uint32_t k = 0; k < n; ++k) {
        // The file holds six significant digits, but the test against 1 uses the unrounded value:
        // 1.000001 is written as 1.00000e+00 and still sets *aboveOne.
        std::snprintf(line, sizeof line, "   %1.5e  %1.5e \n", lags[k], values[k]);
        text += line;
        *aboveOne = *aboveOne || values[k] > 1.0;
    }
    return text;
}

void SayDlsValuesAboveOne() {
    ErrorBox("please check DLSDAT format - should be g(2)-1", 0);
}

namespace {

// Points 1..n of two 1-based arrays seen as a curve, without a copy.
class ArrayCurve {
  public:
    // With n of 0 or less nothing is attached and the pointers are not used. Otherwise the
    // caller's arrays must outlive this object.
    ArrayCurve(int n, float* x, float* y) {
        if (n > 0) {
            x_.Attach(x, n, 1);
            y_.Attach(y, n, 1);
        }
    }
    const CCurve& curve() const { return curve_; }

  private:
    CVector x_;
    CVector y_;
    // Built from the addresses of the two vectors, so they are declared before it and outlast it.
    const CCurve curve_{&x_, &y_};
};

// Writes the text of a DLSDAT file whole; nothing (false) without a text. A
// failed write is said, and so are values above 1.
bool WriteDlsText(const char* path, const std::optional<std::string>& text, bool aboveOne) {
    // Returning before the write leaves a file already at the path untouched.
    if (!text) {
        return false;
    }
    const std::string target = path ? path : "";
    const platform::WriteResult result = platform::replaceFileWhole(target, *text);
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + target, "Error", result);
        return false;
    }
    // Said only after the file has been written: values above 1 are a warning, and the result
    // stays true.
    if (aboveOne) {
        SayDlsValuesAboveOne();
    }
    return true;
}

}  // namespace

bool WriteDlsCurve(const char* path, const CCurve& curve, const char* description,
                   float temperature, long time, float countRate, float refractiveIndex,
                   float viscosity, float angle, float wavelength, int /*fieldFlag*/) {
    // Needs its starting value, because DlsCurveText does not set it when it returns no text.
    bool aboveOne = false;
    const std::optional<std::string> text =
        DlsCurveText(curve, description, temperature, time, countRate, refractiveIndex, viscosity,
                     angle, wavelength, &aboveOne);
    return WriteDlsText(path, text, aboveOne);
}

bool WriteDlsFile(const char* path, int n, float* x, float* y, const char* description,
                  float temperature, long time, float countRate, float refractiveIndex,
                  float viscosity, float angle, float wavelength, int fieldFlag) {
    // Must stay alive through the call below, which reads the caller's arrays through it.
    const ArrayCurve points(n, x, y);
    return WriteDlsCurve(path, points.curve(), description, temperature, time, countRate,
                         refractiveIndex, viscosity, angle, wavelength, fieldFlag);
}

std::optional<std::string> DlsFileTextFromHeader(int n, float* x, float* y, const char* description,
                                                 const DlsHeader& header, bool* aboveOne) {
    long time = 0;
    if (!TruncatedSeconds(header.dTime, &time)) {
        return std::nullopt;
    }
    const ArrayCurve points(n, x, y);
    // Only a null description falls back on the header's; an empty one is written as an empty
    // line.
    return DlsCurveText(points.curve(), description ? description : header.szDescription,
                        header.fTemperature, time, header.fCountRate, header.fRefractiveIndex,
                        header.fViscosity, header.fAngle, header.fWavelength, aboveOne);
}

bool WriteDlsFileFromHeader(const char* path, int n, float* x, float* y, const char* description,
                            const DlsHeader& header) {
    bool aboveOne = false;
    const std::optional<std::string> text =
        DlsFileTextFromHeader(n, x, y, description, header, &aboveOne);
    return WriteDlsText(path, text, aboveOne);
}

// Replaces y[1] to y[count] by their square roots with the sign kept, so 0.25 becomes 0.5 and
// -0.04 becomes -0.2. The flag in the header stops a second root from being taken; false means
// nothing was changed.
bool FieldAcfFromIntensityAcf(int count, float* y, DlsHeader* header) {
    if (header->bFieldAcf) {
        return false;
    }
    for (int k = 1; k <= count; ++k) {
        const float v = y[k];
        // Noise can put values below zero, where a plain root would be NaN. A NaN fails both
        // comparisons and becomes 0.
        y[k] = v > 0 ? std::sqrt(v) : (v < 0 ? -std::sqrt(-v) : 0.0f);
    }
    header->bFieldAcf = 1;
    return true;
}

bool IntensityAcfFromFieldAcf(int count, float* y, DlsHeader* header) {
    if (!header->bFieldAcf) {
        return false;
    }
    for (int k = 1; k <= count; ++k) {
        y[k] = IntensityAcfValue(y[k], *header);
    }
    // Cleared only after the loop, since IntensityAcfValue returns its input unchanged once the
    // flag is 0.
    header->bFieldAcf = 0;
    return true;
}

// Squares a field value with its sign kept, so -0.2 gives -0.04, which undoes the signed root of
// FieldAcfFromIntensityAcf.
float IntensityAcfValue(float value, const DlsHeader& header) {
    if (!header.bFieldAcf) {
        return value;
    }
    return value < 0 ? -value * value : value * value;
}
