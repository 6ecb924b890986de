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
    headReduced_ = false;
    // Only the lower triangle is written and read.
    l_.resize(std::size_t(n) * n);
    kept_.assign(std::size_t(n), 1);
    rhs_.resize(std::size_t(n));
    trailing_.resize(std::size_t(n));
    work_.resize(std::size_t(n));
    // Column j of the lower triangle is row j + 1 of C's upper triangle.
    for (int j = 0; j < n; ++j) {
        rhs_[j] = rhs[j + 1];
        std::copy(c[j + 1] + j + 1, c[j + 1] + n + 1, &at(j, j));
    }
    if (n == 0) {
        return true;
    }
    int info = 0;
    dpotrf_("L", &n, l_.data(), &n, &info);
    return info == 0;
}

void MaxEntStepFactor::freeze(int k) {
    const int q = k - 1;
    kept_[q] = 0;
    if (q < head_) {
        // The trailing block now starts here.
        head_ = q;
        headReduced_ = false;
    }
    // C less row and column q: the rows after q keep their products with the
    // rows before it, and their trailing block gains w w' with w the
    // factor's column q. A plane rotation of each later column with w folds
    // it in; frozen rows and columns are zero and stay so.
    double* w = work_.data();
    for (int i = q + 1; i < n_; ++i) {
        w[i] = at(i, q);
    }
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
    double* y = work_.data();
    for (int p = 0; p < n_; ++p) {
        y[p] = kept_[p] ? rhs_[p] : 0;
    }
    if (n_ > 0) {
        cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, n_, l_.data(), n_, y, 1);
        cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, n_, l_.data(), n_, y, 1);
    }
    for (int p = 0; p < n_; ++p) {
        d[p + 1] = y[p];
    }
}

void MaxEntStepFactor::reduceHead() {
    // The freezes change neither the head's rows nor the trailing rows'
    // products with the head, so this holds until the head shrinks.
    double* y = work_.data();
    for (int p = 0; p < n_; ++p) {
        y[p] = kept_[p] ? rhs_[p] : 0;
    }
    if (head_ > 0) {
        cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, head_, l_.data(), n_, y,
                    1);
        if (head_ < n_) {
            cblas_dgemv(CblasColMajor, CblasNoTrans, n_ - head_, head_, -1.0, &at(head_, 0), n_, y,
                        1, 1.0, y + head_, 1);
        }
    }
    std::copy(y + head_, y + n_, trailing_.begin() + head_);
    headReduced_ = true;
}

void MaxEntStepFactor::solveCandidates(double* d) {
    if (!headReduced_) {
        reduceHead();
    }
    const int m = n_ - head_;
    if (m == 0) {
        return;
    }
    double* y = work_.data() + head_;
    for (int p = head_; p < n_; ++p) {
        y[p - head_] = kept_[p] ? trailing_[p] : 0;
    }
    const double* block = &l_[std::size_t(head_) * n_ + head_];
    cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, m, block, n_, y, 1);
    cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, m, block, n_, y, 1);
    for (int p = head_; p < n_; ++p) {
        d[p + 1] = y[p - head_];
    }
}
