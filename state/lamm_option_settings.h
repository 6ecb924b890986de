// The Lamm-equation options that the data loaders consult.
#pragma once

#include <cstdint>

// Time base "times from w^2t": each scan's time in use is its w^2t / omega^2.
extern std::uint8_t bTimesFromW2t;
// Each point's time is corrected for the radial scanning speed.
extern std::uint8_t bSimulateTimeResolution;
