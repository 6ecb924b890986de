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
// ContiKernel and ppGridData over the grid fit range, on nNEQThreads workers
// (at least 1); worker w computes the rows i with (i mod N) + 1 = w. Leaves
// the means of its variant in the block (for the fit with its noise).
// ppGridData and the kernel are not changed: the noise is eliminated from
// centred copies. While the workers run, the calling thread polls the
// keyboard (a key sets bAbortComputation, and rows not yet reached stay
// zero), serves the workers' boxes and draws their progress. The window is
// used only for the diagnostics log.
void CalcNormalEquationsMT(TXLAWindow* window);

// Partial sums of squares of the last build, one slot per worker [1..N]; the
// worker that computes row 1 gathers the data's sum of squares in its slot.
extern std::vector<double> pWorkerSumOfSquares;
// Grand mean of the data (baseline and both-noises variants).
extern double dDataGrandMean;
