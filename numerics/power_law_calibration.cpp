#include "numerics/power_law_calibration.h"

#include <cmath>
#include <vector>

#include "numerics/straight_line.h"

std::string PowerLawCalibrationProblem(const float* s, const float* m, int n) {
    if (n < 1) {
        return "the calibration file holds no (s M) pair";
    }
    for (int i = 1; i <= n; ++i) {
        if (!(s[i] > 0) || !(m[i] > 0) || !std::isfinite(s[i]) || !std::isfinite(m[i])) {
            return "calibration row " + std::to_string(i) +
                   ": s and M must both be positive for a power law";
        }
    }
    for (int i = 2; i <= n; ++i) {
        if (m[i] != m[1]) {
            return {};
        }
    }
    return n > 1 ? "all calibration rows have the same M: the exponent cannot be fitted" : "";
}

std::optional<PowerLawCalibration> CalibratePowerLaw(const float* s, const float* m, int n,
                                                     double exponentForOnePair) {
    if (!PowerLawCalibrationProblem(s, m, n).empty()) {
        return std::nullopt;
    }
    std::vector<float> x(n + 1), y(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = std::log10(m[i]);
        y[i] = std::log10(s[i]);
    }
    PowerLawCalibration law;
    if (n == 1) {
        law.exponent = exponentForOnePair;
        law.intercept = y[1] - exponentForOnePair * x[1];
    } else {
        const StraightLine line = FitStraightLine(x.data(), y.data(), n);
        law.exponent = line.slope;
        law.intercept = line.intercept;
    }
    law.ks = std::pow(10.0, law.intercept);
    return law;
}
