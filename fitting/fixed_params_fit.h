// The refit beneath the confidence limits and error surfaces: with some
// parameters held at trial values, every other floated parameter of the
// discrete model is fitted again by restarted simplex runs.
#pragma once

#include <functional>

class TXLAWindow;

// The best rmsd of the refit: -1 when a stop was requested (on entry, or by a
// key press during the refit, which leaves FitControl.bStopFit set); 0 when
// the checks before a fit refuse it. With nothing floated it is one
// simulation and its rmsd. The refit restarts its simplex runs until two
// agree (SimplexRunsAgree), leaves the best parameters in the model, shows
// them simulated and writes the temporary parameter file as an interim one.
float FitAtFixedParams(TXLAWindow* window);

// The refit the confidence limits and error surfaces call for each trial;
// FitAtFixedParams in the program.
using FixedParamsRefit = std::function<float(TXLAWindow*)>;
