// c(M) smoothing of the M* display: the c(M) distribution fitted to the
// loaded equilibrium scans as a smooth model of them, after which the display
// is entered again and carries the fit beside the data.
#pragma once

class TXLAWindow;

// Asks for the molar-mass range (when bAskCofMRange is set) and how the
// baseline is found, leaves the display, selects c(M) with second-derivative
// regularization at a chi-square ratio of 1.01, runs it (one scan) or fits it
// with the bottom floated (several), and enters the display again with
// smoothing on. These settings remain the c(M) model's afterwards.
void RunCofMSmoothing(TXLAWindow& window);
