// The tridiagonal solver of the default scheme: elimination without pivoting
// for a_j x_{j-1} + b_j x_j + c_j x_{j+1} = r_j, j = 1..n (1-based; a_1 and c_n
// are not read). The elimination factors gam and pivots bet are kept, so that
// a later system with the same matrix and a new right-hand side costs only the
// two substitution sweeps.
//
// Active range: with first > 3 the rows below first - 1 lie in the depleted
// region. Their pivots are still formed (without the zero test), but their
// solution values are 0 and the substitutions run over first - 1..n only.
#pragma once

enum TridiagonalResult : int {
    kTridiagonalSolved = 0,
    kTridiagonalFirstPivotZero = 1,  // b_1 = 0
    kTridiagonalLaterPivotZero = 2,  // a later pivot of the active range is 0
};

// Factors the matrix into gam and bet and solves for x. On a zero pivot the
// solution is left partly computed.
TridiagonalResult TridiagonalFactorSolve(const double* a, const double* b, const double* c,
                                         const double* r, double* x, double* gam, double* bet,
                                         int n, int first);

// Shows the error box of a failed factorization ("Error 1 in tridag" for a
// zero first pivot, "Error 2 in tridag" for a later one); the program goes
// on. Nothing for a solved system.
void ShowTridiagonalFailure(TridiagonalResult result);

// Solves again with the factors of the last TridiagonalFactorSolve of the same
// matrix, over the same active range.
void TridiagonalResolve(const double* a, const double* r, double* x, const double* gam,
                        const double* bet, int n, int first);
