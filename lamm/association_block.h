// The association block of the global solvers' work arrays
// (LammSolverArrays.pAssocBlock), as both solvers of an interacting
// component use it: node s and D, the seven diffusion and the seven
// sedimentation triple integrals of every row, and the predicted profile.
// The seven triples of row i are (j, k) = (i + kTripleJ[m], i + kTripleK[m]):
// (i-1, i-1), (i-1, i), (i, i-1), (i, i), (i, i+1), (i+1, i), (i+1, i+1),
// where j is the node of the undifferentiated or second differentiated hat
// and k the node whose s or D multiplies the integral.
#pragma once

#include "lamm/global_fe_integrals.h"
#include "state/lamm_solver_state.h"

namespace association_block {

constexpr int kTriples = 7;
constexpr int kTripleJ[kTriples] = {-1, -1, 0, 0, 0, 1, 1};
constexpr int kTripleK[kTriples] = {-1, 0, -1, 0, 1, 0, 1};

inline double* SedNode() {
    return LammSolverArrays.pAssocBlock[1];
}
inline double* DiffNode() {
    return LammSolverArrays.pAssocBlock[2];
}
// ∫ r phi_k phi_i' phi_j' of triple m.
inline double* TripleDiff(int m) {
    return LammSolverArrays.pAssocBlock[3 + m];
}
// ∫ r^2 phi_k phi_i' phi_j of triple m (without w^2).
inline double* TripleSed(int m) {
    return LammSolverArrays.pAssocBlock[3 + kTriples + m];
}
inline double* Predicted() {
    return LammSolverArrays.pConc2;
}

// The seven diffusion and sedimentation triples of row i over the nodes
// x[1..N].
inline void FillTriples(const double* x, int N, int i) {
    for (int m = 0; m < kTriples; ++m) {
        TripleDiff(m)[i] = HatTripleDiffR(x, N, i, i + kTripleJ[m], i + kTripleK[m]);
        TripleSed(m)[i] = HatTripleSedR2(x, N, i, i + kTripleJ[m], i + kTripleK[m]);
    }
}

}  // namespace association_block
