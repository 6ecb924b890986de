#include "numerics/polynomial_interpolation.h"

#include <cmath>
#include <vector>

#include "numerics/error_box.h"

namespace {

template <typename Real>
bool Neville(const Real* xa, const Real* ya, int n, Real x, Real* y, Real* dy) {
    if (n < 1) {
        ErrorBox("Error in routine polint: no points to interpolate", 0);
        return false;
    }
    // c and d are the corrections of the current column of Neville's table,
    // 1-based like the points: on the stack for the few points of an
    // extrapolation (Romberg integration runs one for every integral), on the
    // heap for more.
    constexpr int kOnStack = 16;
    Real cStack[kOnStack + 1];
    Real dStack[kOnStack + 1];
    std::vector<Real> cHeap, dHeap;
    Real* c = cStack;
    Real* d = dStack;
    if (n > kOnStack) {
        cHeap.resize(n + 1);
        dHeap.resize(n + 1);
        c = cHeap.data();
        d = dHeap.data();
    }
    c[0] = d[0] = Real(0);
    for (int i = 1; i <= n; ++i) {
        c[i] = d[i] = ya[i];
    }
    int ns = 1;
    Real nearest = std::fabs(x - xa[1]);
    for (int i = 2; i <= n; ++i) {
        const Real distance = std::fabs(x - xa[i]);
        if (distance < nearest) {
            ns = i;
            nearest = distance;
        }
    }
    Real value = ya[ns--];
    Real correction = Real(0);
    for (int m = 1; m < n; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const Real ho = xa[i] - x;
            const Real hp = xa[i + m] - x;
            const Real denominator = ho - hp;
            if (denominator == Real(0)) {
                ErrorBox("Error in routine polint", 0);
                return false;
            }
            const Real factor = (c[i + 1] - d[i]) / denominator;
            d[i] = hp * factor;
            c[i] = ho * factor;
        }
        // Take the path through the table that stays centred on the nearest
        // point: up (c) while there is room below, else down (d).
        correction = 2 * ns < n - m ? c[ns + 1] : d[ns--];
        value += correction;
    }
    *y = value;
    *dy = correction;
    return true;
}

}  // namespace

bool polint(const float* xa, const float* ya, int n, float x, float* y, float* dy) {
    return Neville(xa, ya, n, x, y, dy);
}

bool dpolint(const double* xa, const double* ya, int n, double x, double* y, double* dy) {
    return Neville(xa, ya, n, x, y, dy);
}
