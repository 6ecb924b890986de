// Double clicks on the main window: the left one starts a keyboard placement
// of a marker line at the clicked radius (Ctrl: meniscus or bottom, Shift:
// reference meniscus, plain: a fitting limit), finished by Enter, Tab or Esc;
// the right one steps the data plot's zoom back.
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/marker_drag.h"
#include "app/marker_lines.h"
#include "app/txla_window.h"
#include "app/window_buttons.h"
#include "app/window_paint.h"
#include "numerics/sound_cues.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"

// Works through the window's states in order, and the first that applies takes the click:
// auxiliary plot, running computation, line drag, pending decision, noise buttons. What is left
// starts a new placement, which stays open until the line decision is made.
void TXLAWindow::EvLButtonDblClk(const platform::Message& message) {
    bSuppressDistributionPlot = 0;
    if (bAuxiliaryPlotShown) {
        RequestRedraw();
        return;
    }
    if (bRunInProgress || bFitInProgress) {
        // Only raises the request; this handler does not wait for the computation to stop.
        bAbortComputation = 1;
        return;
    }
    if (bLineDragActive) {
        return;
    }
    const int x = message.pt.x;
    const int y = message.pt.y;
    // An open offer to shift the meniscus range is declined first. That can end the pending
    // decision, which is why the flag is tested again below.
    if (bLineDecisionPending && bMeniscusRangeShiftOffered) {
        ApplyDraggedLine(false);
    }
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    // While a decision is still pending, the click moves the marker but keeps the line that was
    // picked.
    if (bLineDecisionPending) {
        if (plot) {
            DrawCursorMarker(x, true);
            xPendingLine = x;
            MarkerLines.fCursorMarkerPos = WindowToPlotX(*plot, x, fPlotScale);
        }
        return;
    }
    const platform::Size client = platform::mainWindow().clientSize();
    // The buttons are tested in thousandths of the client area: x = 400 in a width of 800 gives
    // 500. An empty client area gives 0 instead of a division by zero.
    const float bx = client.cx > 0 ? std::floor(1000.0f * x / client.cx) : 0.0f;
    const float by = client.cy > 0 ? std::floor(1000.0f * y / client.cy) : 0.0f;
    for (const auto* button : {&pRemoveNoiseButton, &pRestoreNoiseButton}) {
        if (*button && (*button)->HitTest(bx, by)) {
            EvLButtonDown(message);
            return;
        }
    }
    if (!plot) {
        return;
    }
    // Position 0 stands for no marker, so this has to be read before the new position is stored.
    const bool wasPlaced = MarkerLines.fCursorMarkerPos != 0.0f;
    MarkerLines.fCursorMarkerPos = WindowToPlotX(*plot, x, fPlotScale);
    DrawCursorMarker(x, wasPlaced);
    MarkerLines.bCursorMarkerOn = 1;
    const unsigned flags = message.flags;
    // At most one of these flags is set below; a set flag makes ApplyDraggedLine decide the
    // placement through EvChar.
    MarkerLines.bHideMeniscus = MarkerLines.bHideLeftLimit = MarkerLines.bHideReferenceMeniscus = 0;
    // The flags are compared as a whole, so Ctrl and Shift together fall through to the fitting
    // limit.
    if (flags == (platform::ModLButton | platform::ModCtrl)) {
        MarkerLines.bHideMeniscus = 1;
        LinePicks[LineMeniscus].bPicked = true;
    } else if (flags == (platform::ModLButton | platform::ModShift)) {
        // With a meniscus value of 0 both the hide flag and the marker flag stay 0.
        MarkerLines.bHideReferenceMeniscus = Meniscus.fValue != 0.0f ? 1 : 0;
        MarkerLines.bCursorMarkerOn = MarkerLines.bHideReferenceMeniscus;
        LinePicks[LineReferenceMeniscus].bPicked = true;
    } else {
        MarkerLines.bHideLeftLimit = 1;
        LinePicks[LineLeftFitLimit].bPicked = true;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%1.4f    ", MarkerLines.fCursorMarkerPos);
    szReadoutLine1 = text;
    platform::mainWindow().clientCanvas()->textOut({10, 50}, szReadoutLine1);
    bLineDecisionPending = true;
    ShowLineDecisionButtons(x, y);
}

void TXLAWindow::EvRButtonDblClk(const platform::Message& message) {
    bSuppressDistributionPlot = 0;
    if (bAuxiliaryPlotShown) {
        RequestRedraw();
        return;
    }
    if (bRunInProgress || bFitInProgress) {
        bAbortComputation = 1;
        return;
    }
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot || bLineDragActive) {
        return;
    }
    bRubberBandInDataPlot = bRubberBandInDistPlot = false;
    if (bLineDecisionPending && bMeniscusRangeShiftOffered) {
        ApplyDraggedLine(false);
    }
    if (IsInDistributionPlot(message.pt.x, message.pt.y)) {
        return;
    }
    // From level 2 the stored ranges of level 1 return; from level 1 the plot goes to full scale
    // without reading entry 0; at level 0 there is nothing to step back to, and the level is put
    // back to 0.
    --nZoomLevel;
    if (nZoomLevel < 0) {
        nZoomLevel = 0;
        PlayOkSound();
        return;
    }
    if (nZoomLevel == 0) {
        plot->FullScale();
    } else if (bZoomWithYRange) {
        plot->SetRanges(fZoomXMin[nZoomLevel], fZoomXMax[nZoomLevel], fZoomYMin[nZoomLevel],
                        fZoomYMax[nZoomLevel]);
    } else {
        plot->SetXRangeAutoY(fZoomXMin[nZoomLevel], fZoomXMax[nZoomLevel]);
    }
    plot->Draw();
    // The pending line keeps its plot value, so its pixel position is worked out again once the
    // new range is set.
    if (bLineDecisionPending) {
        xPendingLine = ScreenXOfPlotValue(*plot, MarkerLines.fCursorMarkerPos, fPlotScale);
    }
    RequestRedraw();
}
