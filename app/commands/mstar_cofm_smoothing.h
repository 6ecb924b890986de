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
//
// Data that do not reach from the meniscus to the bottom, or end on a cell
// edge the fit moves (the bottom with several scans, a floated meniscus),
// are refused in the "MISSING DATA" box before anything is asked. A Run or Fit that does not
// finish (refused, stopped by a key, failed, or a fitted bottom beyond the
// data) leaves the display, the model and its settings, the per-scan
// baselines and the fits as they were, and the display is entered again as
// it was; the end is said in one box (a stop in one of its own, a failure
// passing on to the window).
void RunCofMSmoothing(TXLAWindow& window);
