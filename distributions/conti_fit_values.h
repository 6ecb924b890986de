// The fit of a distribution run: the model signal of every loaded scan
// rebuilt from the amplitudes of the grid components, with the systematic
// noise that the normal equations eliminated (the time-invariant profile on
// the common grid, one radial-invariant offset per scan, or a baseline).
#pragma once

// Writes ppFit of every scan from pContiSolution and the kernel block, the
// noise the switches ask for (pTINoise, pRINoise, or Baseline with slot 15 of
// ModelParams) from the means the normal equations left in their block, then
// applies the nonlinear-detection transform to the fits. The noise terms are
// exactly those the centring removed: with both noises the grid residual has
// zero mean over the fit range of every scan and over the scans at every
// fit-range grid point, whatever the amplitudes. A fixed buffer component
// enters with unit weight. The scans are shared out over nNEQThreads kept
// workers while threads are on (kept_workers.h); the fits are the same.
void CalculateppAFit();

// The fit of the records iSubsetFirst..iSubsetLast of the I(Rh,t) model
// (the average of a time window): the baseline the window's normal
// equations eliminated (into Baseline and slot 15 of ModelParams), plus c(j)
// times each of the records' kernel columns interpolated onto its points.
// The kernel columns and the normal equations address the records by their
// stored index, and so does this fit.
void CalculateWindowFit();
