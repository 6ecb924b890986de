// The Cholesky factor of the damped maximum-entropy system over the unknowns
// not frozen, kept in a dense column-major copy so that the factorization and
// the triangular solves run on the dense library kernels.
//
// Freezing an unknown removes its row and column from the factor by plane
// rotations of the columns after it (O(n^2)) instead of a new factorization
// (O(n^3)); the same rotations carry the forward sweep's solution along, so
// a solve after a freeze needs only the backward sweep. Only some unknowns
// can be frozen (those at zero or at their bound): the solution over them
// needs only the backward sweep of the block from the first of them on. The
// unknowns keep their order, so the solutions equal those of the system with
// the frozen rows and columns struck out, to rounding.
#pragma once

#include <vector>

class MaxEntStepFactor {
  public:
    // Factorizes C (1..n, read on and above the diagonal; C is left as it
    // was) for the right-hand side rhs (1..n, copied); the unknowns that may
    // be frozen have candidate[i] nonzero. False when C is not positive
    // definite.
    bool factorize(double* const* c, const double* rhs, const std::vector<char>& candidate, int n);
    // Strikes unknown k out of the factor (any unknown; a candidate is cheap).
    void freeze(int k);
    // d = the solution over the unknowns not frozen, 0 for the frozen ones.
    void solve(double* d);
    // The same for the candidates, the unknowns frozen and those after the
    // first of them only; the other entries of d are left as they were.
    void solveCandidates(double* d);

  private:
    double& at(int row, int column) { return l_[std::size_t(column) * n_ + row]; }
    // d over positions [from, n) by the backward sweep of the block there.
    void backSweep(int from, double* d);

    int n_ = 0;
    int head_ = 0;                 // the first position that may be or is frozen
    std::vector<double> l_;        // the factor, 0-based, column-major
    std::vector<char> kept_;       // 0-based
    std::vector<double> forward_;  // the forward sweep's solution, 0-based
    std::vector<double> work_;
};
