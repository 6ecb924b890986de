// Non-negative least squares on the normal equations of a distribution, and
// the chi-square of a solution computed from the normal equations alone.
#pragma once

// The unknowns NNLS works on: n2DComponents for the two-dimensional models,
// otherwise nKernelComponents.
int NNLSUnknownCount();

// Solves ppNormalMatrixCopy x = pNormalRhs for x >= 0 into pContiSolution by
// the active-set method (numerics/active_set_nnls.h), with its work arrays in
// the normal-equations block; allocates only a list of the free unknowns. More than 3n passes
// are counted in RegularizationShortfall.solvesAtPassLimit (outside the Monte-Carlo series) and
// show "max #iteration exceeded in NNLS" once per regularization (RegularizationShortfall
// cleared); such a solve returns true with the unconstrained solution of the whole system when
// that is finite and non-negative, else with the non-negative point its passes reached. A
// passive system that is not positive definite shows "matrix not positive definite in NNLS"
// (in batch mode iFitErrorCode 1 or 2 instead of either box), then solves the whole system
// without the constraint, and returns true only when that solution came from a Cholesky
// factorization and is finite and non-negative. n = 0
// returns true at once. With more than 100 unknowns the keyboard is polled
// between passes (RegularizationStopThrottled): a key ends the solve, and it
// returns false with bAbortComputation set.
bool NNLS();

// dDataSumOfSquares - 2 x'b + x'Ax with A = ppNormalMatrix (no regularization
// term), b = pNormalRhs, x = pContiSolution, over NNLSUnknownCount()
// unknowns (nKernelComponents - 1 with a fixed buffer component).
double ChiSquareFromNormalEquations();
