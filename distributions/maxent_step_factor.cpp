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
    // factor's column k, which the update folds in column by column.
    double* w = work_.data();
    for (int i = k + 1; i <= n_; ++i) {
        w[i] = kept_[i] ? l_[i][k] : 0;
    }
    for (int j = k + 1; j <= n_; ++j) {
        if (!kept_[j] || w[j] == 0) {
            continue;
        }
        const double r = std::sqrt(diagonal_[j] * diagonal_[j] + w[j] * w[j]);
        const double c = r / diagonal_[j];
        const double s = w[j] / diagonal_[j];
        diagonal_[j] = r;
        for (int i = j + 1; i <= n_; ++i) {
            // Frozen rows are updated too (they are never read again), which
            // keeps the loop free of tests.
            l_[i][j] = (l_[i][j] + s * w[i]) / c;
            w[i] = c * w[i] - s * l_[i][j];
        }
    }
}

void MaxEntStepFactor::solve(const double* rhs, double* d) {
    // The entries of a frozen unknown's column are left as they were: they
    // meet d = 0 and add nothing.
    for (int i = 1; i <= n_; ++i) {
        if (!kept_[i]) {
            d[i] = 0;
            continue;
        }
        // Four partial sums keep the additions independent.
        const double* row = l_[i];
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        int k = 1;
        for (; k + 3 < i; k += 4) {
            s0 += row[k] * d[k];
            s1 += row[k + 1] * d[k + 1];
            s2 += row[k + 2] * d[k + 2];
            s3 += row[k + 3] * d[k + 3];
        }
        for (; k < i; ++k) {
            s0 += row[k] * d[k];
        }
        d[i] = (rhs[i] - ((s0 + s1) + (s2 + s3))) / diagonal_[i];
    }
    for (int i = n_; i >= 1; --i) {
        if (!kept_[i]) {
            continue;
        }
        d[i] /= diagonal_[i];
        const double x = d[i];
        const double* row = l_[i];
        for (int k = 1; k < i; ++k) {
            d[k] -= row[k] * x;
        }
    }
    for (int i = 1; i <= n_; ++i) {
        if (!kept_[i]) {
            d[i] = 0;
        }
    }
}
