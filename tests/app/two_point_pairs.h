// The two-point peaks of a peak prior, found on the grid and measured by the
// test's own trapezoids: every pair of neighbouring values that stand apart
// from the floor, taken as the piecewise-linear bump from 0 at the grid value
// before the pair to 0 at the one after it, with its area and centroid.
#pragma once

#include <vector>

struct TwoPointPair {
    int b;  // the pair's first grid point
    double area, centroid;
};

// prior[1..n] over the grid g[1..n] (float or double).
template <typename Grid>
std::vector<TwoPointPair> TwoPointPairs(const std::vector<double>& prior, const Grid* g, int n,
                                        double floor) {
    std::vector<TwoPointPair> pairs;
    if (prior.size() != std::size_t(n) + 1) {
        return pairs;
    }
    for (int b = 2; b + 2 <= n; ++b) {
        if (prior[b] == floor) {
            continue;
        }
        const double x[4] = {g[b - 1], g[b], g[b + 1], g[b + 2]};
        const double v[4] = {0, prior[b], prior[b + 1], 0};
        constexpr int kSteps = 4000;
        double area = 0, moment = 0;
        for (int seg = 0; seg < 3; ++seg) {
            const double h = (x[seg + 1] - x[seg]) / kSteps;
            for (int k = 0; k < kSteps; ++k) {
                const double a = x[seg] + k * h, e = a + h;
                const double ya =
                    v[seg] + (v[seg + 1] - v[seg]) * (a - x[seg]) / (x[seg + 1] - x[seg]);
                const double ye =
                    v[seg] + (v[seg + 1] - v[seg]) * (e - x[seg]) / (x[seg + 1] - x[seg]);
                area += h * (ya + ye) / 2;
                moment += h * (a * ya + e * ye) / 2;
            }
        }
        pairs.push_back({b, area, moment / area});
        ++b;  // the pair's second point
    }
    return pairs;
}
