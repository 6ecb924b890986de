// "Show Last Fit Info Again" (517): the fit information of the last fit
// written above the plots again.
#include "app/window/txla_window.h"
#include "fitting/fit_info_text.h"

void TXLAWindow::CmShowLastFitInfo() {
    DisplayBestParams(this);
}
