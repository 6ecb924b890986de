// The Lamm operator on a uniform grid when s and D vary with the local
// concentration: both are taken linear between their node values, so the
// stiffness is
//   K(i,j) = -sum_k D_k int phi_i' phi_j' phi_k r dr
//            + w^2 1e-13 sum_k s_k int phi_i' phi_j phi_k r^2 dr,
// with no flux through meniscus and bottom. The seven integrals of each row
// depend only on the grid and the rotor speed, so they are kept and the
// stiffness for new node values costs a few multiplications per row.
//
// Arrays are 1-based over the nodes; row i of a tridiagonal matrix holds
// (i, i-1), (i, i), (i, i+1) in lower, diag and upper.
#pragma once

#include <array>
#include <vector>

class LinearCoefficientStiffness {
  public:
    // Integrals on the uniform grid r[1..n] of spacing h at angular velocity
    // omega (rad/s); also the mass matrix int phi_i phi_j r dr.
    void Prepare(const double* r, int n, double h, double omega);
    // K for the node values s[1..n] (S) and D[1..n] (cm^2/s).
    void Assemble(const double* s, const double* D, double* lower, double* diag,
                  double* upper) const;

    const std::vector<double>& MassLower() const { return massLower_; }
    const std::vector<double>& MassDiag() const { return massDiag_; }
    const std::vector<double>& MassUpper() const { return massUpper_; }

  private:
    int n_ = 0;
    std::vector<double> massLower_, massDiag_, massUpper_;
    // Per row, for (j,k) = (i-1,i-1), (i,i-1), (i-1,i), (i,i), (i+1,i),
    // (i,i+1), (i+1,i+1); sedimentation already times w^2 1e-13.
    std::vector<std::array<double, 7>> diffusion_, sedimentation_;
};
