// The integration rectangle over the distribution plot
// (app/plot_input/distribution_rectangle.h).
#include "app/plot_input/distribution_rectangle.h"

#include <cmath>

#include "app/window/integrate_button.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"

namespace {

constexpr platform::Rgb kBlack = platform::rgb(0, 0, 0);
constexpr platform::Rgb kRed = platform::rgb(255, 0, 0);

}  // namespace

int DistributionRectangleY(int pointerY, int bandEdge, float plotScaleY) {
    if (!bIntegrationRangeRequested || ModelIsTwoDimensional()) {
        return pointerY;
    }
    // Logical units are thousandths of the scale: an edge at 500 with a scale of 800 gives pixel
    // 400.
    return static_cast<int>(std::floor(bandEdge * static_cast<double>(plotScaleY) / 1000.0));
}

// Reads xPrev as the pointer's last position, so the record must not be advanced before this call.
// Red is drawn last, so that the black lines do not cover the selection.
void HighlightDistributionSelection(TXLAWindow& window, const RubberBandRecord& rb) {
    if (!bIntegrationRangeRequested || !pContiDistPlot || bDlsData || bModelVanHoldeWeischet) {
        return;
    }
    const CWINPlot& plot = *pContiDistPlot;
    const auto s = [&](int x) { return WindowToPlotX(plot, x, window.fPlotScale); };
    window.DrawDistributionSegment(s(rb.x0), s(rb.xPrev), 13, kBlack);
    window.DrawDistributionSegment(s(rb.xMin), s(rb.xMax), -1, kBlack);
    window.DrawDistributionSegment(s(rb.x0), s(rb.x), 12, kRed);
}

// Both s values are taken before anything else happens, so the integration and the zoom use the
// same range even if the plot changes in between.
void ReleaseDistributionRectangle(TXLAWindow& window, int xmin, int xmax, int ymin, int ymax) {
    if (!pContiDistPlot) {
        return;
    }
    const CWINPlot& plot = *pContiDistPlot;
    const float s1 = WindowToPlotX(plot, xmin, window.fPlotScale);
    const float s2 = WindowToPlotX(plot, xmax, window.fPlotScale);
    if (bIntegrationRangeRequested) {
        const auto colorValue = [&](int y) {
            return plot.ColorScaleValueAt(LogicalYOfWindow(y, window.fPlotScaleY));
        };
        // Window y grows downward, so ymax is the lower edge of the rectangle and its colour value
        // is passed first.
        window.IntegrateDistributionRange(s1, s2, colorValue(ymax), colorValue(ymin));
    }
    // The plot is tested again because the integration has run since the first test; the zoom
    // needs only the s values already taken.
    if (bZoomDistOnRelease && pContiDistPlot) {
        window.ZoomDistributionPlot(s1, s2);
    }
}
