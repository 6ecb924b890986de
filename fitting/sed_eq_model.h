// The single-species equilibrium exponential model: one exponential in r^2
// per scan, c_i(r) = a_i exp(Mb w_i^2 (r^2 - r0^2) / 2RT_i) with a free
// amplitude a_i >= 0 per scan, and the time-invariant and radial-invariant
// noise of the data eliminated exactly; the buoyant molar mass Mb is given
// (species 1's molar mass with FitControl.bParamsAsM, times 1 - v rho) or
// follows from species 1's s and D (D in 1e-7 cm^2/s). The fit varies that
// one value by repeated Nelder-Mead runs.
#pragma once

#include <cstdint>

class TXLAWindow;

// Set while the fit evaluates the model: the arrays stay allocated between
// evaluations and the fits are written only at the end.
extern std::uint8_t bEqFitRunning;

// exp(Mb (rpm 2 pi / 60)^2 / (2 R T) (r^2 - r0^2)), T in C.
double EqExponential(double r, double Mb, double rpm, double T, double r0);

// The buoyant molar mass of species 1 at the temperature T (C).
double EqBuoyantMass(double T);

// Computes the amplitudes and the two noise vectors on the common grid and
// writes the fits, the species signals, pTINoise and pRINoise; the rmsd goes
// to FitControl.fRmsd (1e10 when the amplitudes cannot be had: a kernel that
// is not finite or a failed non-negative least squares, which leave every
// amplitude 0). Without meniscus and bottom: "set Meniscus and Bottom first".
void RunSedEqSingle(TXLAWindow* window);

// Fits the molar mass (or D) of species 1 when it is floated, else evaluates
// once; a key press stops the fit after its current minimization, and the
// fits of the best value found are written.
void FitSedEqSingle(TXLAWindow* window);
