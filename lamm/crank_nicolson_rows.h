// The Crank-Nicolson rows of the solvers that step on LammSolverArrays: the
// explicit matrix M + dt/2 K in pRhs*, the implicit M - dt/2 K in pSys*,
// and one solve from the old profile.
#pragma once

// A tridiagonal operator by rows: row i holds (i, i-1), (i, i), (i, i+1).
struct TridiagonalRows {
    const double* sub;
    const double* diag;
    const double* sup;
};

// Rows 1..n: pRhs* = pMass* + dt/2 K1 and pSys* = pMass* - dt/2 K2, with K1
// in explicitOp and K2 in implicitOp. implicitOp may be the pSys* arrays
// themselves: each entry is read before it is written.
void CombineCrankNicolsonRows(double dt, int n, TridiagonalRows explicitOp,
                              TridiagonalRows implicitOp);

// The same operator pOp* on both sides.
void CombineCrankNicolsonRows(double dt, int n);

// out = pSys*^-1 pRhs* pConcOld over the whole grid; a zero pivot sets
// bSolverFailed without a message and leaves out the old profile.
void SolveCrankNicolsonFromOld(double* out);
