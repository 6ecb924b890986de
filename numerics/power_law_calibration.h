// The calibration of a sedimentation power law s = Ks M^b from measured
// (s, M) pairs: a straight line of log10 s over log10 M. Pairs of one mass
// fix only the coefficient, with the exponent given.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PowerLawCalibration {
    double intercept = 0;  // log10 Ks
    double exponent = 0;   // b
    double ks = 0;         // Ks = 10^intercept
};

// The pairs that have logarithms: those of s[1..n], M[1..n] (1-based) with
// both values finite and above 0, in their order, 1-based again (element 0
// unused). The others are left out of the calibration.
struct PowerLawPairs {
    std::vector<float> s{0.0f};
    std::vector<float> m{0.0f};
    int Count() const { return static_cast<int>(s.size()) - 1; }
};
PowerLawPairs UsablePowerLawPairs(const float* s, const float* m, int n);

// Why the pairs s[1..n], M[1..n] cannot calibrate a power law, or empty when
// they can: a calibration needs at least one pair with a logarithm.
std::string PowerLawCalibrationProblem(const float* s, const float* m, int n);

// Whether the usable pairs leave the exponent to be given: one pair, or all
// of the same mass, have no slope.
bool PowerLawNeedsExponent(const float* s, const float* m, int n);

// The power law through the usable pairs: when PowerLawNeedsExponent,
// through their mean log10 s at their mass with the given exponent, else
// the least-squares line of log10 s over log10 M. Nothing when
// PowerLawCalibrationProblem names a problem.
std::optional<PowerLawCalibration> CalibratePowerLaw(const float* s, const float* m, int n,
                                                     double givenExponent);
