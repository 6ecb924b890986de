// Drawing a part of the distribution curve over its plot
// (app/window/distribution_segment.h).
#include "app/window/distribution_segment.h"

#include <algorithm>
#include <memory>

#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"

namespace {

// The curve's value at v, x[1] <= v <= x[n]: linear between the grid points
// that enclose it.
float ValueAt(float v, const float* x, const float* y, int n) {
    // One past x[n], since the arrays start at index 1.
    const float* end = x + n + 1;
    const float* above = std::upper_bound(x + 1, end, v);
    if (above == end) {
        return y[n];
    }
    // j is the last grid point not above v. For x = 1, 2, 4 and v = 3, the first larger point is
    // x[3], so j = 2 and the value lies halfway between y[2] and y[3]. A v equal to x[n] has no
    // larger point and was answered above with y[n].
    const int j = static_cast<int>(above - x) - 1;
    if (j < 1) {
        return y[1];
    }
    const float span = x[j + 1] - x[j];
    return span != 0.0f ? y[j] + (y[j + 1] - y[j]) * (v - x[j]) / span : y[j];
}

}  // namespace

SegmentPoints DistributionSegmentPoints(float s1, float s2, const float* x, const float* y, int n) {
    SegmentPoints points;
    const float lo = std::min(s1, s2);
    const float hi = std::max(s1, s2);
    // The order matters: n and the pointers are tested before x[n] and x[1] are read.
    if (s1 == s2 || n < 1 || x == nullptr || y == nullptr || lo >= x[n] || hi <= x[1]) {
        return points;
    }
    const float from = std::max(lo, x[1]);
    const float to = std::min(hi, x[n]);
    // A one-point grid inside the range passes the test above, but both limits are then clamped to
    // x[1] and nothing is left to draw.
    if (from >= to) {
        return points;
    }
    // Fills the unused element 0, which Count() leaves out.
    points.x.push_back(0.0f);
    points.y.push_back(0.0f);
    points.x.push_back(from);
    points.y.push_back(ValueAt(from, x, y, n));
    for (int k = 1; k <= n; ++k) {
        // Strict on both sides, so a limit that falls on a grid point is not entered twice. With x
        // = 1, 2, 3, 4 and limits 1.5 and 3, the points are 1.5, 2 and 3.
        if (x[k] > from && x[k] < to) {
            points.x.push_back(x[k]);
            points.y.push_back(y[k]);
        }
    }
    points.x.push_back(to);
    points.y.push_back(ValueAt(to, x, y, n));
    return points;
}

void TXLAWindow::DrawDistributionSegment(float s1, float s2, int style, platform::Rgb color) {
    if (s1 == s2 || !pContiDistPlot || bDlsData || bModelVanHoldeWeischet) {
        return;
    }
    // The abscissa and ContiArrays[1] are read from index 1 to nKernelComponents, so both have to
    // be filled that far.
    SegmentPoints points = DistributionSegmentPoints(s1, s2, DistributionAbscissa(), ContiArrays[1],
                                                     nKernelComponents);
    if (points.Count() == 0) {
        return;
    }
    const std::unique_ptr<platform::Canvas> dc = MappedWindowCanvas();
    PlayPlotPicture(*dc, pContiDistPlot->MakeArraysMetafile(points.x.data(), points.y.data(),
                                                            points.Count(), color, style, 0));
}
