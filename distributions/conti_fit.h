// The fits of the continuous models' non-linear parameters (frictional ratio,
// meniscus, bottom; fitting/conti_param_vector.h): every evaluation writes the
// trial parameters into the model, computes the best non-negative
// distribution without regularization as an inner run of the distribution
// run, and returns its rmsd; the last evaluation, at the best parameters, is
// regularized and shown. Three optimizers, as FitControl chooses: the
// simplex fit repeats Nelder-Mead runs, each restarted around the best
// vertex, until two runs agree or kMaxSimplexRuns runs are done (which the
// fit text then says, as for the discrete fit); simulated annealing over the schedule of
// FitControl, closed at the best point ever evaluated and handed on to a
// final Marquardt-Levenberg or simplex fit; and Marquardt-Levenberg with
// forward differences of whole evaluations.
#pragma once

#include <cstdint>

class TXLAWindow;

// Set by the first evaluation of a fit, cleared at every fit's start.
extern std::uint8_t bFirstEvaluationDone;
// The lowest rmsd shown by DisplayBestContiParams during the current fit
// (1e10 at the start); the distribution is redrawn only below it.
extern float fContiShownRmsd;

// Whether Fit can optimize the selected continuous model: every continuous
// model, except under nonlinear detection while no transform of the fits is
// installed to give the untransformed rmsd the fit minimizes.
bool ContiModelFitsYet();

// The fit of the selected continuous model: annealing while
// FitControl.bAlgAnnealing and fAnnealT > 0; Marquardt-Levenberg while
// bAlgML, or as the final fit of an annealing fit (fAnnealT 0) with
// bAnnealFinalML; the simplex fit otherwise. False when it does not start
// (the I(Rh,t) time course, which Run computes, a box says;
// CheckFitPrerequisites refused, the distribution run refuses the data or
// the model (its box shown), the grid could not be set up, the
// Marquardt-Levenberg arrays could not be had) and when a Marquardt-Levenberg
// fit was stopped; true otherwise. With nothing floated it computes the
// regularized distribution at the current parameters and shows it. A key
// press during an evaluation stops the fit: every later evaluation returns
// 1e10 at once, the fit closes on the best parameters found, and
// bRealtimeStop and bFitStoppedByUser are set.
bool FitContiModel(TXLAWindow* window);

// The objective: the rmsd of the distribution at the trial parameters p
// [1..n] (an unregularized inner run, unless bFinalFitRun is set). Counts
// the evaluation twice in FitControl.nFitSteps and once in nFitSims and shows
// the counters at (10, 30) and the rmsd at (10, 50). Once a stop was
// requested it returns 1e10 without computing.
float ContiSimplexSim(float* p, TXLAWindow* window);

// UnpackContiParams(p), then DisplayBestContiParams: the display step of the
// optimizers for the continuous models.
void UnpackAndDisplayContiParams(TXLAWindow* window, float* p);

// When the rmsd of the last evaluation is below both best values of the fit,
// the distribution of that evaluation becomes the shown one and is redrawn;
// then the counters, rmsd and parameters are written at x 10, y 70 to 210.
void DisplayBestContiParams(TXLAWindow* window);
