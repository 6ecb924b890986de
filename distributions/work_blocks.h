// The two memory blocks of a distribution run: the kernel block (the
// simulated signal of every unknown at every scan and grid point, single
// precision) and the normal-equations block (normal matrix, its regularized
// copy, right-hand side, solution, the centring means of the noise variants
// and every work array of the solvers, double precision). Each is one zeroed
// allocation; at most one of each exists at a time.
#pragma once

// Kernel block: ContiKernel[i][j] (i = 1..count, j = 1..nScans) points to the
// nPoints + 1 floats of unknown i in scan j, rows in the block in the order
// unknown 1 scan 1, unknown 1 scan 2, ..., unknown 2 scan 1, ... Releases an
// existing block first. False, with no message, when the memory is not
// available (or the sizes do not fit in memory at all); the count is
// remembered even then.
bool AllocKernelArrays(int count, int nScans, int nPoints);
// Releases the block when it exists; otherwise does nothing.
void FreeKernelArrays(int count);
// The unknowns the kernel block holds (0 without a block).
int KernelArrayCount();

// Normal-equations block for n unknowns: one zeroed block of
// (n + 1) x (nScans + nPoints + 3n + 12) doubles carved, in this order, into
// the arrays below, plus the passive-set flags piNNLSPassive[1..n]. Releases
// an existing block first. On failure shows "could not allocate arrays,
// increase memory or take fewer scans" in the error box (in batch mode too)
// and returns false; the program goes on.
bool AllocNormalEquations(int n, int nScans, int nPoints);
// Releases the block when it exists and clears every pointer; releases
// piNNLSPassive in every case. Freeing twice does nothing harmful.
void FreeNormalEquations(int n);

// The arrays of the normal-equations block, 1-based; matrices have n rows of
// n + 1 (or nScans + 1, nPoints + 1) doubles, element 0 unused.
extern double** ppKernelScanMeans;   // per unknown, per scan mean of its kernel
extern double** ppKernelPointMeans;  // per unknown, per grid point mean over the scans
extern double* pDataScanMeans;       // per scan mean of the data
extern double* pDataPointMeans;      // per grid point mean of the data over the scans
extern double* pNormalRhs;           // right-hand side A'y
extern double** ppNormalMatrix;      // normal matrix A'A (symmetric)
extern double** ppNormalMatrixCopy;  // A'A plus the regularization term: what NNLS solves
extern double* pContiSolution;       // the solution x
extern double* pNNLSGradient;        // gradient w = b - M x of NNLS
extern double** ppNNLSWork;          // compacted passive system, factorized in place
extern double* pNNLSWorkRhs;         // its right-hand side
extern double* pNNLSDiag;            // Cholesky diagonal
extern double* pNNLSWorkSolution;    // solution of the compacted system
extern double* pNNLSTrial;           // trial solution on all unknowns
extern double* pKernelGrandMeans;    // per unknown grand mean of its kernel
extern double* pMaxEntStepRhs;       // right-hand side of the maximum-entropy step
extern double* pContiSolution2;      // the second solution (both regularizations shown)
extern int* piNNLSPassive;           // 1 = the unknown is free, 0 = held at zero

// The block itself and its size in doubles (0 without a block).
extern double* pNormalEquationsBlock;
extern long long nNormalEquationsBlockSize;

// Sum of squares y'y of the data the normal equations were built from; the
// builders write it.
extern double dDataSumOfSquares;
