// The light-scattering distributions of the Model menu: intensity
// distributions of Stokes radii, I(Rh) (503), and of diffusion coefficients,
// I(D) (502), and the time course of I(Rh) (522). Each selects its model through the continuous
// base step and sets its range and confidence level; Run then computes the distribution from the
// correlation functions.
#include "app/commands/conti_model_switch.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "fitting/model_params_transfer.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

constexpr float kDlsConfidenceLevel = 0.55f;

}  // namespace

void TXLAWindow::SelectDlsDistribution(std::uint8_t* flag, int item) {
    const ContiModelValues left = LeaveContiModel();
    // The base step takes light-scattering data only for these models.
    *flag = 1;
    if (!ContinuousBaseStep()) {
        return;
    }
    platform::Window& main = platform::mainWindow();
    main.checkItem(235, false);
    *flag = 1;
    EnterContiModel(left);
    ParkConfidenceLevelForTheNextModel();
    ModelParams.pValue[2] = kDlsConfidenceLevel;
    fConfidenceLevel = kDlsConfidenceLevel;
    KeepModelSlots();
    for (int id : {890, 198, 536, 522, 503, 502}) {
        main.checkItem(id, false);
    }
    main.checkItem(item, true);
}

void TXLAWindow::CmModelDlsRh() {
    SelectDlsDistribution(&bModelDlsRh, 503);
}

// The window goes into slot 11, where the Parameters dialog shows it.
void TXLAWindow::CmModelDlsRhTimeCourse() {
    SelectDlsDistribution(&bModelDlsRhTime, 522);
    if (bModelDlsRhTime) {
        ModelParams.pValue[11] = fDlsTimeWindow;
        KeepModelSlots();
    }
}

void TXLAWindow::CmModelDlsD() {
    SelectDlsDistribution(&bModelDlsD, 502);
}
