// LU decomposition (Crout, implicit partial pivoting) and back-substitution.
#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/arrays.h"
#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

namespace {

// Works in place, column by column: elements above the diagonal are reduced first, since those on
// and below it subtract products with them. The pivot is then chosen among the latter, and the
// multipliers are formed last.
template <class T>
void decomposeLu(T** a, int n, int* indx, T* d, T tinyPivot) {
    linear_algebra::ScratchVector<T> scale(n);
    *d = 1;
    for (int i = 1; i <= n; ++i) {
        T big = 0;
        for (int j = 1; j <= n; ++j) {
            big = std::max(big, std::fabs(a[i][j]));
        }
        if (big == 0) {
            nrerror("Singular matrix in routine ludcmp");
        }
        // Measures each candidate pivot against the largest element of its own row. Rows (1, 1000)
        // and (1, 1) get 0.001 and 1, so the second row supplies the first pivot although both
        // candidates are 1.
        scale[i] = 1 / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            T sum = a[i][j];
            for (int k = 1; k < i; ++k) {
                sum -= a[i][k] * a[k][j];
            }
            a[i][j] = sum;
        }
        T big = 0;
        int pivotRow = j;
        for (int i = j; i <= n; ++i) {
            T sum = a[i][j];
            for (int k = 1; k < j; ++k) {
                sum -= a[i][k] * a[k][j];
            }
            a[i][j] = sum;
            // On equal scaled magnitudes the later row wins.
            const T merit = scale[i] * std::fabs(sum);
            if (merit >= big) {
                big = merit;
                pivotRow = i;
            }
        }
        // Whole rows are exchanged, including the multipliers already stored in columns before j,
        // so the factors stay consistent with one row order.
        if (pivotRow != j) {
            for (int k = 1; k <= n; ++k) {
                std::swap(a[pivotRow][k], a[j][k]);
            }
            *d = -*d;
            // Row j is finished after this step, so its own scale need not be kept.
            scale[pivotRow] = scale[j];
        }
        indx[j] = pivotRow;
        if (a[j][j] == 0) {
            a[j][j] = tinyPivot;
        }
        // Must follow the replacement of a zero pivot, or this would divide by zero.
        const T inverse = 1 / a[j][j];
        for (int i = j + 1; i <= n; ++i) {
            a[i][j] *= inverse;
        }
    }
}

template <class T>
void backSubstitute(T** a, int n, const int* indx, T* b) {
    // Forward substitution, unscrambling the pivoting; the sums start at the
    // first nonzero element of b.
    int firstNonzero = 0;
    for (int i = 1; i <= n; ++i) {
        // The pivot row is never above i, so b[row] is still unsolved. With indx = (2, 2) and b =
        // (3, 5), step 1 takes 5 and moves 3 to b[2] for step 2.
        const int row = indx[i];
        T sum = b[row];
        b[row] = b[i];
        if (firstNonzero) {
            for (int j = firstNonzero; j < i; ++j) {
                sum -= a[i][j] * b[j];
            }
        } else if (sum != 0) {
            firstNonzero = i;
        }
        // No division here, because the diagonal of L is 1.
        b[i] = sum;
    }
    // Runs upwards because row i needs the final values of all later unknowns.
    for (int i = n; i >= 1; --i) {
        T sum = b[i];
        for (int j = i + 1; j <= n; ++j) {
            sum -= a[i][j] * b[j];
        }
        b[i] = sum / a[i][i];
    }
}

// The pivot record is local, so factors left in a cannot be passed to backSubstitute again after
// the return.
template <class T>
void solve(T** a, T* b, int n, bool copy, T tinyPivot) {
    linear_algebra::ScratchVector<int> indx(n);
    T d;
    if (copy) {
        linear_algebra::ScratchMatrix<T> factors(a, n);
        decomposeLu(factors.get(), n, indx.get(), &d, tinyPivot);
        backSubstitute(factors.get(), n, indx.get(), b);
    } else {
        decomposeLu(a, n, indx.get(), &d, tinyPivot);
        backSubstitute(a, n, indx.get(), b);
    }
}

}  // namespace

void ludcmp(float** a, int n, int* indx, float* d) {
    decomposeLu(a, n, indx, d, 1e-20f);
}
void dludcmp(double** a, int n, int* indx, double* d) {
    decomposeLu(a, n, indx, d, 1e-100);
}

void lubksb(float** a, int n, const int* indx, float* b) {
    backSubstitute(a, n, indx, b);
}
void dlubksb(double** a, int n, const int* indx, double* b) {
    backSubstitute(a, n, indx, b);
}

void SolveLU(float** a, float* b, int n, bool copy) {
    solve(a, b, n, copy, 1e-20f);
}
void SolveLUDouble(double** a, double* b, int n, bool copy) {
    solve(a, b, n, copy, 1e-100);
}
