// "FloTools" (915, Alt+F): every fluorescence signal option and the
// nonlinear detection in one dialog.
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/flo_tools_dialog.h"
#include "app/dialogs/fluorescence_data_question.h"
#include "app/window/txla_window.h"

void TXLAWindow::CmFloTools() {
    if (!ProceedWithTheData("FloTools")) {
        return;
    }
    FillFloToolBoxTransfer(FloToolBoxTransfer);
    if (RunCheckedDialog(FloToolBoxTemplate(), FloToolBoxTransfer) != platform::IdOk) {
        return;
    }
    ApplyFloToolBoxTransfer(FloToolBoxTransfer);
}
