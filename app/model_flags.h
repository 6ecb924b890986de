// The model flags: one byte per model, set by the model commands.
#pragma once

#include <cstdint>

extern std::uint8_t bModelWormlike;  // "Continuous c(s) for wormlike chain" is selected
// The equilibrium exponential model: buoyant mass given (first byte) or
// computed from s and D (second byte); either byte selects it.
extern std::uint8_t bModelSedEq[2];
