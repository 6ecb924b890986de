#include "numerics/romberg_integration.h"

#include <cmath>

#include "numerics/polynomial_interpolation.h"

namespace {

constexpr int kMaxRefinements = 20;
constexpr int kExtrapolationPoints = 5;
constexpr double kRelativeError = 3e-6;

long integrations = 0;

// The n-th refinement of the trapezoid sum s of f over [a, b], which holds
// the (n-1)-th on entry: 2^(n-2) new midpoints.
void Refine(const std::function<double(double)>& f, double a, double b, int n, double& s) {
    if (n == 1) {
        s = 0.5 * (b - a) * (f(a) + f(b));
        return;
    }
    const long m = 1L << (n - 2);
    const double spacing = (b - a) / static_cast<double>(m);
    double x = a + 0.5 * spacing;
    double sum = 0;
    for (long k = 0; k < m; ++k, x += spacing) {
        sum += f(x);
    }
    s = 0.5 * (s + (b - a) * sum / static_cast<double>(m));
}

}  // namespace

double qromb(const std::function<double(double)>& f, double a, double b) {
    ++integrations;
    // 1-based tables of the step sizes (h relative to the first, squared
    // through the factor 1/4) and the trapezoid sums.
    double h[kMaxRefinements + 2];
    double s[kMaxRefinements + 2];
    double estimate = 0;
    double trapezoid = 0;
    h[1] = 1;
    for (int j = 1; j <= kMaxRefinements; ++j) {
        Refine(f, a, b, j, trapezoid);
        s[j] = trapezoid;
        if (j >= kExtrapolationPoints) {
            const int first = j - kExtrapolationPoints;
            double error = 0;
            dpolint(&h[first], &s[first], kExtrapolationPoints, 0.0, &estimate, &error);
            if (std::fabs(error) <= kRelativeError * std::fabs(estimate)) {
                return estimate;
            }
        }
        h[j + 1] = 0.25 * h[j];
    }
    return estimate;
}

long RombergIntegrationCount() {
    return integrations;
}
