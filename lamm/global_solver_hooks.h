// The call of the global time-stepping solvers into the simulation driver
// above them: after every accepted step the driver's step hook draws the
// progress and hands a finished scan's profile to the fits. The driver
// installs it at start-up; without it a solver still steps, and nothing is
// stored.
#pragma once

#include <functional>

struct GlobalSolverHooksRecord {
    // After every accepted step, with the solver's own figure shown as "ri".
    std::function<void(double ri)> showProgress;
};

extern GlobalSolverHooksRecord GlobalSolverHooks;

// Calls the step hook when one is installed.
void ShowStepProgress(double ri);

// A solution that ended early (depleted at the fitting limit, or
// stationary) hands its last profile to the scans still ahead, in time
// order, as if time had run on to each of them; nothing after a failure or
// a stop.
void HandLastProfileToRemainingScans();
