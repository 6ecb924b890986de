// out = T x for the tridiagonal matrix T whose row i holds (i, i-1), (i, i),
// (i, i+1) in lower, diag and upper (1-based, rows 1..n, n >= 2).
#pragma once

void MultiplyTridiagonalRows(const double* lower, const double* diag, const double* upper,
                             const double* x, double* out, int n);
