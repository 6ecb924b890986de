// What the scan-point menu does to the loaded data: removing a whole scan
// from the set (its file stays), deleting one point from a scan's file, and
// opening a scan's file in the text viewer with the offer to reload the set
// afterwards.
#include "app/commands/load_commands.h"
#include "app/window/modal_message.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/scan_set_writers.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/key_polling.h"
#include "numerics/scoped_value.h"
#include "platform/system.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

namespace {

// A scan keeps at least this many points: with fewer the reload refuses the
// scan and drops the whole set.
constexpr int kFewestScanPoints = 2;

bool AskDeletionQuestion(TXLAWindow& window, const char* question) {
    const ModalMessage modal(window);
    return platform::messageBox(question, "DELETE DATA POINTS",
                                {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

// The data plot back on its zoom level after a reload (level 0 keeps the
// reload's ranges), drawn.
void RestoreZoomLevel() {
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return;
    }
    if (nZoomLevel > 0) {
        plot->SetRanges(fZoomXMin[nZoomLevel], fZoomXMax[nZoomLevel], fZoomYMin[nZoomLevel],
                        fZoomYMax[nZoomLevel]);
    }
    plot->Draw();
}

// The set read again from its files while the wait cursor is up, the data
// plot back on its zoom level, the arrow back and the plot redrawn.
void ReloadKeepingZoom(TXLAWindow& window) {
    {
        // Cleared however the reading ends: while it is set the window
        // paints nothing.
        const ScopedValue loading(bLoadingData, std::uint8_t{1});
        ReloadDataSet(&window);
    }
    RestoreZoomLevel();
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
    window.RedrawDataPlot();
}

}  // namespace

void TXLAWindow::DeleteScan(int s) {
    RebuildFileListFromDataSet(s);
    ReloadDataSet(this);
    bDataChanged = 1;
}

void TXLAWindow::DeleteScanPoint(int s, int p) {
    if (s < 1 || s > nScans || p < 1 || p > pnPoints[s]) {
        return;
    }
    if (pnPoints[s] - 1 < kFewestScanPoints) {
        platform::messageBox("a scan needs at least two points - the point is not deleted",
                             "DELETE POINT");
        return;
    }
    if (fRadialResolution > 0.00101f &&
        !AskDeletionQuestion(*this, "data are pre-averaged - continue anyway?")) {
        return;
    }
    const bool overwrite = AskDeletionQuestion(*this, "overwrite original scan?");
    platform::Window& frame = platform::mainWindow();
    frame.setCursor(platform::Cursor::Wait);
    bool saved = false;
    {
        // The scans are written and read again: as measured, never linearized.
        MeasuredVersionShown measured;
        saved = SaveModifiedScans(s, p, overwrite);
    }
    if (!saved) {
        frame.setCursor(platform::Cursor::Arrow);
        return;
    }
    ReloadKeepingZoom(*this);
}

void TXLAWindow::OnScanEditButton(int which) {
    if (bDlsData) {
        return;
    }
    RebuildFileListFromDataSet(0);
    const std::unique_ptr<CScreenButton>& pressed =
        which == 1 ? pDeletePointButton : pNotepadButton;
    if (pressed) {
        pressed->Show(platform::mainWindow());
    }
    WaitSeconds(0.1);
    const int position = iMenuScan;
    const int point = iMenuPoint;
    CloseScanPointMenu();
    if (position < 1 || position > nScans) {
        return;
    }
    if (which == 1) {
        DeleteScanPoint(piScanOrder[position], point);
        return;
    }
    if (which != 2 || position > nListFiles) {
        return;
    }
    platform::openTextFile(ppListFiles[position]);
    if (!AskDeletionQuestion(*this, "reload scans for changes to take effect?")) {
        return;
    }
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    ReloadKeepingZoom(*this);
}
