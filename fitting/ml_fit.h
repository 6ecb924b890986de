// The Marquardt-Levenberg fit of the discrete-species models: the damped
// Gauss-Newton steps of fitting/marquardt_levenberg.h over all scans' fit
// ranges, each simulation run by SimplexSim, with a progress line at (10, 10)
// that grows per parameter in each derivative pass and the parameters, their
// standard errors and their covariance written to szMLResultFile at the end.
#pragma once

class TXLAWindow;

// False when the checks before a fit refuse it, when the work arrays cannot
// be had (shown in a box, the program going on) or when a key press stopped
// it; then the last accepted parameters are simulated and kept. True when the
// steps ended by two stalls or after the most steps, and at once when nothing
// is floated. The temporary parameter file is written after the first
// evaluation, at each stall and at the end (while FitControl.bSaveTmpParams).
bool MLOptimize(TXLAWindow* window);
