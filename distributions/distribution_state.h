// The settings and flags of a distribution run that the distribution core
// (work blocks, regularization, maximum entropy, normal equations) reads. The
// grid set-up, the run, the prior dialog, the fits and the Monte-Carlo series
// set them; until those are built, tests set them.
#pragma once

#include <cstdint>

#include "state/continuous_model_settings.h"

// Grid set-up: the kernel table of the run, [component 1..n][scan
// 1..nScans][grid point 1..nGridPoints], carved by AllocKernelArrays.
extern float*** ContiKernel;
extern int nKernelComponents;  // grid values of a one-dimensional distribution
// n2DComponents (unknowns of the two-dimensional models, s values x f/f0
// values), nFf0Points (f/f0 values) and fConfidenceLevel (P of the
// regularization) are settings the parameter vector fills:
// state/continuous_model_settings.h.
// Prior of the regularized axis, one value per grid value (double), and of the
// f/f0 axis, one per f/f0 value (float); read only while enabled.
extern double* pMaxEntPrior;
extern float* p2DFf0Prior;
extern std::uint8_t bPriorEnabled;
extern std::uint8_t bPriorFf0Enabled;
extern float fRegWeight2D;
// The prior built from the peaks of the last distribution, and its mark that
// it serves one run only (Run clears both before it computes).
extern std::uint8_t bPriorFromPeaks;
extern std::uint8_t bPeakPriorOneRun;  // weight of the second-derivative penalty along f/f0

// The run: unknowns that the regularizations work on (nKernelComponents, one
// less with a fixed buffer component).
extern int nRegComponents;
extern std::uint8_t bFixedBufferComponent;  // the buffer component has a fixed amplitude
extern std::uint8_t bContiInnerRun;         // the run is an evaluation inside a fit
extern std::uint8_t bFinalFitRun;           // the final evaluation of a fit
extern std::uint8_t bMonteCarloRunning;     // the Monte-Carlo statistics are running
// The current time window of the I(Rh,t) model: its records, as positions
// of piScanOrder, whose average record 1 holds.
extern int iWindowFirst;
extern int iWindowLast;
// The records the I(Rh,t) model's distribution is computed from (its kernel
// columns, normal equations, data points and fit): record 1 only, the
// window's average.
extern int iSubsetFirst;
extern int iSubsetLast;
