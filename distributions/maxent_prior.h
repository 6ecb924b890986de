// The prior of the maximum-entropy regularization on the current grid: its
// abscissa (the distribution's abscissa), and its values from the prior file,
// the imported prior, or a floor of 0.001 with the Gaussian and delta peaks
// of the peak table; for the c(s,ff0) models also the prior over f/f0.
#pragma once

// Fills pMaxEntPriorX and, while the prior is enabled, pMaxEntPrior; builds
// the f/f0 prior when it is enabled. A prior file that gives no row shows
// "Could Not Open MaxEnt Prior File" (not in batch mode) and switches the
// prior off, the values staying as they were. Always true.
bool MakeMaxEntPrior();
