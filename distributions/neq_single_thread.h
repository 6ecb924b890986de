// The normal equations of a distribution fit on the window's thread, one
// function per treatment of the systematic noise. Each builds ppNormalMatrix
// (both triangles), pNormalRhs and dDataSumOfSquares from ContiKernel and
// ppGridData over the grid fit range by the blocked product of the threaded
// build (the same bits) and leaves the means of its treatment in the
// normal-equations block. The data and kernel are centred in copies and so
// come back bit for bit. Before every panel of rows the keyboard is polled; a
// key (or bAbortComputation already set) sets bAbortComputation and leaves
// the equations zero. Every task formed shows the fraction of the tasks done.
#pragma once

// No noise: the data less the fixed Baseline.
void CalcNormalEquations();
// A constant baseline eliminated (grand means subtracted).
void CalcNormalEquationsBaseline();
// Time-invariant noise eliminated (per grid point means over the scans).
void CalcNormalEquationsTI();
// Radial-invariant noise eliminated (per scan means over the fit range).
void CalcNormalEquationsRI();
// Both noises eliminated.
void CalcNormalEquationsTIRI();
// The data sets iSubsetFirst..iSubsetLast only (the average of a time window
// of the I(Rh,t) model), a constant baseline eliminated, over
// nKernelComponents.
void CalcNormalEquationsWindow();
// Component 1 has the fixed amplitude that its kernel already holds: the data
// are reduced by it with unit weight, both noises are eliminated, and the
// nKernelComponents - 1 rows and columns belong to components 2..n. Sets
// bFixedBufferComponent and dFixedBufferAmplitude.
void CalcNormalEquationsFixedBuffer(double amplitude);

// The amplitude recorded by the fixed-buffer build.
extern double dFixedBufferAmplitude;
