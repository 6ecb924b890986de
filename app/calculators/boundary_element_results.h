// The diffusion coefficients that boundary-element hydrodynamics programs
// compute for a particle model at several triangulation levels, their
// extrapolation to an infinitely fine triangulation, and the sedimentation
// coefficient that follows for a molar mass and partial-specific volume.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One triangulation level: the number of triangles and its D (cm^2/s).
struct BoundaryElementModel {
    float triangles = 0;
    float diffusion = 0;
};

// The records read from the first 100: each starts at "Number of Surface
// Patches" followed by the triangle count; its D is the number after the
// next "DTT(EXACT) =". A word that is no number reads as 0; a record
// without a triangle count from 1 to 1e9 or without a D in (0, 1) cm^2/s
// cannot be extrapolated and is left out; leftOut, when given, receives a
// line for each such record saying which it was and why. Sorted by triangle
// count, the largest first.
std::vector<BoundaryElementModel> ParseBoundaryElementOutput(
    std::string_view text, std::vector<std::string>* leftOut = nullptr);

// The straight line of D over 1/N through the finest models, extrapolated
// to 1/N = 0: one model gives its D; two or three are fitted together; of
// four or more the coarsest is dropped while that lowers the residual sum
// below 0.3 times the sum with it, down to three. Equal triangle counts
// give the mean D.
struct DiffusionExtrapolation {
    float d0 = 0;     // D at 1/N = 0 (cm^2/s)
    float slope = 0;  // dD / d(1/N)
    int used = 0;     // models in the fit: the first (finest) ones
};
DiffusionExtrapolation ExtrapolateDiffusion(const std::vector<BoundaryElementModel>& models);

// The s-value (S) of a particle of molar mass M (Da) and partial-specific
// volume vbar (ml/g) with diffusion coefficient D (cm^2/s) in water at
// 20 degrees C: s = M D (1 - vbar rho_w) / (R T).
double StandardSValue(double molarMass, double vbar, double diffusion);

// The report of the reading: the records, the extrapolation and the
// s-value, ending in the question whether to show the plot.
std::string BoundaryElementReport(const std::string& path,
                                  const std::vector<BoundaryElementModel>& models,
                                  const DiffusionExtrapolation& fit, double molarMass, double vbar,
                                  double s);
