// Element integrals of the linear hat functions phi_i of a radial grid
// x[1..N] (1-based, rising), with the sector weights r and r^2, in closed
// form, for the global finite-element solvers. The fixed-grid solver takes
// them on its grid truncated at a range end n: node n then has its left
// element only and every index beyond n gives 0. The moving-hat solvers take
// them on their reference grid, whose two end nodes they move within a hat
// period; their two transport elements have their own closed forms in the
// first two and last two rows, and an outflow bottom adds its terms there.
//
// Every function returns 0 for an index outside 1..N (or 1..n) and for two
// indices more than one node apart.
#pragma once

// ∫ r phi_i over the grid up to node n (n larger than N counts as N).
double HatIntegralRange(const double* x, int N, int i, int n);
// ∫ r phi_i phi_j up to node n.
double HatMassRange(const double* x, int N, int i, int j, int n);
// ∫ r phi_i' phi_j' up to node n.
double HatDiffRange(const double* x, int N, int i, int j, int n);
// ∫ r^2 phi_i' phi_j up to node n (the differentiated hat is the row's).
double HatSedRange(const double* x, int N, int i, int j, int n);

// The moving-hat reference grid. `outflow` adds the bottom terms that make
// the bottom an outflow boundary (back-diffusion shut off).
// ∫ x phi_i phi_j.
double MovingHatElementC(const double* x, int N, int i, int j);
// ∫ x phi_i' phi_j'; with outflow (N, N-1) gains x_N/h_N and (N, N) loses it.
double HatStiffElement(const double* x, int N, int i, int j, bool outflow);
// ∫ x^2 phi_i' phi_j; with outflow (N, N) loses x_N^2.
double HatSedElement(const double* x, int N, int i, int j, bool outflow);
// The frame transport element: -∫ x^2 phi_i phi_j' inside, closed forms in
// the rows and columns of the two end nodes on each side.
double MovingHatElementA(const double* x, int N, int i, int j);
// The co-moving transport element: 2 ∫ x phi_i phi_j inside, closed forms at
// the ends; with outflow (N, N) gains x_N^2.
double MovingHatElementB(const double* x, int N, int i, int j, bool outflow);
// ∫ x phi_i.
double MovingHatElementVec(const double* x, int N, int i);

// The triple integrals of the hat-grid solver, whose s and D vary linearly
// between nodes: ∫ x^2 phi_k phi_i' phi_j and ∫ x phi_k phi_i' phi_j', over the
// elements that hold all three nodes (0 where none does).
double HatTripleSedR2(const double* x, int N, int i, int j, int k);
double HatTripleDiffR(const double* x, int N, int i, int j, int k);
// ∫ x phi_i phi_j phi_k: the storage of a product of two profiles.
double HatTripleMassR(const double* x, int N, int i, int j, int k);
