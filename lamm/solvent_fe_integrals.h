// Element integrals of the linear hat functions phi_i of a radial grid
// x[1..L] (1-based, rising) in a solvent whose viscosity factor V(r) and
// buoyancy factor Q(r) are given at the nodes and linear between them, with
// the sector weights r and r^2, in closed form. The grid ends at node L:
// node L has its left element only, and indices outside 1..L, or more than
// one node apart, give 0.
#pragma once

// The integrals of one element k = [x_k, x_(k+1)] of length h from which the
// elements below are summed: ∫ r^2 V Q phi_k dr / h (falling hat),
// ∫ r^2 V Q phi_(k+1) dr / h (rising hat) and ∫ r V dr / h^2.
struct SolventElementIntegrals {
    double sedFalling = 0;
    double sedRising = 0;
    double diffusion = 0;
};
SolventElementIntegrals SolventElement(const double* x, const double* V, const double* Q, int k);

// ∫ r V phi_i' phi_j' dr.
double SolventDiffElement(const double* x, const double* V, int i, int j, int L);
// ∫ r^2 V Q phi_i' phi_j dr (the differentiated hat is the row's).
double SolventSedElement(const double* x, const double* V, const double* Q, int i, int j, int L);
// The diffusion and sedimentation terms of an outflow end at node L:
// x_L V_L / (x_L - x_(L-1)) and V_L Q_L x_L^2.
double SolventDiffBoundary(const double* x, const double* V, int L);
double SolventSedBoundary(const double* x, const double* V, const double* Q, int L);
