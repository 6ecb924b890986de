// The continuous distributions of a zone-loaded sample: c(s) (511) and
// ls-g*(s) (510). The sample starts as a lamella on the solvent at the
// meniscus; the lamella width is fitted with the distribution.
#include "app/commands/conti_model_switch.h"
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "lamm/global_solver_arrays.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The lamella width into slot 23, fitted.
void FitLamellaWidth() {
    ModelParams.pValue[kLamellaSlot] = LamellaWidth.fValue;
    LamellaWidth.bFloated = 1;
    ModelParams.pFloated[kLamellaSlot] = 1;
}

// The zone models' own confidence level; the next model gets back the one
// they found.
void SetConfidenceLevel(float level) {
    ParkConfidenceLevelForTheNextModel();
    ModelParams.pValue[2] = fContiConfidenceLevel = fConfidenceLevel = level;
}

}  // namespace

void TXLAWindow::CmModelZoneContiS() {
    // Light-scattering data are refused before the help mode is honoured.
    if (RefusedForDlsData()) {
        return;
    }
    if (bHelpMode) {
        ShowHelpPrompt();
        bHelpMode = 0;
        return;
    }
    if (bModelZoneContiS && bModelContinuous && bModelContinuousInS) {
        return;
    }
    ResetModelFlags();
    const ContiModelValues left = LeaveContiModel();
    bModelContinuousInS = bModelZoneContiS = bModelZone = 1;
    if (!ContinuousBaseStep()) {
        return;
    }
    bModelContinuousInS = bModelZoneContiS = bModelZone = 1;
    CheckItem(235, false);
    CheckItem(275, false);
    CheckItem(511, true);
    EnterContiModel(left);
    FitLamellaWidth();
    bConstantInitialDist = 1;
    bExpInitialDist = 0;
    if (!bRegTikhonov && !bRegShowBoth) {
        SwitchToTikhonovWithNote("Analytical Zone Centrifugation c(s)");
    }
    SetConfidenceLevel(0.99f);
    KeepModelSlots();
    bAutoFEAlgorithm = 0;
    bClaverie = 0;
    bMovingHat = 1;
    ResizeLammGrid(LammSolverState.nGridPoints);
}

void TXLAWindow::CmModelZoneLsgStar() {
    if (RefusedForDlsData() || bModelZoneLsgStar) {
        return;
    }
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    ResetModelFlags();
    if (!SelectLsgStar("Analytical Zone Centrifugation ls-g*(s)", &bModelZoneLsgStar)) {
        return;
    }
    CheckItem(288, false);
    CheckItem(510, true);
    // Fixed before the zone is set: the slots read back would otherwise
    // overwrite the lamella width with slot 23 of the model before.
    FixLsgVariantParams();
    bModelZone = bModelZoneLsgStar = 1;
    bModelDiscreteSpecies = 0;
    bAutoFEAlgorithm = bMovingHat = bClaverie = 0;
    SetConfidenceLevel(0.95f);
    FitLamellaWidth();
    // Bands that do not diffuse: no frictional ratio enters.
    ModelParams.pValue[11] = fContiFf0 = 1.0f;
    KeepModelSlots();
    ReallocateLammArrays();
}
