// The light-scattering tools of the Options menu: saving the mean of the
// loaded measurements and switching them between g(1) and g(2)-1.
#include <string>

#include "app/commands/cannot_act.h"
#include "app/commands/dls_field_acf_question.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "plot/main_plots.h"

void TXLAWindow::CmSaveMeanDlsData() {
    std::string path = szDataFolder + "mean.dlsdat";
    if (!SaveFileDialog(path, "select filename for new average DLS data set", "dlsdat")) {
        return;
    }
    SaveMeanDlsData(path);
}

void TXLAWindow::CmToggleG1G2() {
    if (!ToggleDlsCorrelationForm()) {
        SayCannotAct("toggle intensity <-> field autocorrelation", kNoDlsData);
        return;
    }
    ShowDlsCorrelationForm(*this);
}
