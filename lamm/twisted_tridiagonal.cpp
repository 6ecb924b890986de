#include "lamm/twisted_tridiagonal.h"

TridiagonalResult TwistedTridiagonal::Factor(const double* a, const double* b, const double* c,
                                             int n) {
    if (b[1] == 0) {
        return kTridiagonalFirstPivotZero;
    }
    n_ = n;
    middle_ = (n + 1) / 2;
    const int k = middle_;
    for (std::vector<double>* v :
         {&topInv_, &topLower_, &topBack_, &bottomInv_, &bottomUpper_, &bottomBack_}) {
        v->assign(n + 2, 0.0);
    }
    // Downward over rows 1..k-1; topBack_[k] couples the middle row.
    double pivot = b[1];
    for (int j = 1; j < k; ++j) {
        if (j > 1) {
            topBack_[j] = c[j - 1] / pivot;
            pivot = b[j] - a[j] * topBack_[j];
        }
        if (pivot == 0) {
            return kTridiagonalLaterPivotZero;
        }
        topInv_[j] = 1 / pivot;
        if (j > 1) {
            topLower_[j] = a[j] / pivot;
        }
    }
    if (k > 1) {
        topBack_[k] = c[k - 1] / pivot;
    }
    // Upward over rows n..k+1; bottomBack_[k] couples the middle row.
    pivot = b[n];
    for (int j = n; j > k; --j) {
        if (j < n) {
            bottomBack_[j] = a[j + 1] / pivot;
            pivot = b[j] - c[j] * bottomBack_[j];
        }
        if (pivot == 0) {
            return kTridiagonalLaterPivotZero;
        }
        bottomInv_[j] = 1 / pivot;
        if (j < n) {
            bottomUpper_[j] = c[j] / pivot;
        }
    }
    if (k < n) {
        bottomBack_[k] = a[k + 1] / pivot;
    }
    middleA_ = k > 1 ? a[k] : 0;
    middleC_ = k < n ? c[k] : 0;
    const double middlePivot = b[k] - middleA_ * topBack_[k] - middleC_ * bottomBack_[k];
    if (middlePivot == 0) {
        return kTridiagonalLaterPivotZero;
    }
    middleInv_ = 1 / middlePivot;
    return kTridiagonalSolved;
}

void TwistedTridiagonal::Solve(const double* r, double* x) const {
    SolveRows([r](int j) { return r[j]; }, x);
}

void TwistedTridiagonal::SolveProduct(const double* lower, const double* diag, const double* upper,
                                      const double* v, double* x) const {
    const int n = n_;
    SolveRows(
        [=](int j) {
            double row = diag[j] * v[j];
            if (j > 1) {
                row += lower[j] * v[j - 1];
            }
            if (j < n) {
                row += upper[j] * v[j + 1];
            }
            return row;
        },
        x);
}

// r(j) gives row j of the right-hand side.
template <typename Row>
void TwistedTridiagonal::SolveRows(const Row& r, double* x) const {
    const int n = n_;
    const int k = middle_;
    const int top = k - 1;     // rows 1..k-1
    const int bottom = n - k;  // rows k+1..n: as many, or one more for even n
    const double* topInv = topInv_.data();
    const double* topLower = topLower_.data();
    const double* bottomInv = bottomInv_.data();
    const double* bottomUpper = bottomUpper_.data();
    // Both eliminations in one loop: row t from the top, row n+1-t from the
    // bottom, two independent chains carried in registers (a value stored
    // and loaded again would add the store's latency to every row).
    double down = top >= 1 ? r(1) * topInv[1] : 0;
    double up = bottom >= 1 ? r(n) * bottomInv[n] : 0;
    if (top >= 1) {
        x[1] = down;
    }
    if (bottom >= 1) {
        x[n] = up;
    }
    for (int t = 2; t <= top; ++t) {
        const int j = n + 1 - t;
        down = r(t) * topInv[t] - topLower[t] * down;
        up = r(j) * bottomInv[j] - bottomUpper[j] * up;
        x[t] = down;
        x[j] = up;
    }
    if (bottom > top && bottom >= 2) {
        up = r(k + 1) * bottomInv[k + 1] - bottomUpper[k + 1] * up;
        x[k + 1] = up;
    }
    // down is now x[k-1] of the elimination and up is x[k+1].
    double middle = r(k);
    if (top >= 1) {
        middle -= middleA_ * down;
    }
    if (bottom >= 1) {
        middle -= middleC_ * up;
    }
    x[k] = middle * middleInv_;
    // Substitution outward from the middle, again two chains.
    const double* topBack = topBack_.data();
    const double* bottomBack = bottomBack_.data();
    down = up = x[k];
    for (int t = 1; t <= top; ++t) {
        down = x[k - t] - topBack[k - t + 1] * down;
        up = x[k + t] - bottomBack[k + t - 1] * up;
        x[k - t] = down;
        x[k + t] = up;
    }
    if (bottom > top) {
        x[n] -= bottomBack[n - 1] * up;
    }
}
