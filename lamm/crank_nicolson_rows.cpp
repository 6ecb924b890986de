/*
 * Turns the mass and transport rows in the solver arrays into the two matrices of a Crank-Nicolson
 * step, then takes that step from the old profile. The solve uses the rows as they stand, so they
 * must be combined again whenever dt, the mass or the operator changes.
 */
#include "lamm/crank_nicolson_rows.h"

#include <algorithm>

#include "lamm/lamm_tridiag.h"
#include "lamm/solver_context.h"
#include "lamm/tridiagonal_product.h"
#include "state/lamm_solver_state.h"

void CombineCrankNicolsonRows(double dt, int n, TridiagonalRows explicitOp,
                              TridiagonalRows implicitOp) {
    const LammSolverArraysRecord& a = SolverArrays();
    for (int i = 1; i <= n; ++i) {
        // With dt = 2, a mass entry of 4 and an operator entry of -1, pRhs* gets 3 and pSys* gets
        // 5.
        a.pRhsSub[i] = a.pMassSub[i] + dt / 2 * explicitOp.sub[i];
        a.pRhsDiag[i] = a.pMassDiag[i] + dt / 2 * explicitOp.diag[i];
        a.pRhsSup[i] = a.pMassSup[i] + dt / 2 * explicitOp.sup[i];
        a.pSysSub[i] = a.pMassSub[i] - dt / 2 * implicitOp.sub[i];
        a.pSysDiag[i] = a.pMassDiag[i] - dt / 2 * implicitOp.diag[i];
        a.pSysSup[i] = a.pMassSup[i] - dt / 2 * implicitOp.sup[i];
    }
}

void CombineCrankNicolsonRows(double dt, int n) {
    const LammSolverArraysRecord& a = SolverArrays();
    const TridiagonalRows op{a.pOpSub, a.pOpDiag, a.pOpSup};
    CombineCrankNicolsonRows(dt, n, op, op);
}

void SolveCrankNicolsonFromOld(double* out) {
    const LammSolverArraysRecord& a = SolverArrays();
    const int N = SolverState().nAllocatedPoints;
    MultiplyTridiagonalRows(a.pRhsSub, a.pRhsDiag, a.pRhsSup, a.pConcOld, a.pRhs, N);
    if (TridiagonalFactorSolve(a.pSysSub, a.pSysDiag, a.pSysSup, a.pRhs, out, a.pGamma, a.pPivot, N,
                               1) != kTridiagonalSolved) {
        // The flag is set here but not cleared, so it stays up through later solves until the
        // caller resets it.
        SolverState().bSolverFailed = 1;
        std::copy(a.pConcOld + 1, a.pConcOld + N + 1, out + 1);
    }
}
