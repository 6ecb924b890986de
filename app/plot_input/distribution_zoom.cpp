// Zooming the distribution plot: to the s range of a rectangle released over
// it, and back to its whole range (command 458, and the right double click
// over it). The plot's y range runs from 0 to the largest value shown in the
// x range, so that the tallest peak of the range fills the plot.
#include <algorithm>
#include <limits>

#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "plot/distribution_plot.h"
#include "state/realtime_update.h"

namespace {

// The curve the plot shows: the map's points while the two-dimensional map
// is up, else the distribution curve.
const CCurve* ShownCurve() {
    if (bDistribution2DShown && p2DPlotCurve) {
        return p2DPlotCurve.get();
    }
    return pContiDistCurve.get();
}

// The largest shown value with x in [lo, hi], starting from 0.
float LargestShownValue(float lo, float hi) {
    float largest = 0.0f;
    const CCurve* curve = ShownCurve();
    if (!curve || !curve->X() || !curve->Y()) {
        return largest;
    }
    const CVector& x = *curve->X();
    const CVector& y = *curve->Y();
    const std::uint32_t n = std::min(x.Count(), y.Count());
    for (std::uint32_t i = 0; i < n; ++i) {
        if (x.At(i) >= lo && x.At(i) <= hi) {
            largest = std::max(largest, y.At(i));
        }
    }
    return largest;
}

}  // namespace

void TXLAWindow::ZoomDistributionPlot(float s1, float s2) {
    bZoomDistOnRelease = bDistRectangleMode = false;
    if (!pContiDistPlot) {
        return;
    }
    pContiDistPlot->SetRanges(s1, s2, 0.0f, LargestShownValue(s1, s2));
    RequestRedraw();
    if (bRealtimeUpdate) {
        bKeepDistZoom = 1;
        fDistZoomMin = s1;
        fDistZoomMax = s2;
    }
}

void TXLAWindow::CmFullscaleDistributionPlot() {
    bZoomDistOnRelease = bDistRectangleMode = false;
    const CCurve* curve = pContiDistCurve.get();
    if (!pContiDistPlot || !curve || !curve->X() || curve->X()->Count() == 0) {
        return;
    }
    const CVector& x = *curve->X();
    const float first = x.At(0);
    const float last = x.At(x.Count() - 1);
    constexpr float kAll = std::numeric_limits<float>::max();
    pContiDistPlot->SetRanges(first, last, 0.0f, LargestShownValue(-kAll, kAll));
    RequestRedraw();
}
