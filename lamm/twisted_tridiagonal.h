// A tridiagonal matrix factored once and solved for many right-hand sides:
// a_j x_{j-1} + b_j x_j + c_j x_{j+1} = r_j, j = 1..n (1-based; a_1 and c_n
// are not read). The elimination runs from both ends at once and meets in the
// middle row (a twisted factorization), and the factors are kept as
// reciprocal pivots and scaled multipliers. A solve is then two independent
// multiply-subtract chains per sweep, instead of one chain with a division
// per row, which halves and more the latency that bounds a plain solve. No
// pivoting, as in the plain elimination: meant for the diagonally dominant
// systems of the finite-element steps.
#pragma once

#include <vector>

#include "lamm/lamm_tridiag.h"

class TwistedTridiagonal {
  public:
    // Factors the matrix. A zero pivot is reported as the plain elimination
    // reports it (b_1 = 0 first, else a later pivot); the factors are then
    // not to be used.
    TridiagonalResult Factor(const double* a, const double* b, const double* c, int n);

    // x = A^-1 r with the factors of the last successful Factor; x and r
    // hold rows 1..n and may not overlap.
    void Solve(const double* r, double* x) const;

    // x = A^-1 (T v) for the tridiagonal T of rows (lower, diag, upper): the
    // product is formed row by row inside the elimination, whose chains
    // leave the multipliers idle, instead of in a pass of its own. x and v
    // may not overlap.
    void SolveProduct(const double* lower, const double* diag, const double* upper, const double* v,
                      double* x) const;

  private:
    template <typename Row>
    void SolveRows(const Row& r, double* x) const;

    int n_ = 0;
    int middle_ = 0;
    // Rows above the middle: reciprocal pivot, a_j / pivot_j, and the factor
    // c_{j-1} / pivot_{j-1} of the back substitution.
    std::vector<double> topInv_, topLower_, topBack_;
    // Rows below the middle, eliminated upward: reciprocal pivot,
    // c_j / pivot_j, and a_{j+1} / pivot_{j+1}.
    std::vector<double> bottomInv_, bottomUpper_, bottomBack_;
    double middleA_ = 0, middleC_ = 0, middleInv_ = 0;
};
