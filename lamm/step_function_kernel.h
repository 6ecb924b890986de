// The signal of a species that does not diffuse: a sharp boundary moving
// with the sedimentation rate dStepRate and a plateau diluted radially, in
// closed form. With the scanner's speed simulated, each radius is taken at
// the moment the optics pass it.
#pragma once

// w^2 s (1/s) of the species whose step is computed; set by the caller
// before each species.
extern double dStepRate;

// The step of amplitude a at time t (s) on the radii r[1..n] into out[1..n]:
// a sedimenting boundary leaves the meniscus, a floating one (dStepRate <= 0)
// the bottom; zone models carry a band of the lamella width. Absorbance (not
// intensity) is averaged over the radial resolution when that is simulated.
void StepFunctionKernel(float a, double t, float* r, float* out, int n);
