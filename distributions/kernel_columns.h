// Kernel columns: the signal of one grid component of unit loading in one
// scan, on the radii the scans are analysed at (the common grid, or the first
// scan's radii in a forward simulation), written into the kernel block
// ContiKernel[iCurrentKernelComponent][scan].
#pragma once

#include "lamm/step_function_kernel.h"

// The component whose columns are written (set by the caller).
extern int iCurrentKernelComponent;

// Stores the profile c(r) of nOld points, interpolated onto the target radii,
// as the column of the scan; for absorbance data (not intensity) with the
// radial resolution simulated, the column is averaged in transmission over
// fConvolutionRange. A scan or component outside the block writes nothing.
void StoreKernelScan(int scan, const double* r, const double* c, int nOld);
// The same for the given component: a worker solving components of its own
// names the one it stores.
void StoreKernelColumn(int component, int scan, const double* r, const double* c, int nOld);
// Adds the interpolated profile to the column (no averaging).
void AddToKernelScan(int scan, const double* r, const double* c, int nOld);
// The step-function signal of unit amplitude at elapsed time t (s), with the
// rate in dStepRate, as the column of the scan.
void StepKernelScan(int scan, double t);
