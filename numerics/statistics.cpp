#include "numerics/statistics.h"

#include <cmath>

#include "numerics/arrays.h"
#include "numerics/brent_iteration.h"
#include "numerics/error_box.h"

namespace {

constexpr int kMaxContinuedFractionTerms = 10000;
constexpr double kContinuedFractionPrecision = 3.0e-7;
constexpr double kTiny = 1.0e-30;

constexpr int kMaxRootIterations = 100;

constexpr double kCriticalRatioTolerance = 1.0e-7;
// The critical ratio is searched first in [1, 2]; the interval is widened by
// halving its lower or doubling its upper end until it brackets the ratio,
// within these limits.
constexpr double kSmallestRatio = 1.0e-12;
constexpr double kLargestRatio = 1.0e12;

}  // namespace

float RunsTest(float** data, float** fit, int first, int last, const int* order,
               const int* fitFirst, const int* fitLast) {
    if (!data || !fit || !order || !fitFirst || !fitLast || last < first) {
        return 0.0f;
    }
    long positive = 0;
    long negative = 0;
    long runs = 0;
    for (int k = first; k <= last; ++k) {
        const int s = order[k];
        float sign = 0.0f;
        for (int i = fitFirst[s]; i <= fitLast[s]; ++i) {
            const float residual = data[s][i] - fit[s][i];
            if (residual > 0) {
                ++positive;
            } else {
                ++negative;
            }
            if (i == fitFirst[s]) {
                ++runs;
                sign = residual > 0 ? 1.0f : -1.0f;
            } else if (residual * sign < 0) {
                ++runs;
                sign = -sign;
            }
        }
    }
    const double n = static_cast<double>(positive + negative);
    if (n < 2) {
        return 0.0f;
    }
    const double twoPlusMinus = 2.0 * static_cast<double>(positive) * negative;
    const double expected = twoPlusMinus / n + 1.0;
    const double sigma = std::sqrt(twoPlusMinus * (twoPlusMinus - n) / (n * n * (n - 1.0)));
    if (sigma == 0) {
        return 0.0f;
    }
    return static_cast<float>(std::fabs((runs - expected + 0.5) / sigma));
}

double CriticalFRatio(double P, double nu1, double nu2) {
    if (!(P > 0 && P < 1 && nu1 > 0 && nu2 > 0 && std::isfinite(nu1) && std::isfinite(nu2))) {
        ErrorBox(
            "the critical F-ratio needs a confidence level between 0 and 1 and positive "
            "degrees of freedom: change the confidence level (F-ratio) in the Parameters "
            "dialog",
            0);
        return 1.0;
    }
    const double tail = 1.0 - P;
    const auto excess = [&](double F) { return FTailProbability(F, nu1, nu2) - tail; };
    // The tail probability falls from 1 at F = 0 towards 0, so the root lies
    // below 1 when the tail at 1 is already too small, above 2 when the tail
    // at 2 is still too large.
    double low = 1.0;
    double high = 2.0;
    while (excess(low) < 0 && low > kSmallestRatio) {
        high = low;
        low /= 2;
    }
    while (excess(high) > 0 && high < kLargestRatio) {
        low = high;
        high *= 2;
    }
    return statzbrent(excess, low, high, kCriticalRatioTolerance);
}

double FTailProbability(double F, double nu1, double nu2) {
    // Degrees of freedom that are not positive numbers leave the distribution
    // undefined; they get the answer of two zero degrees of freedom instead
    // of a NaN, or of a continued fraction that never converges.
    if (!(nu1 > 0 && nu2 > 0 && std::isfinite(nu1) && std::isfinite(nu2))) {
        return 0.0;
    }
    // A ratio that is not a number says nothing against the hypothesis: it
    // is treated as the ratio 0.
    if (!(F > 0)) {
        return 1.0;
    }
    return betai(nu2 / 2, nu1 / 2, nu2 / (nu1 * F + nu2));
}

double betai(double a, double b, double x) {
    if (!(x >= 0.0 && x <= 1.0)) {
        nrerror("Bad x in routine betai");
    }
    const double prefactor = x == 0.0 || x == 1.0
                                 ? 0.0
                                 : std::exp(gammln(a + b) - gammln(a) - gammln(b) +
                                            a * std::log(x) + b * std::log(1.0 - x));
    // The continued fraction converges fast below the mean of the
    // distribution; above it the symmetry I_x(a, b) = 1 - I_(1-x)(b, a) is used.
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return prefactor * betacf(a, b, x) / a;
    }
    return 1.0 - prefactor * betacf(b, a, 1.0 - x) / b;
}

double betacf(double a, double b, double x) {
    const auto guarded = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 / guarded(1.0 - qab * x / qap);
    double h = d;
    for (int m = 1; m <= kMaxContinuedFractionTerms; ++m) {
        const int m2 = 2 * m;
        // Even step of the recurrence.
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 / guarded(1.0 + aa * d);
        c = guarded(1.0 + aa / c);
        h *= d * c;
        // Odd step.
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 / guarded(1.0 + aa * d);
        c = guarded(1.0 + aa / c);
        const double change = d * c;
        h *= change;
        if (std::fabs(change - 1.0) < kContinuedFractionPrecision) {
            return h;
        }
    }
    nrerror("a or b too big, or MAXIT too small in betacf");
}

double gammln(double x) {
    static constexpr double kCoefficients[6] = {76.18009172947146,     -86.50532032941677,
                                                24.01409824083091,     -1.231739572450155,
                                                0.1208650973866179e-2, -0.5395239384953e-5};
    double tmp = x + 5.5;
    tmp -= (x + 0.5) * std::log(tmp);
    double series = 1.000000000190015;
    double y = x;
    for (const double coefficient : kCoefficients) {
        series += coefficient / ++y;
    }
    return -tmp + std::log(2.5066282746310005 * series / x);
}

double statzbrent(const std::function<double(double)>& f, double x1, double x2, double tolerance) {
    const double fa = f(x1);
    const double fb = f(x2);
    if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) {
        ErrorBox("Root must be bracketed in statzbrent", 0);
    }
    double root = 0.0;
    if (!BrentIterate(f, x1, x2, fa, fb, tolerance, kMaxRootIterations, root)) {
        ErrorBox("Maximum number of iterations exceeded in statzbrent", 0);
        return 0.0;
    }
    return root;
}
