// The refit at held parameters, on the simplex runs of the fit driver.
#include "fitting/fixed_params_fit.h"

#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_driver_support.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/rmsd.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {
// An rmsd is never negative, so callers can tell a stop from a result.
constexpr float kStopped = -1.0f;
}  // namespace

float FitAtFixedParams(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    // A pending stop returns before the counters or the model are touched, and the flag stays set.
    if (f.bStopFit) {
        return kStopped;
    }
    f.nFitRounds = 0;
    FitRunScope scope;
    if (!CheckFitPrerequisites(window)) {
        return 0;
    }
    f.bStopFit = 0;
    f.nFitSteps = 0;
    DisplayBestParams(window);
    const int n = PackFloatingParams(0, nullptr);
    if (n == 0) {
        RunDiscreteSed(window);
        // The abort flag is cleared here and turned into a stop request, so a further call returns
        // at once on entry instead of simulating the next trial.
        if (bAbortComputation) {
            bAbortComputation = 0;
            f.bStopFit = 1;
            return kStopped;
        }
        return CalculateRmsd();
    }
    DiscreteSimplex simplex(n);
    const float rmsd = RestartedSimplexRuns(window, simplex);
    if (f.bStopFit) {
        return kStopped;
    }
    // The last trial of a simplex run need not be its best, so the best row is simulated once more
    // before the parameters are saved.
    SimplexSim(simplex.rows[1], window);
    if (f.bSaveTmpParams) {
        TmpSaveBestParams(window, true);
    }
    return rmsd;
}
