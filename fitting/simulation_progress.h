// The hook the global time-stepping solvers call after every accepted step,
// and the report of a per-species solver's result code.
#pragma once

class TXLAWindow;

// Draws the progress lines of an interactive run and, once the solution has
// reached the next scan's time, turns the profile into that scan's species
// signal (assembled from 100 segments while the scanner's time resolution is
// simulated), adds it to the fit or the species' grid signal and moves the
// solver on to the next scan; after the last scan it ends the solution, or
// lets it run on to equilibrium. A key press stops the solution. The
// sedimenting co-solute that the solution steps alongside the first species
// is drawn and saved at each scan as its plot and save options ask, outside
// fits: the per-species solver's output, with the scan's own file name in
// the co-solute's folder (never the folder of the loaded data).
void ShowSimulationProgress(double ri);

// The time of scan k (1-based index of the data set) the simulations stop
// at: its recorded time while the rotor's acceleration is simulated, else
// its time in use.
double SimulationScanTime(int k);

// The progress lines at x = 10: "#it" at y 90, "dt" at 70, "t" at 110, "ri"
// at 130; drawn only while a progress window is set.
void DrawStepCountText();
void DrawStepSizeText();
void DrawTimeText();
void DrawRadiusText(float ri);

// The message for a result code of CLammIdeal::Solve (lamm/lamm_ideal.h):
// nothing for success and invalid settings (the solver explained those); a
// failure sets bDiscretizationError or bSolverFailed. Every code but success
// counts in LammSolverState.nFailedSolutions. While a fit runs each
// message is shown at most once per fit. A too slow rotor acceleration leads
// through the questions that can mend the run's timing.
void ReportSimulationError(TXLAWindow* window, int status);

// A key stopped a Run: the stop is recorded and said once. A series in
// batch mode ends on it and says it in its own box with the sets it wrote, a
// fit in its own box with the rounds it made, and a run inside another
// computation (`innerRun`) leaves it to that one; an outer Run says it here.
void SayRunStopped(bool innerRun);
