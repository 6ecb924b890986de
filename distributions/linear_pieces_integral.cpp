/*
 * Integrates a piecewise linear curve segment by segment, writing each as slope * x + intercept,
 * clipping it to the window and adding its closed-form integrals.
 */
#include "distributions/linear_pieces_integral.h"

#include <algorithm>
#include <cmath>

LinearPiecesIntegral IntegrateLinearPieces(const float* x, const float* c, int first, int n,
                                           double a, double b, bool withInverse) {
    LinearPiecesIntegral result;
    for (int i = first; i < n; ++i) {
        const double x0 = x[i], x1 = x[i + 1];
        // A repeated abscissa would divide by zero in the slope.
        if (x1 == x0) {
            continue;
        }
        const double slope = (c[i + 1] - c[i]) / (x1 - x0);
        const double intercept = c[i] - slope * x0;
        // Added before the window test, so segments outside [a, b] still count.
        result.total += 0.5 * (c[i] + c[i + 1]) * (x1 - x0);
        if (x0 >= b || x1 <= a) {
            continue;
        }
        const double lo = std::max(x0, a);
        const double hi = std::min(x1, b);
        if (lo == hi) {
            continue;
        }
        // For a segment from (0, 0) to (2, 4) and window [1, 2], cLo is 2, cHi 4 and the area 3.
        const double cLo = slope * lo + intercept;
        const double cHi = slope * hi + intercept;
        result.area += 0.5 * (cLo + cHi) * (hi - lo);
        result.first +=
            slope * (hi * hi * hi - lo * lo * lo) / 3.0 + intercept * (hi * hi - lo * lo) / 2.0;
        result.second += slope * (std::pow(hi, 4) - std::pow(lo, 4)) / 4.0 +
                         intercept * (hi * hi * hi - lo * lo * lo) / 3.0;
        // The logarithm needs lo above zero, so a piece starting at or below it adds nothing here.
        if (withInverse && lo > 0) {
            result.inverse += slope * (hi - lo) + intercept * (std::log(hi) - std::log(lo));
        }
    }
    return result;
}
