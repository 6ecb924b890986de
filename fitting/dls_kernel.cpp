/*
 * Computes q^2 for a measurement and, from that, the decay of one component over the lag points.
 * The plain exponential is the cumulant form with mu2 and mu3 at zero, so both share one loop and
 * one treatment of D. Arrays are 1-based.
 */
#include "fitting/dls_kernel.h"

#include <cmath>

namespace {

// The angle is turned into radians with pi in single precision, as the
// measurement constants are.
constexpr double kPi = 3.1415927f;
constexpr double kRateFactor = 1e-4;

}  // namespace

double DlsScatteringVectorSquared(const DlsHeader& header) {
    const double theta = double(header.fAngle) * 2.0 * kPi / 360.0;
    const double q =
        4.0 * kPi * double(header.fRefractiveIndex) * std::sin(theta / 2.0) / header.fWavelength;
    return q * q;
}

void DlsTermColumn(double A, double D, double q2, const float* lag, float* out, int n) {
    DlsCumulantColumn(A, D, 0.0, 0.0, q2, lag, out, n);
}

void DlsCumulantColumn(double A, double D, double mu2, double mu3, double q2, const float* lag,
                       float* out, int n) {
    if (n < 1) {
        return;
    }
    // Written as a negation so that a NaN D also takes the constant-offset branch.
    if (!(D > 0)) {
        out[1] = static_cast<float>(A);
        for (int k = 2; k <= n; ++k) {
            out[k] = 0.0f;
        }
        return;
    }
    for (int k = 1; k <= n; ++k) {
        // With q2 = 1e14 and lag -6, u is 1e4, so D = 1e-7 gives exp(-0.001).
        const double u = kRateFactor * q2 * std::pow(10.0, double(lag[k]));
        double value = A * std::exp(-D * u);
        if (mu2 != 0.0 || mu3 != 0.0) {
            value *= 1.0 + mu2 * u * u / 2.0 - mu3 * u * u * u / 6.0;
        }
        out[k] = static_cast<float>(value);
    }
}
