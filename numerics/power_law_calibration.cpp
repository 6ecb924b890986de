/*
 * Fits the power law as a straight line through logarithms. Each function filters the raw arrays
 * through UsablePowerLawPairs itself, so the reported problem, the need for an exponent and the
 * fit rest on the same pairs. CalibratePowerLaw checks the count again, so it can be called
 * without asking for a problem first.
 */
#include "numerics/power_law_calibration.h"

#include <cmath>
#include <vector>

#include "numerics/straight_line.h"

PowerLawPairs UsablePowerLawPairs(const float* s, const float* m, int n) {
    PowerLawPairs pairs;
    for (int i = 1; i <= n; ++i) {
        if (s[i] > 0 && m[i] > 0 && std::isfinite(s[i]) && std::isfinite(m[i])) {
            pairs.s.push_back(s[i]);
            pairs.m.push_back(m[i]);
        }
    }
    return pairs;
}

std::string PowerLawCalibrationProblem(const float* s, const float* m, int n) {
    if (n < 1) {
        return "the calibration file holds no (s M) pair";
    }
    if (UsablePowerLawPairs(s, m, n).Count() < 1) {
        return "the calibration file holds no (s M) pair with s and M both above 0";
    }
    return {};
}

bool PowerLawNeedsExponent(const float* s, const float* m, int n) {
    const PowerLawPairs pairs = UsablePowerLawPairs(s, m, n);
    // With one pair or none the loop does not run and the answer is true. Masses are compared
    // exactly, so the slightest difference counts as a slope.
    for (int i = 2; i <= pairs.Count(); ++i) {
        if (pairs.m[i] != pairs.m[1]) {
            return false;
        }
    }
    return true;
}

std::optional<PowerLawCalibration> CalibratePowerLaw(const float* s, const float* m, int n,
                                                     double givenExponent) {
    const PowerLawPairs pairs = UsablePowerLawPairs(s, m, n);
    const int count = pairs.Count();
    if (count < 1) {
        return std::nullopt;
    }
    std::vector<float> x(count + 1), y(count + 1);
    for (int i = 1; i <= count; ++i) {
        x[i] = std::log10(pairs.m[i]);
        y[i] = std::log10(pairs.s[i]);
    }
    // Over one mass the line has the mean log10 s there.
    const StraightLine line = FitStraightLine(x.data(), y.data(), count);
    PowerLawCalibration law;
    if (PowerLawNeedsExponent(s, m, n)) {
        law.exponent = givenExponent;
        // All x are equal here, so x[1] stands for them: mass 1e5, mean log10 s 0.6 and exponent
        // 0.5 give 0.6 - 2.5 = -1.9.
        law.intercept = line.intercept - givenExponent * x[1];
    } else {
        law.exponent = line.slope;
        law.intercept = line.intercept;
    }
    law.ks = std::pow(10.0, law.intercept);
    return law;
}
