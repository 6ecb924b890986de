// "Show Last Fit Info Again" (517): the fit information of the last fit
// written above the plots again. The command table holds the command back,
// with one line, until scans are loaded and a model has been run or fitted.
#include "app/window/txla_window.h"
#include "fitting/fit_info_text.h"

void TXLAWindow::CmShowLastFitInfo() {
    DisplayBestParams(this);
}
