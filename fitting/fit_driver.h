// The fit of the discrete-species models to all loaded scans: the objective
// SimplexSim (trial vector in, rmsd out) and the driver FitDiscreteModel,
// which chooses the optimizer and, for the simplex, repeats Nelder-Mead runs
// until two successive runs agree.
#pragma once

#include <vector>

#include "fitting/trial_vector.h"

class TXLAWindow;

// The rmsd of the model the trial vector describes (its count taken from
// the trial-vector table): unpacked into the model, simulated by
// RunDiscreteSed and compared with the data. Shows the optimizer's progress
// at (10, 30). A key press during the simulation stops the fit; once a stop
// was requested every call returns 1e10 without simulating.
float SimplexSim(float* vector, TXLAWindow* window);

// The fit of the selected discrete model. False when the checks before a fit
// refuse it, true otherwise (also when nothing is floated, which returns at
// once with the model unchanged). The optimizer is chosen in one place:
// simulated annealing and Marquardt-Levenberg are not part of this build
// yet, so every choice runs the simplex fit.
bool FitDiscreteModel(TXLAWindow* window);

// Repeated Nelder-Mead runs (ftol 0.0005), each restarted around the best
// vertex found, until the best rmsd and every parameter change by at most
// FitControl.fRestartTolerance between two runs (relative to the magnitude
// of the previous value; a previous value of 0 allows a change of the
// tolerance itself) or the user stops the fit. Afterwards the best vertex is
// simulated again, the temporary parameter file written and the window
// redrawn.
bool SimplexFitDiscreteModel(TXLAWindow* window);

// Whether two successive simplex runs agree: the best rmsd and every
// remembered parameter changed by at most FitControl.fRestartTolerance,
// relative to the magnitude of the previous value; after a previous value of
// 0 the new value itself may be at most the tolerance (times the
// parameter's share), so that two runs ending at 0 agree.
bool SimplexRunsAgree(float rmsd, float previousRmsd, const std::vector<RememberedParameter>& now,
                      const std::vector<RememberedParameter>& before);
