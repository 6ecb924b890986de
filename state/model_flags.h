// The model flags: one byte per model, set by the model commands.
#pragma once

#include <cstdint>

extern std::uint8_t bModelWormlike;  // "Continuous c(s) for wormlike chain" is selected
// The equilibrium exponential model: buoyant mass given (first byte) or
// computed from s and D (second byte); either byte selects it.
extern std::uint8_t bModelSedEq[2];
// The special cell geometries and electrophoresis; the per-species solver
// refuses to run while any of them is selected.
extern std::uint8_t bModelLinearGeometry;
extern std::uint8_t bModelExternalLoading;
extern std::uint8_t bModelGeometry282;
extern std::uint8_t bModelElectrophoresis;
