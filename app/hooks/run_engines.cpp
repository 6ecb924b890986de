// The dispatch of Run and Fit to the engine the model flags select.
#include "app/hooks/run_engines.h"

#include "distributions/conti_fit.h"
#include "distributions/conti_run.h"
#include "distributions/gs_extrapolation.h"
#include "distributions/time_resolved_dls.h"
#include "distributions/van_holde_weischet.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_info_text.h"
#include "fitting/sed_eq_model.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"

RunEngineTable RunEngines;

const RunEngineTable::Engine& SelectedRunEngine() {
    if (bEqTestMode) {
        return RunEngines.runEqTest;
    }
    if (bModelContinuous && !bModelVanHoldeWeischet) {
        return bModelDlsRhTime ? RunEngines.runTimeResolvedDls : RunEngines.runContiSed;
    }
    if (bModelSedEq[0] || bModelSedEq[1]) {
        return RunEngines.runSedEqSingle;
    }
    if (bModelVanHoldeWeischet) {
        return bLsgAreaExtrapolation ? RunEngines.runGsExtrapolation
                                     : RunEngines.runVanHoldeWeischet;
    }
    return RunEngines.runDiscreteSed;
}

const RunEngineTable::Engine& SelectedFitEngine() {
    if (bEqTestMode) {
        return RunEngines.runEqTest;
    }
    if (bModelContinuous) {
        return RunEngines.fitContiModel;
    }
    if (bModelSedEq[0] || bModelSedEq[1]) {
        return RunEngines.fitSedEqSingle;
    }
    return RunEngines.fitDiscreteModel;
}

void InstallRunEngines() {
    RunEngines.runDiscreteSed = [](TXLAWindow* window) { RunDiscreteSed(window); };
    RunEngines.runContiSed = [](TXLAWindow* window) { RunContiSed(window); };
    RunEngines.runTimeResolvedDls = [](TXLAWindow* window) { RunTimeResolvedDLS(window); };
    RunEngines.runVanHoldeWeischet = [](TXLAWindow* window) { RunVanHoldeWeischet(window); };
    RunEngines.runGsExtrapolation = [](TXLAWindow* window) { RunGsExtrapolation(window); };
    RunEngines.fitDiscreteModel = [](TXLAWindow* window) { FitDiscreteModel(window); };
    // A continuous model that cannot be fitted (nonlinear detection without
    // its transform) says so, as a model without a fit.
    RunEngines.fitContiModel = [](TXLAWindow* window) {
        if (ContiModelFitsYet()) {
            FitContiModel(window);
            return;
        }
        PlayInfoSound();
        platform::messageBox("This model cannot be fitted yet.", "FIT",
                             {.icon = platform::Icon::Exclamation});
    };
    RunEngines.runSedEqSingle = [](TXLAWindow* window) { RunSedEqSingle(window); };
    RunEngines.fitSedEqSingle = [](TXLAWindow* window) { FitSedEqSingle(window); };
    RunEngines.displayBestParams = [](TXLAWindow* window) { DisplayBestParams(window); };
}
