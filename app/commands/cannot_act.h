// The one line a menu command says when it cannot act in the program's
// present state, instead of doing nothing in silence, and the reasons that
// several commands share.
#pragma once

#include <string_view>

// The info cue, then a box captioned with the command's name that says why.
void SayCannotAct(std::string_view command, std::string_view why);

inline constexpr const char* kNoDataLoaded = "no data are loaded";
inline constexpr const char* kNoDlsData = "no DLS data are loaded";
inline constexpr const char* kNoTiNoise =
    "no TI noise has been fitted: switch on TI noise in Parameters and fit first";
inline constexpr const char* kNoRiNoise =
    "no RI noise has been fitted: switch on RI noise in Parameters and fit first";
inline constexpr const char* kNoDistribution =
    "no continuous distribution has been calculated: choose a continuous model such as c(s) "
    "and Run or Fit first";
