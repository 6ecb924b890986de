// Transforms of the shown distribution after a run: its s axis to standard
// conditions (s20,w), its s axis to Stokes radii with the distribution
// re-weighted to keep its area, and its division by a polynomial in the
// abscissa (a size-dependent signal). They work in place on the grid and both
// distributions and redraw the distribution plot.
#pragma once

#include <cstdint>
#include <string>

// A transform command has changed the shown distribution (the commands set
// it and refuse to transform twice); the distribution is shown over Stokes
// radii. The next distribution run clears both.
extern std::uint8_t bDistributionTransformed;
extern std::uint8_t bDistributionInStokesRadii;

// For the models over s only: s_i times f = SToS20w(1, ...), both
// distributions divided by f (their areas kept), x-axis text "s20 [S]".
// False, changing nothing, for every other model and when f is 0 or not
// finite (a particle as dense as the buffer). viscosity in Pa s.
bool TransformDistributionToS20w(float vbar, float vbar20, float viscosity, float density);
// True when the distribution shown is one of sedimentation coefficients (of
// a continuous model over s, or the van Holde-Weischet transform), the only
// kind transformed to s20,w.
bool DistributionIsOverS();
// The grid becomes the Stokes radius (nm) of each s20,w, each distribution
// is weighted by 2 Rh and scaled back to its former area (a zero
// distribution stays zero); x-axis text "Rh [nm]". Always true.
bool TransformDistributionToStokesRadius(float vbar);
// Divides both distributions by p(x) = q0 + q1 x + ... with the
// coefficients of the vector file (one per line), x the grid value; a point
// where p is 0 is left as it is. A file that cannot be read or gives no
// coefficient (empty, text, a folder, a refused value), or a p or a quotient
// that is not finite at some point, changes nothing and is said in the error
// box, naming the file (false). The plot is not redrawn.
bool DivideDistributionByPolynomial(const std::string& path);
