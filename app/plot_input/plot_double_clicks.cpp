// Double clicks on the main window: the left one starts a keyboard placement
// of a marker line at the clicked radius (Ctrl: meniscus or bottom, Shift:
// reference meniscus, plain: a fitting limit), finished by Enter, Tab or Esc;
// the right one steps the data plot's zoom back, or over the distribution
// plot shows its whole range, or with Ctrl writes the molar mass the model
// gives the s at the pointer.
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/plot_input/distribution_mass_readout.h"
#include "app/window/integrate_button.h"
#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/plot_mouse_steps.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "numerics/hydrodynamics.h"
#include "numerics/sound_cues.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"

void TXLAWindow::EvLButtonDblClk(const platform::Message& message) {
    bSuppressDistributionPlot = 0;
    if (!PlotMouseHandlerProceeds(*this, true)) {
        return;
    }
    if (bLineDragActive) {
        return;
    }
    const int x = message.pt.x;
    const int y = message.pt.y;
    DropMeniscusRangeOffer(*this);
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (bLineDecisionPending) {
        if (plot) {
            DrawCursorMarker(x, true);
            xPendingLine = x;
            MarkerLines.fCursorMarkerPos = WindowToPlotX(*plot, x, fPlotScale);
        }
        return;
    }
    const ButtonPosition at = ButtonPositionOf(x, y);
    for (const auto* button : {&pRemoveNoiseButton, &pRestoreNoiseButton, &pIntegrateButton}) {
        if (*button && (*button)->HitTest(at.x, at.y)) {
            // The press below tests the button again; a toggle button's test
            // switches it, so this one is undone first.
            if ((*button)->iType == CScreenButton::ToggleButton) {
                (*button)->Toggle();
            }
            EvLButtonDown(message);
            return;
        }
    }
    if (!plot) {
        return;
    }
    const bool wasPlaced = MarkerLines.fCursorMarkerPos != 0.0f;
    MarkerLines.fCursorMarkerPos = WindowToPlotX(*plot, x, fPlotScale);
    DrawCursorMarker(x, wasPlaced);
    MarkerLines.bCursorMarkerOn = 1;
    const unsigned flags = message.flags;
    MarkerLines.bHideMeniscus = MarkerLines.bHideLeftLimit = MarkerLines.bHideReferenceMeniscus = 0;
    if (flags == (platform::ModLButton | platform::ModCtrl)) {
        MarkerLines.bHideMeniscus = 1;
        LinePicks[LineMeniscus].bPicked = true;
    } else if (flags == (platform::ModLButton | platform::ModShift)) {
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
    if (!PlotMouseHandlerProceeds(*this, true)) {
        return;
    }
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot || bLineDragActive) {
        return;
    }
    bRubberBandInDataPlot = bRubberBandInDistPlot = false;
    DropMeniscusRangeOffer(*this);
    if (IsInDistributionPlot(message.pt.x, message.pt.y)) {
        if (message.flags == (platform::ModRButton | platform::ModCtrl) && ModelAssignsMassToS()) {
            const float s = WindowToPlotX(*pContiDistPlot, message.pt.x, fPlotScale);
            platform::mainWindow().clientCanvas()->textOut(
                message.pt, MassReadoutText(ModelMassOfS(s), SphereMassOfS(s, 1.0f)));
            return;
        }
        CmFullscaleDistributionPlot();
        RequestRedraw();
        return;
    }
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
    FollowPendingLine(*this);
    RequestRedraw();
}
