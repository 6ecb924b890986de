// Normal equations of a subset of scans for the ls-g*(s) of the subset: the
// kernels ContiKernel[i][scan] and the gridded data ppGridData[scan] of the
// scans at time-order positions first..last, over the grid's fit range,
// written into the normal-equations block (ppNormalMatrix, pNormalRhs,
// dDataSumOfSquares) for nKernelComponents unknowns. The variants remove the
// systematic noise by centring data and kernels alike, without changing
// either in place.
#pragma once

// The variant the noise options select ("Fit Time Independent Noise" with
// or without "Fit RI Noise"; otherwise RI noise, the linear baseline or
// nothing).
void SubsetNormalEquationsOfOptions(int first, int last);

// Nothing removed.
void SubsetNormalEquations(int first, int last);
// The mean over all the subset's points removed (a common baseline).
void SubsetNormalEquationsBaseline(int first, int last);
// The mean over the subset's scans at every grid point removed.
void SubsetNormalEquationsTI(int first, int last);
// Every scan's mean over the grid range removed.
void SubsetNormalEquationsRI(int first, int last);
// Grid-point and scan means removed, the overall mean added back.
void SubsetNormalEquationsTIRI(int first, int last);
