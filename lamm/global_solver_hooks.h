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
// stationary; bContinue cleared) hands its last profile to the scans still
// ahead, in time order, as if time had run on to each of them; nothing after
// a failure or a stop. bContinue is clear again afterwards.
void HandLastProfileToRemainingScans();

// Counts in quiet the steps in a row of at least 30 s whose change per
// second stays under s.dStationaryChange; past ten of them the solution is
// stationary: the run of s stops (bContinue cleared) and true is returned.
bool EndWhenStationary(LammSolverStateRecord& s, int& quiet, double stepLength,
                       double changePerSecond);

// Steps the run of s while it goes on: step makes one accepted step and
// returns its figure, which the progress shows; perSecond turns the figure
// and the step's length into the change per second that EndWhenStationary
// counts (by default the figure over the length). True when the run ended
// stationary.
bool StepUntilStationary(
    LammSolverStateRecord& s, const std::function<double()>& step,
    const std::function<double(double, double)>& perSecond = std::divides<double>());
