// What the scan-point menu does to the loaded data: removing a whole scan
// from the set (its file stays), and opening a scan's file in the text viewer
// with the offer to reload the set afterwards.
#include "app/load_commands.h"
#include "app/plot_mouse_state.h"
#include "app/txla_window.h"
#include "app/window_buttons.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "numerics/key_polling.h"
#include "platform/system.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"

namespace {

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

}  // namespace

void TXLAWindow::DeleteScan(int s) {
    RebuildFileListFromDataSet(s);
    ReloadDataSet(this);
    bDataChanged = 1;
}

void TXLAWindow::OnScanEditButton(int which) {
    if (bDlsData) {
        return;
    }
    RebuildFileListFromDataSet(0);
    if (which != 2) {
        return;
    }
    if (pNotepadButton) {
        pNotepadButton->Show(platform::mainWindow());
    }
    WaitSeconds(0.1);
    const int position = iMenuScan;
    CloseScanPointMenu();
    if (position < 1 || position > nScans || position > nListFiles) {
        return;
    }
    platform::openTextFile(ppListFiles[position]);
    bModalMessageUp = 1;
    const bool reload =
        platform::messageBox("reload scans for changes to take effect?", "",
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
    bModalMessageUp = 0;
    if (!reload) {
        return;
    }
    platform::Window& frame = platform::mainWindow();
    frame.setCursor(platform::Cursor::Wait);
    bLoadingData = 1;
    ReloadDataSet(this);
    bLoadingData = 0;
    RestoreZoomLevel();
    frame.setCursor(platform::Cursor::Arrow);
    RedrawDataPlot();
}
