// The calibration of a sedimentation power law s = Ks M^b from measured
// (s, M) pairs: a straight line of log10 s over log10 M. One pair fixes only
// the coefficient, with the exponent given.
#pragma once

#include <optional>
#include <string>

struct PowerLawCalibration {
    double intercept = 0;  // log10 Ks
    double exponent = 0;   // b
    double ks = 0;         // Ks = 10^intercept
};

// Why the pairs s[1..n], M[1..n] (1-based) cannot calibrate a power law, or
// empty when they can: logarithms need positive values, and a slope needs
// two different masses.
std::string PowerLawCalibrationProblem(const float* s, const float* m, int n);

// The power law through the pairs: for n = 1 through the one point with the
// given exponent, else the least-squares line of log10 s over log10 M.
// Nothing when PowerLawCalibrationProblem names a problem.
std::optional<PowerLawCalibration> CalibratePowerLaw(const float* s, const float* m, int n,
                                                     double exponentForOnePair);
