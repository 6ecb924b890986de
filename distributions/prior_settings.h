// Where the prior of the maximum-entropy regularization comes from: a prior
// file, a table of up to ten Gaussian or delta peaks over the grid, the
// imported prior (from the peaks of a distribution or a QZ file), and the
// Gaussians of the f/f0 prior of the two-dimensional models. The prior dialog
// and the prior commands set them; MakeMaxEntPrior reads them (the switches
// bPriorEnabled, bPriorFromPeaks and bPriorFf0Enabled are in
// distribution_state.h).
#pragma once

#include <cstdint>
#include <string>

inline constexpr int nPriorPeaks = 10;

// Path of the two-column prior file; empty while no file is in use.
extern std::string szPriorFileName;
// The file last chosen in the prior dialog, kept while the file is out of
// use so that "From File" can take it up again; empty until one is chosen.
extern std::string szChosenPriorFile;
// The chosen file is a QZ file: taking it up again imports it again.
extern std::uint8_t bPriorFileIsQz;
// A QZ prior has been imported into the imported-prior arrays.
extern std::uint8_t bQzPriorLoaded;
// Profile rows of the last QZ file imported.
extern int nQzProfileRows;
// The peak table [1..10]: location, width (0: a delta peak, -1: an empty
// entry) and amplitude, in the unit of the grid.
extern double pPriorPeakLocation[nPriorPeaks + 1];
extern double pPriorPeakWidth[nPriorPeaks + 1];
extern double pPriorPeakAmplitude[nPriorPeaks + 1];
// The imported prior [1..nImportedPrior] over its own abscissa (0: none).
extern double* pImportedPriorAbscissa;
extern double* pImportedPriorValues;
extern int nImportedPrior;
// Gaussians [1..10] of the f/f0 prior: position, half-width, enhancement;
// one with a 0 among its three values is unused.
extern double pFf0GaussPosition[nPriorPeaks + 1];
extern double pFf0GaussHalfWidth[nPriorPeaks + 1];
extern double pFf0GaussEnhancement[nPriorPeaks + 1];

// Releases the imported-prior arrays and allocates them for n values (zero);
// n < 1 only releases them.
void AllocImportedPrior(int n);
