// The model commands of the reacting system A + B = AB: the sedimentation
// velocity model (267), on the moving hat from a constant loading with M and
// s, and the sedimentation equilibrium model from s and D (523), which
// floats both kinds of systematic noise. Both fill their slots from the
// stored reacting set and show the complex of the loading mixture.
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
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
        ParkParametrizationForTheNextModel();
        CmFitMandS();
    }
    bConstantInitialDist = 1;
    bExpInitialDist = 0;
    bMovingHat = 1;
    platform::mainWindow().checkItem(267, true);
    FixAllParams();
    bModelHeteroAB = 1;
    // The reacting system fits no linear part; the user's choice comes back
    // with the next model.
    VELMOR_PARK_FOR_THE_NEXT_MODEL(bLinearBaseline);
    bLinearBaseline = 0;
    LeaveTheLoadingsToTheModel();
    ReactingRecordToSlots();
    ApplyModelParams();
    ReallocateLammArrays();
}

void TXLAWindow::CmModelSedEqFromSandD() {
    if (bModelSedEq[1]) {
        return;
    }
    RemindOfEquilibriumData();
    ResetModelFlags();
    bModelSedEq[1] = 1;
    platform::mainWindow().checkItem(523, true);
    // The model eliminates both kinds of systematic noise; the user's choice
    // comes back with the next model.
    ParkNoiseFitsForTheNextModel();
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    ReactingRecordToSlots();
    for (const int slot : {5, 6, 7}) {
        ModelParams.pValue[slot] = 1.0f;
        ModelParams.pFloated[slot] = 0;
    }
    ApplyModelParams();
}
