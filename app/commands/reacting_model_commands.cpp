// The model commands of the reacting system A + B = AB: the sedimentation
// velocity model (267), on the moving hat from a constant loading with M and
// s, and the sedimentation equilibrium model from s and D (523), which
// floats both kinds of systematic noise. Both fill their slots from the
// stored reacting set and show the complex of the loading mixture.
#include "app/commands/model_selection.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"

namespace {

// The stored set into the slots with its own float flags: A's loading
// signal (9), M (1) and s (5), B's (10, 2, 6), AB's s (7), log10 K (8), the
// extinction coefficients of A (4) and B (12), and AB's M = MA + MB (3).
// Applying the slots then gives the complex of the loading mixture (11).
void ReactingSetToSlots() {
    const ReactingSystemParamsRecord& p = ReactingSystemParams;
    float* value = ModelParams.pValue;
    std::int32_t* floated = ModelParams.pFloated;
    value[9] = p.fLoadSignalA;
    floated[9] = p.iLoadSignalAFloated;
    value[10] = p.fLoadSignalB;
    floated[10] = p.iLoadSignalBFloated;
    value[1] = p.fMassOrDiffA;
    floated[1] = p.iMassOrDiffAFloated;
    value[2] = p.fMassOrDiffB;
    floated[2] = p.iMassOrDiffBFloated;
    value[3] = p.fMassOrDiffA + p.fMassOrDiffB;
    value[5] = p.fSedA;
    floated[5] = p.iSedAFloated;
    value[6] = p.fSedB;
    floated[6] = p.iSedBFloated;
    value[7] = p.fSedAB;
    floated[7] = p.iSedABFloated;
    value[8] = p.fLogEqConstant;
    floated[8] = p.iLogEqConstantFloated;
    value[4] = p.fExtinctionA;
    value[12] = p.fExtinctionB;
}

}  // namespace

void TXLAWindow::CmModelHeteroAssociation() {
    if (RefusedForDlsData()) {
        return;
    }
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    if (bModelHeteroAB) {
        return;
    }
    ResetModelFlags();
    if (!FitControl.bParamsAsM) {
        CmFitMandS();
    }
    bConstantInitialDist = 1;
    bExpInitialDist = 0;
    bMovingHat = 1;
    platform::mainWindow().checkItem(267, true);
    FixAllParams();
    bModelHeteroAB = 1;
    bLinearBaseline = 0;
    bLinearAmplitudes = 0;
    ReactingSetToSlots();
    ApplyModelParams();
    ReallocateLammArrays();
}

void TXLAWindow::CmModelSedEqFromSandD() {
    if (bModelSedEq[1]) {
        return;
    }
    if (!bEquilibriumData) {
        platform::messageBox("please load equilibrium data", "Equilibrium Analysis");
    }
    ResetModelFlags();
    bModelSedEq[1] = 1;
    platform::mainWindow().checkItem(523, true);
    // The model eliminates both kinds of systematic noise.
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    ReactingSetToSlots();
    for (const int slot : {5, 6, 7}) {
        ModelParams.pValue[slot] = 1.0f;
        ModelParams.pFloated[slot] = 0;
    }
    ApplyModelParams();
}
