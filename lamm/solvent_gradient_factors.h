// The local solvent of the inhomogeneous-solvent model in the global
// solvers: the viscosity factor eta_w / eta(r) and the buoyancy factor
// (1 - vbar' rho(r)) / (1 - vbar rho_w) on the solver grid
// (LammSolverArrays.pViscosityFactor, pBuoyancyFactor), with which the
// species' standard-condition s and D become s(r) = s20,w V Q and
// D(r) = D20,w V; the transport elements with these factors; and the
// sedimentation coefficient in the mean solvent.
#pragma once

// The static gradient of a compressible solvent acts (and no dynamic one).
bool StaticSolventGradient();
// The dynamic gradient of the sedimenting co-solute acts.
bool DynamicSolventGradient();

// Allocates the factors for the solver grid x[1..N] (N = nAllocatedPoints;
// again when N changed) and fills them for the start of a solution: the
// compressed solvent at the set speed of the run, the solution at the
// co-solute's loading, or water (factors 1). False when memory is short.
bool InitSolventGradientFactors(const double* x);
// With the dynamic gradient: the factors from the co-solute's present
// profile, interpolated onto x[1..N]. Nothing without the co-solute's
// profile or the factors.
void UpdateSolventGradientFactors(const double* x);
// Releases the factors and the profiles on the grid.
void FreeSolventGradientFactors();

// The transport elements on the solver grid x up to node n (n beyond the
// grid counts as its last node): ∫ r V phi_i' phi_a' dr and
// ∫ r^2 V Q phi_i' phi_a dr, and the terms of an outflow end at node n.
double InhomDiffElement(int i, int a, const double* x, int n);
double InhomSedElement(int i, int a, const double* x, int n);
double InhomDiffBoundary(const double* x, int n);
double InhomSedBoundary(const double* x, int n);

// s (S, standard conditions) in the mean solvent: the solvent at 1 atm of
// the static gradient or the solution at the co-solute's loading; s itself
// without a gradient.
double ConvertSToSolvent(double s);
