// The main window's side of the M* display (see app/window/mstar_window.h).
#include "app/window/mstar_window.h"

#include <string>

#include "app/commands/mstar_cofm_smoothing.h"
#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/menu_changes.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/cofm_statistics.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_state.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/serial_fit.h"

// Ties the M* display to the main window. InstallEquilibriumHooks fills the hook tables once, so
// that a load command or a model reset ends in LeaveMstarDisplay. EnterMstarDisplay starts the
// transformation and then adds the copy items to the menu, and LeaveMstarDisplay undoes both.
// PaintMstarDisplay draws the plots held in shared pointers and passes over those that are empty.
ModelResetHookTable ModelResetHooks;

namespace {

// Draws and plays one plot of the display.
void PlayMstarPlot(platform::Canvas& dc, CWINPlot* plot) {
    if (plot) {
        plot->Draw();
        PlayPlotPicture(dc, plot->hMetafile);
    }
}

// The meniscus (its hidden flag is not consulted here), bottom and
// fitting-limit lines across the signal plot's band, each when set.
void DrawMstarMarkers(platform::Canvas& dc, const CWINPlot& plot, platform::Size client) {
    // A value of 0 means that the line is not set. The x position is scaled with the client width
    // in pixels, so the plot's own scale and the window size have to belong to the same paint.
    const auto line = [&](float value, platform::Rgb color) {
        if (value != 0.0f) {
            DrawVerticalMarker(dc, ScreenXOfPlotValue(plot, value, client.cx), color,
                               static_cast<float>(client.cy));
        }
    };
    if (!MarkerLines.bHideLeftLimit) {
        line(FitLeftLim, MarkerLines.crFitLimit);
    }
    if (!MarkerLines.bHideRightLimit) {
        line(FitRightLim, MarkerLines.crFitLimit);
    }
    line(Meniscus.fValue, MarkerLines.crMeniscus);
    if (!MarkerLines.bHideBottom) {
        line(Bottom.fValue, MarkerLines.crBottom);
    }
}

}  // namespace

void EnterMstarDisplay(TXLAWindow& window) {
    // The hook keeps a reference to the window, so the window must outlive it or a later entry
    // must replace it.
    MstarHooks.runCofMSmoothing = [&window] { RunCofMSmoothing(window); };
    StartMstarTransformation();
    // The transformation may leave the display not shown, and then the menu stays as it is. The
    // flag keeps a second entry from inserting the items twice.
    if (MstarDisplayShown() && !bEqCopyItemsInserted) {
        InsertEqCopyMenuItems(platform::mainWindow());
    }
    window.RequestRedraw();
}

void LeaveMstarDisplay() {
    // Both end hooks call this whether or not the display is up, so a call without it must change
    // nothing.
    if (!MstarDisplayShown()) {
        return;
    }
    if (MstarRangePickPending()) {
        CancelMstarRangePick();
    }
    EndMstarTransformation();
    // A line decision of the display does not outlive it.
    EndLineDecision();
    RemoveEqCopyMenuItems(platform::mainWindow());
}

void PaintMstarDisplay(platform::Canvas& dc, platform::Size client) {
    CWINPlot* signal = CurrentPlots.pDataPlot.get();
    PlayMstarPlot(dc, signal);
    // The markers take their x from the signal plot's scale, so without that plot none can be
    // placed.
    if (signal) {
        DrawMstarMarkers(dc, *signal, client);
    }
    PlayMstarPlot(dc, pMstarPlot.get());
    PlayMstarPlot(dc, pLncPlot.get());
    PlayMstarPlot(dc, pMwappPlot.get());
    for (const auto& button : MstarButtons) {
        if (button) {
            PlayPlotPicture(dc, button->hMetafile);
        }
    }
    ShowMstarCofMStatistics(dc);
}

void InstallEquilibriumHooks() {
    MstarHooks.requestRedraw = [] {
        if (!bBatchMode) {
            platform::mainWindow().invalidate(true);
        }
    };
    LoadCommandHooks.endMstarDisplay = [] { LeaveMstarDisplay(); };
    ModelResetHooks.endEquilibriumDisplay = [] { LeaveMstarDisplay(); };
}
