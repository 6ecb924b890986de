/*
 * Finds the least-squares line in three passes: the means, the sums about them, and the deviations
 * from the finished line.
 */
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
    // For x = 1, 2, 3 and y = 2, 4, 6 the means are 2 and 4, sxx is 2 and sxy is 4, giving slope 2
    // and intercept 0.
    const double slope = distinct && sxx > 0.0 ? sxy / sxx : 0.0;
    const double intercept = meanY - slope * meanX;
    double residualSum = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double deviation = y[i] - (intercept + slope * x[i]);
        residualSum += deviation * deviation;
    }
    return {static_cast<float>(intercept), static_cast<float>(slope),
            static_cast<float>(residualSum)};
}
