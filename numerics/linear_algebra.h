// Dense linear algebra on the 1-based vectors and matrices of numerics/arrays.h:
// LU decomposition and back-substitution, Cholesky decomposition and
// solution, the normal-equation solver that drops variables without
// information, non-negative least squares on normal equations, Jacobi
// eigenvalues of symmetric matrices and Savitzky-Golay coefficients.
//
// A matrix of order n is indexed a[1..n][1..n] (row first), vectors 1..n.
// Every routine runs on the caller's thread and keeps no state.
#pragma once

// LU decomposition by Crout's method with implicit partial pivoting. a is
// replaced by its factors (L below the diagonal with unit diagonal not
// stored, U on and above it, rows in pivoted order); indx[j] is the row
// exchanged with row j at step j; *d is +1 or -1 for an even or odd number
// of exchanges. A zero pivot is replaced by 1e-20 (1e-100 in double) so that
// near-singular matrices still give a solution. A row that is entirely zero
// is a numerical failure (nrerror) "Singular matrix in routine ludcmp".
void ludcmp(float** a, int n, int* indx, float* d);
void dludcmp(double** a, int n, int* indx, double* d);

// Replaces b by the solution of A x = b, given the factors and the pivot
// record of ludcmp (dludcmp).
void lubksb(float** a, int n, const int* indx, float* b);
void dlubksb(double** a, int n, const int* indx, double* b);

// Solves A x = b by LU decomposition; b is replaced by x. With copy set the
// decomposition works on a copy and a is unchanged, else a is replaced by its
// factors. Same failure as ludcmp.
void SolveLU(float** a, float* b, int n, bool copy);
void SolveLUDouble(double** a, double* b, int n, bool copy);

// Cholesky decomposition of a symmetric positive-definite matrix. Reads only
// the diagonal and upper triangle of a; writes L strictly below the diagonal
// and the diagonal of L into p[1..n]. False as soon as a pivot is not
// positive (the matrix is not positive definite); nothing is shown.
bool choldc(float** a, int n, float* p);
bool dcholdc(double** a, int n, double* p);

// x = solution of A x = b from the factors of choldc (dcholdc). b and x may
// be the same array.
void cholsl(float** a, int n, const float* p, const float* b, float* x);
void dcholsl(double** a, int n, const double* p, const double* b, double* x);

// x = solution of A x = b by Cholesky decomposition of a copy of a, with p as
// the diagonal work vector; true. When a is not positive definite the system
// is solved without the unknowns whose row is zero (they get x = 0) by LU
// decomposition instead, and the result is false. a and b are unchanged; the
// program is never ended.
bool SolveCholeskyDouble(double** a, const double* b, int n, double* x, double* p);

// Solves the normal equations A x = b after dropping every variable without
// information, i.e. whose row of A is zero over the variables kept; a dropped
// variable gets x = 0. The kept system is solved by Cholesky decomposition,
// or by LU decomposition when that fails. p is a work vector over 1..n. False
// only when nothing was dropped and the Cholesky decomposition failed. a and
// b are unchanged; the program is never ended for a symmetric matrix.
bool SolveCholeskyReduced(double** a, const double* b, int n, double* x, double* p);

// Non-negative least squares on normal equations: minimizes
// 1/2 x'Ax - b'x subject to x >= 0 by the active-set method of Lawson and
// Hanson; b is replaced by the solution. a is only read (copy is accepted for
// the callers that pass it). The float system is solved in double precision
// by the solver of numerics/active_set_nnls.h. Variables whose row of a is
// entirely zero stay at 0; a variable whose column depends on the free ones
// is set aside, so the result always satisfies x >= 0 and its objective is
// never above that of x = 0. At most 3n passes of adding a variable are made;
// the solution reached by then is returned. Nothing is shown.
void NNLSFloat(float** a, float* b, int n, bool copy);

// Eigenvalues and eigenvectors of the symmetric matrix a by cyclic Jacobi
// rotations. d[1..n] receives the eigenvalues (unsorted), column k of v the
// normalized eigenvector of d[k], *nrot the number of rotations. The elements
// of a above the diagonal are destroyed. False, with the values reached so
// far, when 50 sweeps do not make the off-diagonal part vanish or when the
// eigenvalues are not finite.
bool jacobi(float** a, int n, float* d, float** v, int* nrot);

// Savitzky-Golay coefficients for a window of nl points to the left and nr to
// the right, derivative order ld and polynomial order m, in wrap-around order
// in c[1..np]: c[1] weights the point itself, c[1 + k] the point k to the
// left, c[np + 1 - k] the point k to the right; all other elements are 0.
// Applied to the window they give the coefficient of x^ld of the local
// least-squares polynomial (the smoothed value for ld = 0). np < nl + nr + 1,
// nl < 0, nr < 0, ld > m or nl + nr < m are a numerical failure (nrerror)
// "bad args in savgol".
void savgol(float* c, int np, int nl, int nr, int ld, int m);
