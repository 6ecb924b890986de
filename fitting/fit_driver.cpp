// The discrete-model fit driver and its objective.
#include "fitting/fit_driver.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/load_hooks.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_info_text.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/nelder_mead.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "fitting/tmp_params_file.h"
#include "fitting/trial_vector.h"
#include "lamm/global_solver_arrays.h"
#include "numerics/arrays.h"
#include "numerics/key_polling.h"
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

void Log(TXLAWindow* window, const char* text) {
    CallHook(FitWindowHooks.writeDebugLog, window, std::string(text));
}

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

// The simplex and its values, freed on every return.
struct Simplex {
    explicit Simplex(int n) : n(n), rows(matrix(1, n + 1, 1, n)), values(vector(1, n + 1)) {}
    ~Simplex() {
        free_matrix(rows, 1, n + 1, 1, n);
        free_vector(values, 1, n + 1);
    }
    Simplex(const Simplex&) = delete;
    Simplex& operator=(const Simplex&) = delete;

    void Evaluate(TXLAWindow* window) {
        for (int i = 1; i <= n + 1; ++i) {
            values[i] = SimplexSim(rows[i], window);
        }
    }
    void Minimize(TXLAWindow* window, int* counter) {
        NelderMeadMinimize(window, rows, values, n, kSimplexTolerance, SimplexSim, counter);
    }
    // Row and value of the best vertex moved to row 1.
    void BestToFirstRow() {
        const int best = BestVertex(values, n);
        std::swap(values[1], values[best]);
        for (int j = 1; j <= n; ++j) {
            std::swap(rows[1][j], rows[best][j]);
        }
    }

    int n;
    float** rows;
    float* values;
};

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

namespace {

// Restores the window's run state when the driver returns.
class FitRunScope {
  public:
    FitRunScope() : interactive_(bInteractiveRun) {
        FitControl.bFitRunning = 1;
        bInteractiveRun = 0;
    }
    ~FitRunScope() {
        FitControl.bFitRunning = 0;
        bInteractiveRun = interactive_;
    }
    FitRunScope(const FitRunScope&) = delete;
    FitRunScope& operator=(const FitRunScope&) = delete;

  private:
    std::uint8_t interactive_;
};

void RequestRedraw(TXLAWindow* window) {
    CallHook(SimulationHooks.requestRedraw, window);
}

}  // namespace

float SimplexSim(float* vector, TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    Log(window, "\nEnter SimplexSim");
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
    }
    const float rmsd = CalculateRmsd();
    Log(window, " --> SimplexSim DONE");
    return rmsd;
}

bool FitDiscreteModel(TXLAWindow* window) {
    // The one place where the optimizer is chosen (FitControl.bAlgAnnealing
    // with fAnnealT > 0: annealing; bAlgML, or an annealing run ending with
    // Marquardt-Levenberg: Marquardt-Levenberg). Neither is in this build:
    // every choice falls through to the simplex.
    return SimplexFitDiscreteModel(window);
}

bool SimplexFitDiscreteModel(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    f.nFitRounds = 0;
    LammSolverState.bSimErrorShown = 0;
    FitRunScope scope;
    if (!CheckFitPrerequisites(window)) {
        return false;
    }
    RequestRedraw(window);
    f.bStopFit = 0;
    f.nFitSteps = f.nFitSims = 0;
    int counter = 0;
    DisplayBestParams(window);
    f.fRmsdStart = f.fRmsdBest = f.fRmsd;
    const int n = PackFloatingParams(0, nullptr);
    if (n == 0) {
        return true;
    }
    Simplex simplex(n);
    CurrentTrialVector(simplex.rows[1]);
    InitSimplex(n, simplex.rows);
    simplex.Evaluate(window);
    simplex.Minimize(window, &counter);
    simplex.BestToFirstRow();
    WriteBackTrialVector(simplex.rows[1], n);
    float previousRmsd = simplex.values[1];
    std::vector<RememberedParameter> previous = RememberParameters();
    while (!f.bStopFit) {
        // Every run starts around the best vertex found so far, also after a
        // collapse or the evaluation limit, so that a restart never loses it.
        InitSimplex(n, simplex.rows);
        simplex.Evaluate(window);
        simplex.Minimize(window, &counter);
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
    f.bFitRunning = 0;
    if (f.bStopFit) {
        bFitStoppedByUser = 1;
        bRealtimeStop = 1;
        f.bStopFit = 0;
    }
    SimplexSim(simplex.rows[1], window);
    if (f.bSaveTmpParams) {
        TmpSaveBestParams(window, false);
    }
    RequestRedraw(window);
    RedrawAfterFit(window);
    return true;
}
