#include "numerics/straight_line.h"

StraightLine FitStraightLine(const float* x, const float* y, int n) {
    if (n < 1) {
        return {};
    }
    double meanX = 0.0;
    double meanY = 0.0;
    for (int i = 1; i <= n; ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0.0;
    double sxy = 0.0;
    bool distinct = false;
    for (int i = 1; i <= n; ++i) {
        distinct = distinct || x[i] != x[1];
        const double dx = x[i] - meanX;
        sxx += dx * dx;
        sxy += dx * (y[i] - meanY);
    }
    if (!distinct || sxx <= 0.0) {
        return {static_cast<float>(meanY), 0.0f};
    }
    const double slope = sxy / sxx;
    return {static_cast<float>(meanY - slope * meanX), static_cast<float>(slope)};
}
