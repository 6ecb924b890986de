// The call of the global time-stepping solvers into the simulation driver
// above them: after every accepted step the driver's step hook draws the
// progress and hands a finished scan's profile to the fits. The driver
// installs it at start-up; without it a solver still steps, and nothing is
// stored.
#pragma once

#include <functional>

struct LammSolverStateRecord;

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

// Steps of at least this length (s) count toward the stationarity end; more
// such steps in a row than kStationarySteps, each changing the solution by
// less than dStationaryChange per second, end the run.
inline constexpr double kStationaryStep = 30;
inline constexpr int kStationarySteps = 10;

// Calls advance (one accepted step; returns its relative change) while the
// run of s goes on, shows the progress of every step, and ends a run that
// has become stationary by handing its last profile to the remaining scans.
void StepUntilStationary(LammSolverStateRecord& s, const std::function<double()>& advance);
