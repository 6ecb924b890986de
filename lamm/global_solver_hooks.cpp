// The step hook of the global solvers and the completion of an early end.
#include "lamm/global_solver_hooks.h"

#include <algorithm>

#include "lamm/solver_context.h"
#include "state/lamm_solver_state.h"
#include "state/run_state.h"

GlobalSolverHooksRecord GlobalSolverHooks;

void ShowStepProgress(double ri) {
    const GlobalSolverHooksRecord& hooks = SolverHooks();
    if (hooks.showProgress) {
        hooks.showProgress(ri);
    }
}

void HandLastProfileToRemainingScans() {
    LammSolverStateRecord& state = SolverState();
    const GlobalSolverHooksRecord& hooks = SolverHooks();
    if (state.bSolverFailed || state.bDiscretizationError || bAbortComputation ||
        !hooks.showProgress) {
        return;
    }
    // The hook ends the solution after the last scan (or at the end of the
    // run-on to equilibrium); every call moves time on to what the hook waits
    // for next (a scan, or a segment of a scan's sweep). The bound only
    // guards against a hook that never ends the solution.
    constexpr long bound = 10000000L;
    state.bContinue = 1;
    for (long calls = 0; state.bContinue && calls < bound; ++calls) {
        const double next = state.bStopAtTime ? state.dStopTime : state.dNextScanTime;
        state.dTime = std::max(state.dTime, next);
        hooks.showProgress(0);
    }
    state.bContinue = 0;
}

bool EndWhenStationary(LammSolverStateRecord& s, int& quiet, double stepLength,
                       double changePerSecond) {
    constexpr double kStationaryStep = 30;
    constexpr int kStationarySteps = 10;
    quiet = stepLength >= kStationaryStep && changePerSecond < s.dStationaryChange ? quiet + 1 : 0;
    if (s.bContinue && quiet > kStationarySteps) {
        s.bContinue = 0;
        return true;
    }
    return false;
}

bool StepUntilStationary(LammSolverStateRecord& s, const std::function<double()>& step,
                         const std::function<double(double, double)>& perSecond) {
    int quiet = 0;
    bool stationary = false;
    while (s.bContinue && !s.bSolverFailed && !s.bDiscretizationError) {
        const double length = s.dDt;
        const double figure = step();
        ShowStepProgress(figure);
        if (EndWhenStationary(s, quiet, length, perSecond(figure, length))) {
            stationary = true;
        }
    }
    return stationary;
}
