// The Cholesky factor of the damped maximum-entropy step and its updates.
#include "distributions/maxent_step_factor.h"

#include <cmath>

#include "numerics/linear_algebra.h"

bool MaxEntStepFactor::factorize(double** c, int n, double* diagonal) {
    l_ = c;
    diagonal_ = diagonal;
    n_ = n;
    kept_.assign(std::size_t(n) + 1, 1);
    work_.assign(std::size_t(n) + 1, 0.0);
    return dcholdc(c, n, diagonal);
}

void MaxEntStepFactor::freeze(int k) {
    kept_[k] = 0;
    // C less row and column k: the rows after k keep their products with
    // the rows before it, and their trailing block gains w w' with w the
    // factor's column k, which the update folds in row by row.
    double* w = work_.data();
    for (int i = k + 1; i <= n_; ++i) {
        w[i] = kept_[i] ? l_[i][k] : 0;
    }
    for (int j = k + 1; j <= n_; ++j) {
        if (!kept_[j] || w[j] == 0) {
            continue;
        }
        const double r = std::hypot(diagonal_[j], w[j]);
        const double c = r / diagonal_[j];
        const double s = w[j] / diagonal_[j];
        diagonal_[j] = r;
        for (int i = j + 1; i <= n_; ++i) {
            if (kept_[i]) {
                l_[i][j] = (l_[i][j] + s * w[i]) / c;
                w[i] = c * w[i] - s * l_[i][j];
            }
        }
    }
}

void MaxEntStepFactor::solve(const double* rhs, double* d) {
    for (int i = 1; i <= n_; ++i) {
        if (!kept_[i]) {
            d[i] = 0;
            continue;
        }
        double sum = rhs[i];
        const double* row = l_[i];
        for (int k = 1; k < i; ++k) {
            sum -= row[k] * d[k];
        }
        d[i] = sum / diagonal_[i];
    }
    for (int i = n_; i >= 1; --i) {
        if (!kept_[i]) {
            continue;
        }
        double sum = d[i];
        for (int k = i + 1; k <= n_; ++k) {
            if (kept_[k]) {
                sum -= l_[k][i] * d[k];
            }
        }
        d[i] = sum / diagonal_[i];
    }
}
