// The reacting-system block of the global solvers' work arrays
// (LammSolverArrays.pReactingBlock) and the base arrays the reacting solver
// borrows. Every array is [1..N]. The element matrices of a run: M in the
// base mass arrays, the transport of free A and free B (D ∫ r phi_i' phi_j'
// - w^2 s ∫ r^2 phi_i' phi_j) in three arrays each, and for the complex the
// storage K ∫ r phi_i phi_j phi_k and the transport
// K [D_AB ∫ r phi_i' (phi_j phi_k)' - w^2 s_AB ∫ r^2 phi_i' phi_j phi_k] of
// the seven triples of every row, (j, k) = (i + kTripleJ[m], i + kTripleK[m])
// of lamm/association_block.h, j the node of free A and k that of free B.
#pragma once

#include "lamm/association_block.h"
#include "state/lamm_solver_state.h"

namespace reacting_block {

using association_block::kTripleJ;
using association_block::kTripleK;
using association_block::kTriples;

inline double* Block(int k) {
    return LammSolverArrays.pReactingBlock[k];
}
// Free A and free B at the new time level, at the start of the step and one
// step earlier.
inline double* FreeA() {
    return Block(1);
}
inline double* FreeB() {
    return Block(2);
}
inline double* FreeAOld() {
    return Block(3);
}
inline double* FreeBOld() {
    return Block(4);
}
inline double* FreeAPrev() {
    return Block(5);
}
inline double* FreeBPrev() {
    return Block(6);
}
// The old level's part of each constituent equation of the current step.
inline double* ExplicitA() {
    return Block(7);
}
inline double* ExplicitB() {
    return Block(8);
}
inline double* Complex() {
    return Block(9);
}
// Transport of free A (sub, diag, sup) and of free B.
inline double* StiffA(int part) {
    return Block(10 + part);
}
inline double* StiffB(int part) {
    return Block(13 + part);
}
inline double* ComplexStorage(int m) {
    return Block(16 + m);
}
inline double* ComplexTransport(int m) {
    return Block(16 + kTriples + m);
}

// The block elimination of a Newton pass: D'^-1 U of every row (four
// arrays, row-major 2 x 2) and D'^-1 r' (two arrays), in the base arrays
// that no other solver uses during a reacting run.
inline double* Factor(int e) {
    double* const parts[4] = {LammSolverArrays.pSysSub, LammSolverArrays.pSysDiag,
                              LammSolverArrays.pSysSup, LammSolverArrays.pGamma};
    return parts[e];
}
inline double* Update(int e) {
    return e == 0 ? LammSolverArrays.pRhs : LammSolverArrays.pSpare;
}

}  // namespace reacting_block
