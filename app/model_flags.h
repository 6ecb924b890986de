// The model flags: one byte per model, set by the model commands.
#pragma once

#include <cstdint>

extern std::uint8_t bModelWormlike;  // "Continuous c(s) for wormlike chain" is selected
