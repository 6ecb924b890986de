// A part of the distribution curve drawn over the distribution plot: the
// selected s range while an integration rectangle is dragged, the integrated
// range after its release and the extent of a peak whose label was pressed.
#pragma once

#include <vector>

// The points of the piecewise-linear curve y over the ascending abscissa x
// (1-based, n points) between s1 and s2 taken in order: the curve's value at
// the lower limit (or its first point), every grid point strictly between,
// and its value at the upper limit (or its last point). Empty when s1 equals
// s2, when n < 1, or when the range lies wholly beyond either end of the
// grid (lo >= x[n] or hi <= x[1]), so also for a grid of one point.
struct SegmentPoints {
    std::vector<float> x;  // 1-based: element 0 is unused
    std::vector<float> y;
    int Count() const { return x.empty() ? 0 : static_cast<int>(x.size()) - 1; }
};
SegmentPoints DistributionSegmentPoints(float s1, float s2, const float* x, const float* y, int n);
