// Subtracting the fitted systematic noise from the loaded scans, for
// presentation: the time-invariant profile (TI noise, on the common grid),
// the radial-invariant offset of each scan (RI noise) and the constant
// baseline. Data and fit move together, so the residuals stay the same; the
// subtracted TI noise is kept in pTINoiseRemoved and can be put back. Each
// routine does nothing without scans, with light-scattering data or when its
// noise is not part of the fits, and afterwards updates the grid means and
// shows the data over the grid fit range.
#pragma once

// Runs only with FitControl.bFitTINoise.
void SubtractTINoise();
// Runs only with bFitRINoise.
void SubtractRINoise();
// Runs only with FitControl.bFitTINoise: adds back everything subtracted so far.
void RestoreTINoise();
// Runs only with bFitRINoise: the RI part, the grid means, then the TI part
// whatever bFitTINoise says.
void SubtractAllSystematicNoise();
// Runs only with bLinearBaseline: subtracts the value of Baseline, which
// becomes 0.
void SubtractBaseline();
