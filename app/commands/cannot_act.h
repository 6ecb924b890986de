// The one line a menu command says when it cannot act in the program's
// present state, instead of doing nothing in silence; the reasons that
// several commands share; and what a command needs before it can act, which
// the window's dispatch checks for every command (the command table names
// each command's needs).
#pragma once

#include <string_view>

// The info cue, then a box captioned with the command's name that says why.
void SayCannotAct(std::string_view command, std::string_view why);

inline constexpr const char* kNoDataLoaded = "no data are loaded";
inline constexpr const char* kNoDlsData = "no DLS data are loaded";
inline constexpr const char* kNotForDlsData = "not implemented for DLS data";
inline constexpr const char* kNoTiNoise =
    "no TI noise has been fitted: switch on TI noise in Parameters and fit first";
inline constexpr const char* kNoRiNoise =
    "no RI noise has been fitted: switch on RI noise in Parameters and fit first";
inline constexpr const char* kNoNoise =
    "no systematic noise has been fitted: switch on TI or RI noise in Parameters and fit first";
inline constexpr const char* kNoNoiseOfDlsData =
    "light-scattering data have no systematic noise: TI and RI noise are fitted to sedimentation "
    "scans only";
inline constexpr const char* kNoHistogramOfDlsData =
    "the residuals histogram is not shown for light-scattering data";
inline constexpr const char* kNoDistribution =
    "no continuous distribution has been calculated: choose a continuous model such as c(s) "
    "and Run or Fit first";
inline constexpr const char* kNoFit = "no fit has been made yet: Run or Fit a model first";
inline constexpr const char* kNotInterferenceData = "the loaded scans are not interference data";
inline constexpr const char* kNotIntensityData = "the loaded scans are not intensity data";
inline constexpr const char* kNoRealtimeUpdate = "no realtime update of files is running";
inline constexpr const char* kNoMstarDisplay =
    "the M* transformation is not shown: choose transform equilibrium data and calculate M* "
    "first";
inline constexpr const char* kSoundsOff =
    "sounds are switched off: switch them on with Sound in the Options menu";

// What a command needs before it can act beyond the kinds of data it is
// for (which the command table's declaration of data kinds names), as bits
// of CommandRow::needs.
enum CommandNeed : unsigned {
    kNeedsFit = 1u << 0,               // a model computed on the loaded data by Run or Fit
    kNeedsDistribution = 1u << 1,      // a distribution and its plot
    kNeedsInterferenceData = 1u << 2,  // the loaded scans are interference scans
    kNeedsIntensityData = 1u << 3,     // the loaded scans are intensity scans
    kNeedsRealtimeUpdate = 1u << 4,    // the realtime update of files is running
    kNeedsMstarDisplay = 1u << 5,      // the M* transformation is shown
    kNeedsSounds = 1u << 6,            // sounds are switched on
};

// The reason of the first need the program's present state does not meet,
// in the order of the bits above; null when every need is met.
const char* UnmetNeed(unsigned needs);
