// The continuous distributions of electrophoresis in a linear column: c(v)
// with a constant D (513), which needs data of the electrophoresis scan
// format, and ls-g*(v) (501), whose fronts drift from the meniscus without
// diffusion. Both enter and leave through the switch rule with their own
// rows (their range of drift velocities, c(v)'s D in slot 3).
#include "app/commands/conti_model_switch.h"
#include "app/commands/model_selection.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "platform/ui.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The grid of the column's drift-diffusion kernels.
constexpr int kCvGridPoints = 200;

void ClearDistributionOfContinuousModel() {
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
}

}  // namespace

void TXLAWindow::CmModelElectrophoresisCv() {
    ClearDistributionOfContinuousModel();
    if (bModelContiV) {
        return;
    }
    const ContiModelValues left = LeaveContiModel();
    if (!ContinuousBaseStep()) {
        return;
    }
    bModelContiV = bModelCMInvariantD = bModelElectrophoresis = 1;
    bClaverie = 1;
    bAutoFEAlgorithm = 0;
    bMovingHat = 0;
    CheckItem(235, false);
    CheckItem(275, false);
    CheckItem(513, true);
    // Slots 11 and 12 hold the frictional ratio and the buffer viscosity:
    // only slot 10, which holds nothing of this model, is cleared.
    ModelParams.pValue[10] = 0;
    SetLsgGrid();
    EnterContiModel(left);
    LammSolverState.nGridPoints = kCvGridPoints;
}

void TXLAWindow::CmModelElectrophoresisLsg() {
    if (RefusedForDlsData()) {
        return;
    }
    ClearDistributionOfContinuousModel();
    if (bModelElectroLsgV) {
        return;
    }
    ResetModelFlags();
    if (!SelectLsgStar("Electrophoresis: ls-g*(v)", &bModelElectroLsgV)) {
        return;
    }
    CheckItem(288, false);
    CheckItem(501, true);
    bModelDiscreteSpecies = 0;
    bModelElectroLsgV = 1;
    bAutoFEAlgorithm = bMovingHat = bClaverie = 0;
    FixLsgVariantParams();
    ReallocateLammArrays();
}
