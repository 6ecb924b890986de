// The main window's side of the M* display (see app/window/mstar_window.h).
#include "app/window/mstar_window.h"

#include <string>

#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/menu_changes.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_state.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/serial_fit.h"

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

constexpr int kRow = 22;

int LogicalX(double layoutX) {
    return static_cast<int>(layoutX * PlotAspectFactor);
}

// The result texts of every scan where the display's buttons will stand
// (logical coordinates, one row of kRow per scan): Mwavg right-aligned under
// the M* plot's top, the straight line's mass low in the ln c plot, the
// baselines right-aligned above the signal plot, A0 (Ja) inside it.
void DrawResultTexts(platform::Canvas& dc) {
    const auto x = LogicalX;
    dc.setFont(PlotFonts[0]);
    dc.setTextColor(platform::rgb(0, 0, 0));
    dc.setTransparentBackground(true);
    for (int i = 1; i <= nScans; ++i) {
        const MstarResultTexts texts = FormatMstarResults(i);
        dc.setTextAlign(platform::AlignRight | platform::AlignTop);
        dc.textOut({x(450) - 30, 525 + (i + 1) * kRow}, texts.mwavg);
        dc.textOut(BaselineLabelPoint(i), texts.baseline);
        dc.setTextAlign(platform::AlignLeft | platform::AlignTop);
        if (!texts.line.empty()) {
            dc.textOut({x(550) + 250, 450 - (11 - i) * kRow}, texts.line);
        }
        dc.textOut({x(75) + 35, 50 + static_cast<int>((i - 0.5) * kRow)}, texts.a0);
    }
}

}  // namespace

platform::Point BaselineLabelPoint(int i) {
    constexpr int kColumn = 170;
    constexpr int kColumnsLeftwards = 3;
    const int row = (i - 1) % 2;
    const int column = (i - 1) / 2;
    const int shift =
        column < kColumnsLeftwards ? -column * kColumn : (column - kColumnsLeftwards + 1) * kColumn;
    return {LogicalX(450) - 10 + shift, 49 - (2 - row) * kRow};
}

void EnterMstarDisplay(TXLAWindow& window) {
    StartMstarTransformation();
    if (MstarDisplayShown() && !bEqCopyItemsInserted) {
        InsertEqCopyMenuItems(platform::mainWindow());
    }
    window.RequestRedraw();
}

void LeaveMstarDisplay() {
    if (!MstarDisplayShown()) {
        return;
    }
    EndMstarTransformation();
    // A line decision of the display does not outlive it.
    EndLineDecision();
    RemoveEqCopyMenuItems(platform::mainWindow());
}

void PaintMstarDisplay(platform::Canvas& dc, platform::Size client) {
    CWINPlot* signal = CurrentPlots.pDataPlot.get();
    PlayMstarPlot(dc, signal);
    if (signal) {
        DrawMstarMarkers(dc, *signal, client);
    }
    PlayMstarPlot(dc, pMstarPlot.get());
    PlayMstarPlot(dc, pLncPlot.get());
    PlayMstarPlot(dc, pMwappPlot.get());
    DrawResultTexts(dc);
}

void InstallEquilibriumHooks() {
    MstarHooks.requestRedraw = [] {
        if (!bBatchMode) {
            platform::mainWindow().invalidate(true);
        }
    };
    LoadCommandHooks.eqDisplayShown = [] { return MstarDisplayShown(); };
    ModelResetHooks.endEquilibriumDisplay = [] { LeaveMstarDisplay(); };
}
