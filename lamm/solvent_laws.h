// The density and viscosity of the local solvent of the inhomogeneous-solvent
// model: the solvent compressed by the centrifugal pressure, and a solution
// of a co-solute whose density and viscosity follow a series in its
// concentration c (mol/l) with the coefficients of the settings.
//
// Both series read a concentration below zero (a numerical undershoot of a
// computed profile) as zero: the square-root term would otherwise be NaN.
#pragma once

// eta(c) = eta_w (A1 + 1e-3 A2 sqrt(c) + 1e-2 A3 c + 1e-3 A4 c^2 + 1e-4 A5 c^3)
// in Pa s, over the coefficients a[1..n] present (beyond the fifth ignored);
// eta_w (water at 20 C) without coefficients.
double SolutionViscosity(const double* a, int n, double c);
// rho(c) = B1 + 1e-3 B2 sqrt(c) + 1e-2 B3 c + 1e-3 B4 c^2 + 1e-4 B5 c^3
// + 1e-6 B6 c^4 in g/ml, over the coefficients b[1..n] present (beyond the
// sixth ignored); rho_w (water at 20 C) without coefficients.
double SolutionDensity(const double* b, int n, double c);
// The density out[1..n] of a solvent of density rho0 (g/ml) at 1 atm and
// compressibility kappa (1/MPa) at the radii grid[1..n] (cm), under the
// pressure of the column from the meniscus (cm) at the rotor speed rpm:
// rho0 / (1 - kappa P), P = 1/2 (1000 rho0) w^2 (r^2 - m^2) 1e-4 1e-6 MPa.
// kappa = 0 gives rho0 everywhere.
void CompressedDensityProfile(double* out, const double* grid, int n, double rho0, double kappa,
                              double rpm, double meniscus);

// The same laws with the coefficients of LocalSolventParams.
double CosoluteViscosity(double c);
double CosoluteDensity(double c);
// The compressed solvent at the rotor speed of the first loaded scan (0, no
// compression, without scans) and the meniscus of the model parameters.
void CompressedSolventDensity(double* out, const double* grid, int n, double rho0, double kappa);
