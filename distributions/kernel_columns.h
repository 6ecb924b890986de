// Kernel columns: the signal of one grid component of unit loading in one
// scan, on the radii the scans are analysed at (the common grid, or the first
// scan's radii in a forward simulation), written into the kernel block
// ContiKernel[iCurrentKernelComponent][scan].
#pragma once

// The component whose columns are written (set by the caller).
extern int iCurrentKernelComponent;
// Boundary rate of the step-function kernel: s omega^2 (1/s), or the
// velocity (cm/s) for the electrophoresis ls-g*(v) model; and the species' s
// (S, standard conditions) for the compressible solvent. Set by the caller
// before each species.
extern double dStepRate;
extern double dStepSpeciesS;

// Stores the profile c(r) of nOld points, interpolated onto the target radii,
// as the column of the scan; for absorbance data (not intensity) with the
// radial resolution simulated, the column is averaged in transmission over
// fConvolutionRange. A scan or component outside the block writes nothing.
void StoreKernelScan(int scan, const double* r, const double* c, int nOld);
// Adds the interpolated profile to the column (no averaging).
void AddToKernelScan(int scan, const double* r, const double* c, int nOld);

// The signal out[1..n] at the radii r[1..n] of a sharp boundary of amplitude
// a at elapsed time t (s) with radial dilution: sedimenting (dStepRate > 0)
// from the meniscus, floating (dStepRate <= 0) from the bottom, a band of
// the lamella width in zone models, moving linearly for ls-g*(v); optionally
// taken at the moment the scanning optics pass each radius, and in a
// compressible solvent (SolventGradientParams).
void StepFunctionKernel(float a, double t, const float* r, float* out, int n);
