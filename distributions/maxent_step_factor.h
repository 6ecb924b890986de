// The Cholesky factor of the damped maximum-entropy system over the unknowns
// not frozen. Freezing an unknown removes its row and column from the factor
// by a rank-one update of the rows after it (O(n^2)) instead of a new
// factorization (O(n^3)), and solving again costs two triangular sweeps. The
// solution equals that of the system with the frozen rows and columns struck
// out, to rounding.
#pragma once

#include <vector>

class MaxEntStepFactor {
  public:
    // Factorizes C (1..n; read on and above the diagonal, the factor written
    // below it and into diagonal[1..n]). False when C is not positive
    // definite; C's strict lower triangle is then overwritten all the same.
    bool factorize(double** c, int n, double* diagonal);
    // Strikes unknown k out of the factor.
    void freeze(int k);
    // d = the solution over the unknowns not frozen, 0 for the frozen ones.
    void solve(const double* rhs, double* d);

  private:
    double** l_ = nullptr;
    double* diagonal_ = nullptr;
    int n_ = 0;
    std::vector<char> kept_;
    std::vector<double> work_;
};
