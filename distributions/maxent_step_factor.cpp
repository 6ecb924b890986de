// The Cholesky factor of the damped maximum-entropy step and its updates.
#include "distributions/maxent_step_factor.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>

#include "distributions/neq_product.h"

extern "C" void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info);

bool MaxEntStepFactor::factorize(double* const* c, const double* rhs,
                                 const std::vector<char>& candidate, int n) {
    UseSingleThreadedDenseKernel();
    n_ = n;
    head_ = 0;
    while (head_ < n && candidate[head_ + 1] == 0) {
        ++head_;
    }
    // Only the lower triangle is written and read.
    l_.resize(std::size_t(n) * n);
    kept_.assign(std::size_t(n), 1);
    forward_.assign(rhs + 1, rhs + n + 1);
    work_.resize(std::size_t(n));
    // Column j of the lower triangle is row j + 1 of C's upper triangle.
    for (int j = 0; j < n; ++j) {
        std::copy(c[j + 1] + j + 1, c[j + 1] + n + 1, &at(j, j));
    }
    if (n == 0) {
        return true;
    }
    int info = 0;
    dpotrf_("L", &n, l_.data(), &n, &info);
    if (info != 0) {
        return false;
    }
    cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, n, l_.data(), n,
                forward_.data(), 1);
    return true;
}

void MaxEntStepFactor::freeze(int k) {
    const int q = k - 1;
    kept_[q] = 0;
    head_ = std::min(head_, q);
    // C less row and column q: the rows after q keep their products with the
    // rows before it, and their trailing block gains w w' with w the
    // factor's column q. A plane rotation of each later column with w folds
    // it in; frozen rows and columns are zero and stay so. The forward
    // sweep's solution turns with the columns (its entry q taking w's
    // place), which keeps L y = rhs over the unknowns kept.
    double* w = work_.data();
    for (int i = q + 1; i < n_; ++i) {
        w[i] = at(i, q);
    }
    double* y = forward_.data();
    double t = y[q];
    y[q] = 0;
    for (int j = q + 1; j < n_; ++j) {
        if (w[j] == 0) {
            continue;
        }
        const double pivot = at(j, j);
        const double r = std::sqrt(pivot * pivot + w[j] * w[j]);
        const double cosine = pivot / r;
        const double sine = w[j] / r;
        at(j, j) = r;
        const int below = n_ - j - 1;
        if (below > 0) {
            cblas_drot(below, &at(j + 1, j), 1, &w[j + 1], 1, cosine, sine);
        }
        const double yj = y[j];
        y[j] = cosine * yj + sine * t;
        t = cosine * t - sine * yj;
    }
    // Row and column q become those of the identity, so that the sweeps give
    // the frozen unknown 0 and it takes no part in the others.
    for (int j = 0; j < q; ++j) {
        at(q, j) = 0;
    }
    std::fill(&at(q, q), &at(0, q) + n_, 0.0);
    at(q, q) = 1;
}

void MaxEntStepFactor::solve(double* d) {
    backSweep(0, d);
}

void MaxEntStepFactor::solveCandidates(double* d) {
    backSweep(head_, d);
}

void MaxEntStepFactor::backSweep(int from, double* d) {
    const int m = n_ - from;
    if (m == 0) {
        return;
    }
    double* x = work_.data() + from;
    std::copy(forward_.begin() + from, forward_.end(), x);
    cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, m,
                &l_[std::size_t(from) * n_ + from], n_, x, 1);
    for (int p = from; p < n_; ++p) {
        d[p + 1] = x[p - from];
    }
}
