#include "numerics/trapezoid_integrals.h"

#include <algorithm>
#include <cmath>

namespace {

double ValueAt(const float* x, const float* y, int k, double at) {
    const double dx = double(x[k + 1]) - x[k];
    if (dx == 0) {
        return y[k];
    }
    return y[k] + (y[k + 1] - double(y[k])) * (at - x[k]) / dx;
}

}  // namespace

float IntegrateTrapezoid(const float* x, const float* y, float a, float b, int n) {
    if (n < 2) {
        return 0.0f;
    }
    double sign = 1;
    if (a > b) {
        std::swap(a, b);
        sign = -1;
    }
    if (a >= x[n] || b <= x[1] || a == b) {
        return 0.0f;
    }
    const double lo = std::max(a, x[1]);
    const double hi = std::min(b, x[n]);
    double area = 0;
    for (int k = 1; k < n; ++k) {
        const double from = std::max(lo, double(x[k]));
        const double to = std::min(hi, double(x[k + 1]));
        if (to > from) {
            area += 0.5 * (to - from) * (ValueAt(x, y, k, from) + ValueAt(x, y, k, to));
        }
    }
    return float(sign * area);
}

float InverseCumulativeIntegral(float target, const float* x, const float* y, float a, float b,
                                int n) {
    if (n < 1) {
        return 0.0f;
    }
    int k = 1;
    while (k < n && x[k] < b) {
        ++k;
    }
    double reached = IntegrateTrapezoid(x, y, a, x[k], n);
    if (!(target > reached)) {
        return x[k];
    }
    for (; k < n; ++k) {
        const double step = 0.5 * (double(x[k + 1]) - x[k]) * (double(y[k]) + y[k + 1]);
        if (reached + step > target) {
            break;
        }
        reached += step;
    }
    if (k >= n) {
        return x[n];
    }
    // y = y_k + g u on the interval: the area to x_k + u is y_k u + g u^2 / 2
    // = R, so u = 2R / (y_k + sqrt(y_k^2 + 2 g R)), which needs no division
    // by g and is the linear step R / y_k when g = 0.
    const double g = (double(y[k + 1]) - y[k]) / (double(x[k + 1]) - x[k]);
    const double R = target - reached;
    const double root = std::sqrt(std::max(0.0, double(y[k]) * y[k] + 2 * g * R));
    const double denominator = y[k] + root;
    if (!(denominator > 0)) {
        return x[k];
    }
    return float(std::min(double(x[k]) + 2 * R / denominator, double(x[k + 1])));
}
