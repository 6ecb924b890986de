// The species' s and D moved between the conditions of the inhomogeneous
// solvent and standard conditions (water at 20 C), which the solvers work
// with while the model is on; the solution constants follow.
#pragma once

class TXLAWindow;

// Water at 20 C: density (g/ml) and viscosity (Pa s).
inline constexpr double kWaterDensity20 = 0.99823;
inline constexpr double kWaterViscosity20 = 0.001002;

// The macromolecule neither sinks nor floats in the solvent (vbar_b rho_s
// = 1): its s there is 0 whatever its s20,w, which cannot be worked out.
bool SolventIsNeutrallyBuoyant();

// s20,w = s f (1 - vbar rho_w) / (1 - vbar_b rho_s) and D20,w = D f, with f
// the solvent's viscosity relative to water, rho_s its density and vbar_b
// the solvated vbar with the dynamic gradient, else vbar; a D of 0 or less
// becomes 0. Species given by M are converted as D (through "Fit M and s"
// and back). The solution constants become water's; under a continuous
// model its density and viscosity slots follow. Marks the species as held
// at standard conditions.
void ConvertSpeciesToStandardConditions(TXLAWindow* window);

// The reverse: s = s20,w / (f (1 - vbar rho_w) / (1 - vbar_b rho_s)),
// D = D20,w / f; the solution constants become the solvent's (with the
// dynamic gradient vbar becomes the solvated vbar).
void ConvertSpeciesToExperimentalConditions(TXLAWindow* window);
