// Kernel columns of the light-scattering distributions: the correlation
// term of one grid component (diffusion coefficient D in cm^2/s, amplitude
// A) in every measurement, written into the kernel block
// ContiKernel[iCurrentKernelComponent][measurement].
#pragma once

// For every loaded measurement, on the common lag grid; in a forward
// simulation (kernels on the measurements' own lag axes) over each
// measurement's own axis and points. A key press sets the stop flag and the
// columns go on. False, after "no field ACF in DLS distribution model" in
// the error box, when a measurement holds g(2)-1 values.
bool DLSKernel(double D, double A);

// The same over the measurements first..last (1-based, in time order) on
// the common lag grid: the windows of a time course, each holding its
// window's average.
bool DLSKernelColumn(double D, double A, int first, int last);
