// The dispatch of Run and Fit to the engine the model flags select.
#include "app/hooks/run_engines.h"

#include "data/data_set.h"
#include "distributions/conti_fit.h"
#include "distributions/conti_run.h"
#include "distributions/gs_extrapolation.h"
#include "distributions/time_resolved_dls.h"
#include "distributions/van_holde_weischet.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_info_text.h"
#include "fitting/sed_eq_model.h"
#include "fitting/trial_vector.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"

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
    // With loaded data, no parameter floated and no linear part (loadings,
    // baseline, noise) to solve there is nothing to fit: the fit says so
    // instead of showing the parameters as they were.
    RunEngines.fitDiscreteModel = [](TXLAWindow* window) {
        if (nScans >= 1 && PackFloatingParams(0, nullptr) == 0 && !FitsLinearPart()) {
            PlayInfoSound();
            platform::messageBox(
                "no parameter is floated: check the parameters to fit in Parameters", "FIT",
                {.icon = platform::Icon::Information});
            bFitRefused = 1;
            return;
        }
        FitDiscreteModel(window);
    };
    // A continuous model that cannot be fitted (nonlinear detection without
    // its transform) says so, as a model without a fit.
    RunEngines.fitContiModel = [](TXLAWindow* window) {
        if (ContiModelFitsYet()) {
            // A fit refused at its start (its box said why) is no result.
            if (!FitContiModel(window)) {
                bFitRefused = 1;
            }
            return;
        }
        PlayInfoSound();
        platform::messageBox("This model cannot be fitted yet.", "FIT",
                             {.icon = platform::Icon::Exclamation});
        bFitRefused = 1;
    };
    RunEngines.runSedEqSingle = [](TXLAWindow* window) { RunSedEqSingle(window); };
    RunEngines.fitSedEqSingle = [](TXLAWindow* window) { FitSedEqSingle(window); };
    RunEngines.displayBestParams = [](TXLAWindow* window) { DisplayBestParams(window); };
}
