/*
 * Builds the tridiagonal stiffness matrix for s and D that vary from node to node. Prepare
 * computes the mass terms and seven diffusion and sedimentation integrals per row once for a grid
 * and rotor speed; Assemble then only weights the stored integrals with the node values, so new s
 * or D need no new integration.
 */
#include "lamm/linear_coefficient_stiffness.h"

#include "lamm/uniform_fe_integrals.h"

namespace {

// Offsets of j and k from i for the seven integrals of a row.
constexpr int kOffsetJ[7] = {-1, 0, -1, 0, 1, 0, 1};
// j is the matrix column and k the node whose s or D weights the integral. Pairs with j and k on
// opposite sides of i are left out, as those elements do not overlap. Assemble relies on this
// order.
constexpr int kOffsetK[7] = {-1, -1, 0, 0, 0, 1, 1};

}  // namespace

void LinearCoefficientStiffness::Prepare(const double* r, int n, double h, double omega) {
    n_ = n;
    const std::size_t size = static_cast<std::size_t>(n) + 2;
    massLower_.assign(size, 0.0);
    massDiag_.assign(size, 0.0);
    massUpper_.assign(size, 0.0);
    diffusion_.assign(size, {});
    sedimentation_.assign(size, {});
    // The speed is folded into the stored sedimentation integrals, so a new omega needs a new
    // Prepare.
    const double scale = omega * omega * 1e-13;
    for (int i = 1; i <= n; ++i) {
        massLower_[i] = UniformGridMass(r, n, h, i, i - 1);
        massDiag_[i] = UniformGridMass(r, n, h, i, i);
        massUpper_[i] = UniformGridMass(r, n, h, i, i + 1);
        for (int m = 0; m < 7; ++m) {
            const int j = i + kOffsetJ[m];
            const int k = i + kOffsetK[m];
            diffusion_[i][m] = UniformGridDiffusion3(r, n, h, i, j, k);
            sedimentation_[i][m] = UniformGridSedimentation3(r, n, h, i, j, k) * scale;
        }
    }
}

void LinearCoefficientStiffness::Assemble(const double* s, const double* D, double* lower,
                                          double* diag, double* upper) const {
    for (int i = 1; i <= n_; ++i) {
        const std::array<double, 7>& d = diffusion_[i];
        const std::array<double, 7>& b = sedimentation_[i];
        // Node values beyond the grid carry zero integrals.
        const double sPrev = i > 1 ? s[i - 1] : 0.0;
        const double dPrev = i > 1 ? D[i - 1] : 0.0;
        const double sNext = i < n_ ? s[i + 1] : 0.0;
        const double dNext = i < n_ ? D[i + 1] : 0.0;
        lower[i] = -(dPrev * d[0] + D[i] * d[2]) + (sPrev * b[0] + s[i] * b[2]);
        // Column j = i takes entries 1, 3 and 5, where k is i - 1, i and i + 1.
        diag[i] = -(dPrev * d[1] + D[i] * d[3] + dNext * d[5]) +
                  (sPrev * b[1] + s[i] * b[3] + sNext * b[5]);
        upper[i] = -(D[i] * d[4] + dNext * d[6]) + (s[i] * b[4] + sNext * b[6]);
    }
}
