// The sedimenting co-solute of the dynamic solvent gradient inside the global
// solvers: its profile on its own uniform grid from the meniscus to the
// bottom, kept in SolventGradientParams, loaded at the start of a solution
// and advanced over exactly the interval of every macromolecular step, with
// constant s and D or with the concentration-dependent laws (built-in CsCl
// or the polynomials of the coefficient files).
#pragma once

// The co-solute moves in the present solution: the inhomogeneous solvent
// with its co-solute switched on.
bool CosoluteGradientInRun();

// Reads the s(c) and D(c) coefficient files of SolventGradientParams into its
// coefficient vectors ([1..n]); with the built-in CsCl laws both stay empty.
// A missing or empty file leaves its vector empty.
void LoadCosoluteTables();
// The same reading whatever the co-solute's CsCl switch: the polynomial laws
// of the nonideal component take their coefficients from the same files.
void ReadCosoluteCoefficientFiles();

// Sizes the grid and profile vectors of SolventGradientParams for
// nCosoluteGridPoints and lays the grid from Meniscus to Bottom. False, with
// the vectors released and bCosoluteArraysAllocated clear, for a grid under
// three points, a cell without height or when memory is short.
bool AllocCosoluteArrays();
// Releases the vectors and the work arrays of the co-solute.
void FreeCosoluteArrays();

// The start of a solution: the arrays, the loading (with the zone model no
// co-solute within the lamella width from the meniscus), the coefficient
// tables of a concentration-dependent co-solute and the matrices at the
// present rotor speed; the co-solute clock back at 0; bCosoluteInSolution
// set. False when the arrays cannot be made: the solution cannot go on.
bool InitCosoluteGradient();

// Advances the co-solute from dCosoluteTime to the solver's dTime, at the
// rotor speed of that interval (the ramp's while the rotor accelerates). A
// zero pivot is shown, sets bSolverFailed and keeps the profile of the
// start. Nothing without the arrays or for an interval of length zero.
void StepCosoluteGradient();

// ∫ c r dr of the co-solute over the cell (mol/l cm^2).
double CosoluteAmount();
