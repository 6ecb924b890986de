// "Show Last Fit Info Again" (517): the fit information of the last fit
// written above the plots again.
#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "fitting/fit_info_text.h"

void TXLAWindow::CmShowLastFitInfo() {
    if (nScans < 1) {
        SayCannotAct("Show Last Fit Info Again", "no data are loaded: there is no fit to show");
        return;
    }
    DisplayBestParams(this);
}
