// "FloTools" (915, Alt+F): every fluorescence signal option and the
// nonlinear detection in one dialog.
#include "app/dialogs/flo_tools_dialog.h"
#include "app/dialogs/fluorescence_data_question.h"
#include "app/window/txla_window.h"

void TXLAWindow::CmFloTools() {
    if (!ProceedWithTheData("FloTools")) {
        return;
    }
    FillFloToolBoxTransfer(FloToolBoxTransfer);
    const platform::DialogTemplate dialog = FloToolBoxTemplate();
    const auto canClose = [&dialog](const platform::Transfer& record) {
        return FloToolBoxCanClose(dialog, record);
    };
    if (platform::runDialog(dialog, FloToolBoxTransfer, canClose) != platform::IdOk) {
        return;
    }
    ApplyFloToolBoxTransfer(FloToolBoxTransfer);
}
