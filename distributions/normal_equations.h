// The normal equations of a distribution fit, built on worker threads, with
// the systematic noise (a baseline, time-invariant noise, radial-invariant
// noise or both noises) eliminated algebraically, so that the solvers see
// only the n distribution unknowns.
#pragma once

#include <vector>

class TXLAWindow;

// The variant follows FitControl.bFitTINoise, bFitRINoise and bLinearBaseline.
enum class NEQVariant { BothNoises, TimeInvariant, RadialInvariant, Baseline, Plain };
NEQVariant SelectNEQVariant();

// Builds ppNormalMatrix (symmetric), pNormalRhs and dDataSumOfSquares from
// ContiKernel and ppGridData over the grid fit range, on nNEQThreads kept
// workers (at least 1; kept_workers.h) that share out the tasks of the
// blocked product (neq_product.h); the result does not depend on the number
// of workers.
// Leaves the means of its variant in the block (for the fit with its noise).
// ppGridData and the kernel are not changed: the noise is eliminated from
// centred copies. While the workers run, the calling thread polls the
// keyboard, serves the workers' boxes and draws the build's progress (as
// worker 1's). A key sets bAbortComputation; a stopped build leaves the
// matrix, right-hand side and sum of squares zero. The window is used only
// for the diagnostics log.
void CalcNormalEquationsMT(TXLAWindow* window);

// Grand mean of the data (baseline and both-noises variants).
extern double dDataGrandMean;
