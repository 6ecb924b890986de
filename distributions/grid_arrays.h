// The grid and distribution arrays of a continuous distribution, all 1-based
// over the nGridArrayPoints grid points (the kernel block is ContiKernel,
// distribution_state.h), and the two-dimensional arrays of the c(s,ff0)
// models over n2DComponents points (s index fastest).
#pragma once

#include <cstdint>

// ContiArrays[0]: the grid (s in S; log10 of the Stokes radius for
// light-scattering data; 0 for the molar-mass models after the set-up, the s
// of each point during a run); [1]: the distribution; [2]: the second
// distribution (Tikhonov-Phillips when both regularizations are shown).
extern float* ContiArrays[3];
// The companion abscissa: M (g/mol) where the model has a molar mass, the grid
// itself where it has none, log10 of D for light-scattering data.
extern float* pContiGridAux;
// The abscissa of the prior pMaxEntPrior.
extern double* pMaxEntPriorX;
// The number of points the arrays above were allocated for (0: none).
extern int nGridArrayPoints;

// The two-dimensional grid: value, M, s, f/f0, D (cm^2/s), Stokes radius (nm)
// per point; the f/f0 axis over fFf0Count values (the prior over it is
// p2DFf0Prior).
extern float* p2DValues;
extern float* p2DMass;
extern float* p2DS;
extern float* p2DFf0;
extern float* p2DD;
extern float* p2DRh;
extern float* p2DFf0Axis;
extern int n2DArrayPoints;  // points the 2-D arrays hold
extern int nFf0AxisPoints;  // values the f/f0 axis and its prior hold

// Allocates the grid arrays for n points (zeroed, the prior at 0.01 each),
// releasing earlier ones. Releasing arrays clears a distribution plot, which
// views them, first.
void AllocGridArrays(int n);
// Allocates the two-dimensional arrays for `points` grid points and `axis`
// f/f0 values (zeroed), releasing earlier ones.
void Alloc2DArrays(int points, int axis);
// Releases every array above and the prior; the pointers become null.
void FreeGridArrays();
