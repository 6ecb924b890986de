// Cholesky decomposition and solution, and the normal-equation solvers built
// on it with LU decomposition as fallback.
#include <cmath>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_scratch.h"

namespace {

using linear_algebra::ScratchMatrix;
using linear_algebra::ScratchVector;

template <class T>
bool decompose(T** a, int n, T* p) {
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            T sum = a[i][j];
            for (int k = i - 1; k >= 1; --k) {
                sum -= a[i][k] * a[j][k];
            }
            if (i == j) {
                if (!(sum > 0)) {
                    return false;
                }
                p[i] = std::sqrt(sum);
            } else {
                a[j][i] = sum / p[i];
            }
        }
    }
    return true;
}

template <class T>
void solveFactored(T** a, int n, const T* p, const T* b, T* x) {
    for (int i = 1; i <= n; ++i) {
        T sum = b[i];
        for (int k = i - 1; k >= 1; --k) {
            sum -= a[i][k] * x[k];
        }
        x[i] = sum / p[i];
    }
    for (int i = n; i >= 1; --i) {
        T sum = x[i];
        for (int k = i + 1; k <= n; ++k) {
            sum -= a[k][i] * x[k];
        }
        x[i] = sum / p[i];
    }
}

void solveByLU(double** a, double* b, int n) {
    SolveLUDouble(a, b, n, false);
}

// Cholesky decomposition of a copy of a; when a is not positive definite, LU
// decomposition of a fresh copy. True when Cholesky succeeded.
template <class T>
bool solveByCholeskyOrLU(T** a, const T* b, int n, T* x, T* p) {
    if (n < 1) {
        return true;
    }
    ScratchMatrix<T> work(a, n);
    if (decompose(work.get(), n, p)) {
        solveFactored(work.get(), n, p, b, x);
        return true;
    }
    work.copyFrom(a);
    for (int i = 1; i <= n; ++i) {
        x[i] = b[i];
    }
    solveByLU(work.get(), x, n);
    return false;
}

// A variable carries no information when its row is zero over the variables
// kept. Dropping one removes its column as well, which can empty another row
// of a matrix that is not symmetric, so the search repeats until nothing
// changes; the LU fallback then never meets a zero row.
template <class T>
int keepInformativeVariables(T** a, int n, ScratchVector<int>& kept) {
    for (int i = 1; i <= n; ++i) {
        kept[i] = 1;
    }
    int count = n;
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (int i = 1; i <= n; ++i) {
            if (!kept[i]) {
                continue;
            }
            bool empty = true;
            for (int j = 1; j <= n && empty; ++j) {
                empty = !kept[j] || a[i][j] == 0;
            }
            if (empty) {
                kept[i] = 0;
                --count;
                dropped = true;
            }
        }
    }
    return count;
}

template <class T>
bool solveReduced(T** a, const T* b, int n, T* x, T* p) {
    if (n < 1) {
        return true;
    }
    ScratchVector<int> kept(n);
    const int m = keepInformativeVariables(a, n, kept);
    if (m == n) {
        return solveByCholeskyOrLU(a, b, n, x, p);
    }
    ScratchVector<int> original(n);
    for (int i = 1, r = 0; i <= n; ++i) {
        if (kept[i]) {
            original[++r] = i;
        }
    }
    ScratchMatrix<T> reduced(m);
    ScratchVector<T> rhs(m);
    ScratchVector<T> solution(m);
    for (int r = 1; r <= m; ++r) {
        for (int c = 1; c <= m; ++c) {
            reduced.get()[r][c] = a[original[r]][original[c]];
        }
        rhs[r] = b[original[r]];
    }
    solveByCholeskyOrLU(reduced.get(), rhs.get(), m, solution.get(), p);
    for (int i = 1; i <= n; ++i) {
        x[i] = 0;
    }
    for (int r = 1; r <= m; ++r) {
        x[original[r]] = solution[r];
    }
    return true;
}

}  // namespace

bool choldc(float** a, int n, float* p) {
    return decompose(a, n, p);
}
bool dcholdc(double** a, int n, double* p) {
    return decompose(a, n, p);
}

void cholsl(float** a, int n, const float* p, const float* b, float* x) {
    solveFactored(a, n, p, b, x);
}
void dcholsl(double** a, int n, const double* p, const double* b, double* x) {
    solveFactored(a, n, p, b, x);
}

bool SolveCholeskyDouble(double** a, const double* b, int n, double* x, double* p) {
    if (n < 1) {
        return true;
    }
    ScratchMatrix<double> work(a, n);
    if (decompose(work.get(), n, p)) {
        solveFactored(work.get(), n, p, b, x);
        return true;
    }
    // LU decomposition ends the program on a row that is entirely zero; such
    // unknowns carry no information and are left at 0 instead.
    solveReduced(a, b, n, x, p);
    return false;
}

bool SolveCholeskyReduced(double** a, const double* b, int n, double* x, double* p) {
    return solveReduced(a, b, n, x, p);
}
