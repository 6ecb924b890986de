// The data guards of the solution-constant and loading commands: the
// gradient guard of Run and Fit with its limit; the RT the switch between M
// and D assumes without loaded scans.
#pragma once

#include <cstdint>

// Run and Fit refuse data with four successive slopes steeper than
// fMaxGradient (signal units per cm) while the guard is on (at start).
extern std::uint8_t bFlagStrongGradients;
extern float fMaxGradient;

// RT (erg/mol) the switch between M and s and D and s assumes without loaded
// scans: 8.314e7 erg/(mol K) x 293 K.
inline constexpr float kRTAssumedWithoutScans = 24360019968.0f;
