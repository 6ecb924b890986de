/*
 * Carries tabulated values from one ascending grid to another in a single merge pass. The public
 * routines differ in element types and in whether they store or add, and all but the inside-only
 * one hand over to Interpolate. That checks the overlap, then fills the points before, inside and
 * after the old grid in turn, with one index k running through all three stages.
 */
#include "numerics/grid_interpolation.h"

namespace {

// Points that stay constant beyond a far end take the mean of this many end
// values (when the old grid has more than that).
constexpr int kEndMeanPoints = 10;

template <class OldT>
double MeanOf(const OldT* y, int from, int to) {
    double sum = 0.0;
    for (int i = from; i <= to; ++i) {
        sum += y[i];
    }
    return sum / (to - from + 1);
}

// The linear interpolation at X with x[1] <= X <= x[m]. *j walks up the old
// grid as X ascends: it becomes the first old index with x[j] > X (at most m),
// so that a merge pass visits no point twice.
template <class OldT>
double InsideValue(double X, int m, const OldT* x, const OldT* y, int* j) {
    if (X == x[m]) {
        return y[m];
    }
    if (X == x[1]) {
        return y[1];
    }
    // Stopping at x[j] > X keeps the divisor below positive even where old abscissae repeat. With
    // x = 0, 1, 2 and X = 1, j moves from 2 to 3 and the result is exactly y[2].
    while (*j < m && x[*j] <= X) {
        ++*j;
    }
    const int hi = *j;
    const double x0 = x[hi - 1];
    const double y0 = y[hi - 1];
    return y0 + (X - x0) * (y[hi] - y0) / (x[hi] - x0);
}

template <class NewT, class OldT>
bool Overlap(int n, const NewT* X, int m, const OldT* x) {
    // The count tests come first because X[5] and x[m - 4] exist only once they hold.
    return n >= 5 && m >= 5 && X[n] >= x[1] && x[m] >= X[1] && X[5] <= x[m - 4];
}

template <class NewT>
void Store(NewT* Y, int k, double value, bool add) {
    // The sum is formed in double and narrowed once, on storing.
    Y[k] = static_cast<NewT>(add ? Y[k] + value : value);
}

template <class NewT, class OldT>
void Interpolate(int n, const NewT* X, NewT* Y, int m, const OldT* x, const OldT* y, bool add) {
    if (!Overlap(n, X, m, x)) {
        return;
    }
    const double first = x[1];
    const double last = x[m];
    int k = 1;

    if (X[1] < first) {
        // Only the farthest point is tested, and its answer holds for the whole end. With x[1] =
        // 10 and x[2] = 12 the limit is 8: if X[1] is 7, a point at 9 gets the constant too. Equal
        // x[1] and x[2] put the limit at x[1], so the slope is never divided by zero.
        const bool extrapolate = X[1] >= 2.0 * first - x[2];
        const double slope = extrapolate ? (y[2] - y[1]) / (x[2] - first) : 0.0;
        const double constant = m > kEndMeanPoints ? MeanOf(y, 1, kEndMeanPoints) : y[1];
        for (; k <= n && X[k] < first; ++k) {
            Store(Y, k, extrapolate ? y[1] + (X[k] - first) * slope : constant, add);
        }
    }

    // Starts at 2 so that the segment's left point, j - 1, is at least 1.
    int j = 2;
    for (; k <= n && X[k] <= last; ++k) {
        Store(Y, k, InsideValue(X[k], m, x, y, &j), add);
    }

    if (k <= n) {
        const bool extrapolate = X[n] <= 2.0 * last - x[m - 1];
        const double slope = extrapolate ? (y[m] - y[m - 1]) / (last - x[m - 1]) : 0.0;
        const double constant = m > kEndMeanPoints ? MeanOf(y, m - kEndMeanPoints + 1, m) : y[m];
        for (; k <= n; ++k) {
            Store(Y, k, extrapolate ? y[m] + (X[k] - last) * slope : constant, add);
        }
    }
}

}  // namespace

bool GridsOverlap(int n, const float* X, int m, const float* x) {
    return Overlap(n, X, m, x);
}

void InterpolateOntoGrid(int n, const float* X, float* Y, int m, const float* x, const float* y) {
    Interpolate(n, X, Y, m, x, y, false);
}

void InterpolateOntoGridFromDouble(int n, const float* X, float* Y, int m, const double* x,
                                   const double* y) {
    Interpolate(n, X, Y, m, x, y, false);
}

void AddInterpolatedOntoGrid(int n, const float* X, float* Y, int m, const double* x,
                             const double* y) {
    Interpolate(n, X, Y, m, x, y, true);
}

void InterpolateOntoGridToDouble(int n, const double* X, double* Y, int m, const float* x,
                                 const float* y) {
    Interpolate(n, X, Y, m, x, y, false);
}

void InterpolateOntoGridDouble(int n, const double* X, double* Y, int m, const double* x,
                               const double* y) {
    Interpolate(n, X, Y, m, x, y, false);
}

void InterpolateOntoGridInside(int n, const double* X, double* Y, int m, const double* x,
                               const double* y) {
    // Written as a negation so that a NaN at a tested grid end also returns without writing.
    if (n < 1 || m < 1 || !(X[n] >= x[1] && x[m] >= X[1])) {
        return;
    }
    int j = 2;
    for (int k = 1; k <= n; ++k) {
        // With a single old point only X[k] == x[1] passes, and InsideValue returns y[1] before it
        // needs a segment.
        if (X[k] >= x[1] && X[k] <= x[m]) {
            Y[k] = InsideValue(X[k], m, x, y, &j);
        }
    }
}
