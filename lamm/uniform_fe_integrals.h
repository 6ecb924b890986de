// Element integrals of the hat functions phi_i on a uniform radial grid
// r[1..n] of spacing h, with the sector weights r and r^2, in closed form.
// Indices outside 1..n, or further than one node apart, give 0. The
// differentiated hat comes first.
//
// The three-index forms carry a third hat phi_k, so that a coefficient that
// varies linearly between the nodes (its node values times phi_k, summed over
// k) enters the stiffness exactly.
#pragma once

// int phi_i phi_j r dr
double UniformGridMass(const double* r, int n, double h, int i, int j);
// int phi_i' phi_j' phi_k r dr
double UniformGridDiffusion3(const double* r, int n, double h, int i, int j, int k);
// int phi_i' phi_j phi_k r^2 dr
double UniformGridSedimentation3(const double* r, int n, double h, int i, int j, int k);
