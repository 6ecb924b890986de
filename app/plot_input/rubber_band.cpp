// The right mouse button and the pointer moves on the main window: the
// rectangle drawn in XOR whose extent zooms the data plot (a new level of its
// zoom stack) or, drawn over the distribution plot, that plot's s range; the
// dispatch of every pointer move to the drag, hover and
// rectangle steps and the scan-name label; and the commands Full Range (208),
// the scan-name labels (210) and mouse sliding (837).
#include <algorithm>
#include <memory>

#include "app/plot_input/distribution_rectangle.h"
#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/plot_mouse_steps.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_state.h"
#include "numerics/mouse_sliding.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

// A rectangle narrower than this (pixels) does nothing.
constexpr int kMinRectangleWidth = 10;

}  // namespace

void TXLAWindow::EvRButtonDown(const platform::Message& message) {
    if (!PlotMouseHandlerProceeds(*this, true)) {
        return;
    }
    if (!CurrentPlots.pDataPlot || bXorActive) {
        return;
    }
    const platform::Point p = message.pt;
    const int y0 = DistributionRectangleY(p.y, iDistPlotBottom, fPlotScaleY);
    // The pressed corner, the current and previous corners and the x extremes all start at the
    // same point, so the first move has an empty rectangle to erase.
    RubberBand = {p.x, y0, p.x, y0, p.x, y0, p.x, p.x};
    bXorActive = 1;
    platform::Window& frame = platform::mainWindow();
    if (IsInDistributionPlot(p.x, p.y)) {
        bRubberBandInDistPlot = bDistRectangleMode = bZoomDistOnRelease = true;
    } else {
        bRubberBandInDistPlot = false;
        if (IsInDataPlot(p.x, p.y) != 1) {
            bRubberBandInDataPlot = false;
            // A press outside both plots starts no capture; bXorActive stays set until EvRButtonUp
            // clears it.
            return;
        }
        bRubberBandInDataPlot = true;
    }
    bRubberBandActive = true;
    // Capturing the mouse keeps the moves and the release coming here even when the pointer leaves
    // the window.
    frame.captureMouse(true);
    frame.setCursor(platform::Cursor::Cross);
    hXorDC = frame.clientCanvas();
}

void TXLAWindow::EvRButtonUp(const platform::Message&) {
    if (!PlotMouseHandlerProceeds(*this, false)) {
        return;
    }
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return;
    }
    if (bXorActive) {
        RubberBandRecord& rb = RubberBand;
        // Drawing the same rectangle a second time in XOR removes it from the screen.
        DrawXorRectangle(*this, rb.x0, rb.y0, rb.x, rb.y);
        // Sorting the corners lets the rectangle be drawn in any direction.
        const int xmin = std::min(rb.x0, rb.x);
        const int xmax = std::max(rb.x0, rb.x);
        const int ymin = std::min(rb.y0, rb.y);
        const int ymax = std::max(rb.y0, rb.y);
        // Only the width counts, and it must exceed the minimum: 10 pixels do nothing, 11 are
        // accepted.
        if (xmax - xmin > kMinRectangleWidth && (bRubberBandInDataPlot || bRubberBandInDistPlot)) {
            // A pending range pick takes the rectangle before the zoom does, so the plot ranges
            // stay unchanged in that case.
            if (bRubberBandInDataPlot && MstarRangePickPending()) {
                HandleMstarRangeSelection(bMeniscusRangePending ? 1 : 4, xmin, xmax);
            } else if (bRubberBandInDataPlot) {
                const float x1 = WindowToPlotX(*plot, xmin, fPlotScale);
                const float x2 = WindowToPlotX(*plot, xmax, fPlotScale);
                // Window y grows downwards, so the lower edge ymax supplies y1, the lower end of
                // the plot range.
                const float y1 = WindowToPlotY(*plot, ymax, fPlotScaleY);
                const float y2 = WindowToPlotY(*plot, ymin, fPlotScaleY);
                // The ranges go on the zoom stack as well as into the plot, because
                // RestoreZoomLevel reads them from the stack after the data are reloaded.
                PushZoomLevel(x1, x2, y1, y2);
                plot->SetRanges(x1, x2, y1, y2);
                plot->Draw();
            } else {
                ReleaseDistributionRectangle(*this, xmin, xmax, ymin, ymax);
            }
            bZoomWithYRange = true;
            RequestRedraw();
        }
        platform::Window& frame = platform::mainWindow();
        frame.captureMouse(false);
        // The cross stays while a range is still to be picked, even after a rectangle that was too
        // narrow.
        frame.setCursor(MstarRangePickPending() ? platform::Cursor::Cross
                                                : platform::Cursor::Arrow);
        hXorDC.reset();
        bXorActive = 0;
        bRubberBandActive = bRubberBandInDataPlot = bRubberBandInDistPlot = false;
        FollowPendingLine(*this);
    }
    // Also reached by a release that ended no rectangle.
    DropMeniscusRangeOffer(*this);
}

void TXLAWindow::EvMouseMove(const platform::Message& message) {
    // Moving the pointer over the window is enough to stop a run or fit, just as a key press is.
    if (bRunInProgress || bFitInProgress) {
        bAbortComputation = 1;
        return;
    }
    if (!CurrentPlots.pDataPlot || !CurrentPlots.pResidualPlot || bAuxiliaryPlotShown ||
        bPlannerPlotShown || bBatchMode) {
        return;
    }
    const platform::Point p = message.pt;
    // A line being dragged takes the move before any rectangle, and the scan-name label is not
    // updated meanwhile.
    if (bLineDragActive) {
        DragOrHoverStep(*this, p);
        return;
    }
    if (bRubberBandActive && (bRubberBandInDataPlot || bRubberBandInDistPlot)) {
        RubberBandRecord& rb = RubberBand;
        rb.x = p.x;
        rb.y = DistributionRectangleY(p.y, iDistPlotTop, fPlotScaleY);
        // The order matters: the first call erases the rectangle at the previous corner, the
        // second draws it at the new one. The previous corner is updated only afterwards.
        DrawXorRectangle(*this, rb.x0, rb.y0, rb.xPrev, rb.yPrev);
        DrawXorRectangle(*this, rb.x0, rb.y0, rb.x, rb.y);
        HighlightDistributionSelection(*this, rb);
        rb.xPrev = rb.x;
        rb.yPrev = rb.y;
        // The extremes remember how far the pointer has been, not where it is: pressed at 100,
        // moved to 300 and back to 200, xMax stays 300.
        rb.xMax = std::max(rb.xMax, rb.x);
        rb.xMin = std::min(rb.xMin, rb.x);
        return;
    }
    DragOrHoverStep(*this, p);
    if (bMouseReadout && nScans > 0 && !bEqDisplayActive) {
        // This is a position in the scan order, with 0 for no point under the pointer; the label
        // is hidden then only if it exists.
        const int position = FindScanPointAt(p.x, p.y, fPlotScale, fPlotScaleY);
        if (position == 0) {
            if (pScanNameLabel) {
                HideScanNameLabel();
            }
        } else {
            ShowScanNameLabel(position, p.x, p.y);
        }
    }
}

void TXLAWindow::CmFullRange() {
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return;
    }
    bRubberBandInDataPlot = false;
    // Level 0 means not zoomed, so a later reload keeps its own ranges instead of restoring a
    // rectangle.
    nZoomLevel = 0;
    plot->FullScale();
    plot->Draw();
    RedrawDataPlot();
}

void TXLAWindow::CmToggleMouseReadout() {
    bMouseReadout = !bMouseReadout;
    platform::mainWindow().checkItem(210, bMouseReadout);
    RequestRedraw();
}

// Repeated calls cycle through three states: sliding with bouncing, sliding without bouncing, and
// off. Switching off also sets bMouseBouncing again, so the next call returns to sliding with
// bouncing.
void TXLAWindow::CmMouseSliding() {
    const char* text = nullptr;
    if (bMouseSlidingOff) {
        text = "switching on mouse sliding";
        bMouseSlidingOff = 0;
    } else if (bMouseBouncing) {
        text = "toggling mouse bouncing";
        bMouseBouncing = 0;
    } else {
        text = "switching off mouse sliding";
        bMouseSlidingOff = 1;
        bMouseBouncing = 1;
    }
    platform::messageBox(text, "MOUSE SLIDING");
}
