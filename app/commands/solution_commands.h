// The data guards of the solution-constant and loading commands: the
// gradient guard of Run and Fit with its limit.
#pragma once

#include <cstdint>

// Run and Fit refuse data with four successive slopes steeper than
// fMaxGradient (signal units per cm) while the guard is on (at start).
extern std::uint8_t bFlagStrongGradients;
extern float fMaxGradient;
