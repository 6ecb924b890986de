// The runs test of fit residuals and the F statistics behind confidence
// limits, with the incomplete beta function and a root search they rest on.
#pragma once

#include <functional>

// The runs test of the signs of the residuals data[s][i] - fit[s][i] over the
// scans s = order[k], k = first..last, each within its points
// fitFirst[s]..fitLast[s]. Every scan starts a new run; a zero residual counts
// as negative but never starts a run. Returns |Z|, the number of standard
// deviations by which the number of runs differs from its expectation, with a
// continuity correction of +0.5; 0 when an array is missing (no scans are
// loaded), the range of scans is empty, with fewer than two residuals, or when
// the runs have no spread.
float RunsTest(float** data, float** fit, int first, int last, const int* order,
               const int* fitFirst, const int* fitLast);

// The most degrees of freedom for which the F distribution below is computed:
// its continued fraction converges for every ratio up to them (and fails for
// ratios near 1 from about 1e11 on).
inline constexpr double kLargestDegreesOfFreedom = 1e9;

// The F ratio that an F-distributed variable with nu1 (numerator) and nu2
// (denominator) degrees of freedom exceeds with probability 1 - P. Needs
// 0 < P < 1 and positive finite degrees of freedom; otherwise (NaN included)
// the error box says so and the result is 1.
double CriticalFRatio(double P, double nu1, double nu2);

// The probability that an F-distributed ratio with nu1 and nu2 degrees of
// freedom exceeds F; 1 for F <= 0 and for an F that is not a number; 0 when
// a degree of freedom is not a positive finite number (as when nu1 and nu2
// are both 0). Degrees of freedom beyond kLargestDegreesOfFreedom can make
// betacf fail.
double FTailProbability(double F, double nu1, double nu2);

// The regularized incomplete beta function I_x(a, b); x outside [0, 1] (or
// not a number) is a numerical failure (nrerror).
double betai(double a, double b, double x);
// The continued fraction of the incomplete beta function (modified Lentz);
// a numerical failure (nrerror) when it does not converge in 10000 iterations.
double betacf(double a, double b, double x);
// ln Gamma(x) for x > 0 (Lanczos approximation).
double gammln(double x);

// A root of f in [x1, x2] by Brent's method, to within tolerance. An interval
// whose ends do not bracket a root is reported in the error box and searched
// anyway; after 100 iterations the search is reported and gives 0.
double statzbrent(const std::function<double(double)>& f, double x1, double x2, double tolerance);
