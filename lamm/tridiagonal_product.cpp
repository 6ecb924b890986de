/*
 * Forms a tridiagonal product with the end rows apart, so that lower[1] and upper[n] are not read;
 * out must not overlap x, whose earlier elements are still needed.
 */
#include "lamm/tridiagonal_product.h"

void MultiplyTridiagonalRows(const double* lower, const double* diag, const double* upper,
                             const double* x, double* out, int n) {
    out[1] = diag[1] * x[1] + upper[1] * x[2];
    for (int i = 2; i < n; ++i) {
        out[i] = lower[i] * x[i - 1] + diag[i] * x[i] + upper[i] * x[i + 1];
    }
    out[n] = lower[n] * x[n - 1] + diag[n] * x[n];
}
