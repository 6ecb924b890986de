// The signal of a species that does not diffuse: a sharp boundary with
// radial dilution in closed form, used by the discrete-species simulation
// and by the kernels of the distributions.
#pragma once

// Boundary rate of the step-function kernel: s omega^2 (1/s), or the
// velocity (cm/s) for the electrophoresis ls-g*(v) model; and the species' s
// (S, standard conditions) for the compressible solvent. Set by the caller
// before each species.
extern double dStepRate;
extern double dStepSpeciesS;

// The signal out[1..n] at the radii r[1..n] of a sharp boundary of amplitude
// a at elapsed time t (s) with radial dilution: sedimenting (dStepRate > 0)
// from the meniscus, floating (dStepRate <= 0) from the bottom, a band of
// the lamella width in zone models, moving linearly for ls-g*(v); optionally
// taken at the moment the scanning optics pass each radius, and in a
// compressible solvent while the inhomogeneous solvent has its static gradient.
void StepFunctionKernel(float a, double t, const float* r, float* out, int n);
