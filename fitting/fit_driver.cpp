// The discrete-model fit driver and its objective.
#include "fitting/fit_driver.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "fitting/annealing_fit.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver_support.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/fitted_drift_values.h"
#include "fitting/ml_fit.h"
#include "fitting/nelder_mead.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "lamm/global_solver_arrays.h"
#include "numerics/arrays.h"
#include "numerics/key_polling.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

constexpr float kStoppedValue = 1e10f;
constexpr float kSimplexTolerance = 0.0005f;

void DrawProgress() {
    const FitControlRecord& f = FitControl;
    char text[96];
    if (f.bAlgML) {
        std::snprintf(text, sizeof text, "sim #%d, ML step #%d, step #%d   ", f.nFitSims,
                      f.nFitRounds, f.nFitSteps);
        platform::mainWindow().clientCanvas()->textOut({10, 30}, text);
        std::snprintf(text, sizeof text, "testrmsd=%f (n=%.0f,lambda=%.1e          )",
                      f.dMLTestRmsd, f.dMLPoints, f.dMLLambda);
        platform::mainWindow().clientCanvas()->textOut({10, 50}, text);
        return;
    }
    if (f.bAlgAnnealing) {
        std::snprintf(text, sizeof text, "sim #%d, SA step #%d, step#%d, T=%.3f     ", f.nFitSims,
                      f.nFitRounds, f.nFitSteps, f.fAnnealT);
    } else {
        std::snprintf(text, sizeof text, "s%d, step #%d    ", f.nFitRounds, f.nFitSteps);
    }
    platform::mainWindow().clientCanvas()->textOut({10, 30}, text);
}

// A change small enough for two runs to agree: relative to the magnitude of
// the previous value, or the value itself (times share) after a previous 0.
bool Agrees(float now, float before, float tolerance, float share = 1.0f) {
    if (before == 0) {
        return std::fabs(now) <= tolerance * share;
    }
    return std::fabs(now - before) / std::fabs(before) <= tolerance;
}

}  // namespace

bool SimplexRunsAgree(float rmsd, float previousRmsd, const std::vector<RememberedParameter>& now,
                      const std::vector<RememberedParameter>& before) {
    const float tolerance = FitControl.fRestartTolerance;
    if (!Agrees(rmsd, previousRmsd, tolerance) || now.size() != before.size()) {
        return false;
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!Agrees(now[i].value, before[i].value, tolerance, before[i].zeroToleranceShare)) {
            return false;
        }
    }
    return true;
}

float SimplexSim(float* vector, TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    FitLog(window, "\nEnter SimplexSim");
    if (f.bStopFit) {
        return kStoppedValue;
    }
    if (f.fGridMeniscus == 0) {
        MakeLammRadialGrid();
        f.fGridMeniscus = ModelParams.pValue[13];
    }
    if (f.fGridBottom == 0) {
        MakeLammRadialGrid();
        f.fGridBottom = ModelParams.pValue[14];
    }
    UnpackTrialVector(vector, PackFloatingParams(0, nullptr));
    if (Meniscus.fValue != f.fGridMeniscus || Bottom.fValue != f.fGridBottom) {
        MakeLammRadialGrid();
    }
    ++f.nFitSteps;
    ++f.nFitSims;
    DrawProgress();
    RunDiscreteSed(window);
    if (KeyPressed()) {
        bAbortComputation = 1;
    }
    if (bAbortComputation) {
        bAbortComputation = 0;
        f.bStopFit = 1;
        f.bFitStopped = 1;
    }
    const float rmsd = FitObjectiveRmsd();
    FitLog(window, " --> SimplexSim DONE");
    return rmsd;
}

bool FitDiscreteModel(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    f.bRestartLimitReached = 0;
    // The same fit from the same values spreads its simplex alike, whenever
    // it runs and whatever drew random numbers before it.
    RestartFitSpreadDeviate();
    // Nothing for an optimizer to vary: the simplex driver fits the linear
    // part alone, or leaves the model as it is.
    if (PackFloatingParams(0, nullptr) == 0) {
        return SimplexFitDiscreteModel(window);
    }
    if (f.bAlgAnnealing && f.fAnnealT > 0) {
        return SimulatedAnnealingFit(window);
    }
    // fAnnealT is 0 only while an annealing run hands over to its final fit.
    if (f.bAlgML || (f.bAlgAnnealing && f.bAnnealFinalML && f.fAnnealT == 0)) {
        return MLOptimize(window);
    }
    return SimplexFitDiscreteModel(window);
}

namespace {

// The end of a simplex fit: a stop handed on, the best vertex simulated
// again, so that the fits, the linear part and the rmsd belong to it, and
// shown.
void FinishSimplexFit(TXLAWindow* window, float* best) {
    FitControlRecord& f = FitControl;
    const FitSettledScope settled;
    if (f.bStopFit) {
        bFitStoppedByUser = 1;
        bRealtimeStop = 1;
        f.bStopFit = 0;
    }
    SimplexSim(best, window);
    if (f.bSaveTmpParams) {
        TmpSaveBestParams(window, false);
    }
    RequestFitRedraw(window);
    RedrawAfterFit(window);
}

}  // namespace

bool SimplexFitDiscreteModel(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    f.nFitRounds = 0;
    LammSolverState.bSimErrorShown = 0;
    FitRunScope scope;
    if (!CheckFitPrerequisites(window)) {
        return false;
    }
    MovePhotophysicsRateOffZero();
    RequestFitRedraw(window);
    f.bStopFit = 0;
    f.nFitSteps = f.nFitSims = 0;
    DisplayBestParams(window);
    f.fRmsdStart = f.fRmsdBest = f.fRmsd;
    const int n = PackFloatingParams(0, nullptr);
    if (n == 0) {
        // What the linear part solves (loadings, baseline, noise) is fitted
        // by one simulation.
        if (FitsLinearPart()) {
            float none[1] = {};
            FinishSimplexFit(window, none);
        }
        return true;
    }
    DiscreteSimplex simplex(n);
    RestartedSimplexRuns(window, simplex);
    FinishSimplexFit(window, simplex.rows[1]);
    return true;
}

float RestartedSimplexRuns(TXLAWindow* window, DiscreteSimplex& simplex) {
    const int n = simplex.n;
    int counter = 0;
    FitControl.bRestartLimitReached = 0;
    const auto objective = [window](float* x) { return SimplexSim(x, window); };
    const auto minimize = [&] {
        NelderMeadMinimize(window, simplex.rows, simplex.values, n, kSimplexTolerance, SimplexSim,
                           &counter);
    };
    CurrentTrialVector(simplex.rows[1]);
    InitSimplex(n, simplex.rows);
    simplex.Evaluate(objective);
    minimize();
    simplex.BestToFirstRow();
    WriteBackTrialVector(simplex.rows[1], n);
    float previousRmsd = simplex.values[1];
    std::vector<RememberedParameter> previous = RememberParameters();
    for (int runs = 1; !FitControl.bStopFit; ++runs) {
        if (runs == kMaxSimplexRuns) {
            FitControl.bRestartLimitReached = 1;
            break;
        }
        // Every run starts around the best vertex found so far, also after a
        // collapse or the evaluation limit, so that a restart never loses it.
        InitSimplex(n, simplex.rows);
        simplex.Evaluate(objective);
        minimize();
        simplex.BestToFirstRow();
        WriteBackTrialVector(simplex.rows[1], n);
        const std::vector<RememberedParameter> now = RememberParameters();
        const bool converged = SimplexRunsAgree(simplex.values[1], previousRmsd, now, previous);
        previousRmsd = simplex.values[1];
        previous = now;
        if (converged) {
            break;
        }
    }
    return simplex.values[1];
}
