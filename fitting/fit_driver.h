// The fit of the discrete-species models to all loaded scans: the objective
// SimplexSim (trial vector in, rmsd out) and the driver FitDiscreteModel,
// which chooses the optimizer (fitting/annealing_fit.h, fitting/ml_fit.h, or
// the simplex fit here, which repeats Nelder-Mead runs until two successive
// runs agree).
#pragma once

#include <vector>

#include "fitting/trial_vector.h"

class TXLAWindow;

// The most simplex runs of one fit: a fit whose runs keep disagreeing ends
// after this many with FitControl.bRestartLimitReached set, which the fit
// text shows.
inline constexpr int kMaxSimplexRuns = 20;

// The rmsd of the model the trial vector describes (its count taken from
// the trial-vector table): unpacked into the model, simulated by
// RunDiscreteSed and compared with the data. A floated meniscus or bottom
// beyond its variation limits is simulated at the limit and takes the
// limit in the vector as well. Shows the optimizer's progress
// at (10, 30). A key press during the simulation stops the fit; once a stop
// was requested every call returns 1e10 without simulating.
float SimplexSim(float* vector, TXLAWindow* window);

// The fit of the selected discrete model. False when the checks before a fit
// refuse it, true otherwise. With nothing floated the simplex driver fits
// the linear part (loadings, baseline, noise) by one simulation, or, without
// one, returns at once with the model unchanged. The optimizer is chosen
// here alone:
// simulated annealing while FitControl.bAlgAnnealing and fAnnealT > 0;
// Marquardt-Levenberg while bAlgML, or as the final fit of an annealing run
// (fAnnealT 0) with bAnnealFinalML; the simplex fit otherwise, also as an
// annealing run's final simplex fit. Marquardt-Levenberg also returns false
// when it was stopped or its arrays could not be had.
bool FitDiscreteModel(TXLAWindow* window);

// Repeated Nelder-Mead runs (ftol 0.0005), each restarted around the best
// vertex found, until the best rmsd and every parameter change by at most
// FitControl.fRestartTolerance between two runs (relative to the magnitude
// of the previous value; a previous value of 0 allows a change of the
// tolerance itself), the limit of runs is reached (kMaxSimplexRuns, which
// the fit text then says) or the user stops the fit. Afterwards the best
// vertex is simulated again, the temporary parameter file written and the
// window redrawn; with nothing floated only that simulation runs, and only
// when it solves a linear part.
bool SimplexFitDiscreteModel(TXLAWindow* window);

// Whether two successive simplex runs agree: the best rmsd and every
// remembered parameter changed by at most FitControl.fRestartTolerance,
// relative to the magnitude of the previous value; after a previous value of
// 0 the new value itself may be at most the tolerance (times the
// parameter's share), so that two runs ending at 0 agree.
bool SimplexRunsAgree(float rmsd, float previousRmsd, const std::vector<RememberedParameter>& now,
                      const std::vector<RememberedParameter>& before);
