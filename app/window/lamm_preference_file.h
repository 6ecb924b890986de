// The Lamm-equation preference file "velmorlammparams.ini": the 28 Lamm
// options kept as the user's defaults, one number a line, flags as 1 or 0,
// line 22 the decimal logarithm of the truncation threshold.
#pragma once

#include <vector>

// Lines the file holds, and the fewest a file must hold to be read.
inline constexpr int kLammPreferenceLines = 28;
inline constexpr int kLammPreferenceLinesNeeded = 26;
// Largest grid size the options take: beyond, the solver arrays could not
// be had, and the count would no longer fit its integer.
inline constexpr int kLargestLammGridSize = 100000;

// The 28 lines from the options, in line order.
std::vector<double> LammPreferenceValues();

// Takes lines 1..26 of the values into the options, and lines 27 and 28
// when there are so many. A value the options dialog would refuse (a
// negative size, level or tolerance, a grid size beyond
// kLargestLammGridSize) or one that is not finite keeps its option as it
// is. The grid size read leaves the solver's current size alone.
void TakeLammPreferenceValues(const std::vector<double>& values);

// Reads the file at szLammPrefsFile. False, changing nothing, when it
// cannot be opened (silently) or holds fewer than 26 numbers ("cannot find
// %s to initialize Lamm eq. preferences\n -> using defaults now", caption
// "LAMM EQUATION PARAMETERS"). A file of 26 or 27 lines is written anew
// with all 28.
bool ReadLammEqParameterPreferences();

// Writes the 28 lines to szLammPrefsFile, replacing the file whole; each
// number as "%f", unless that would not read back as the option's value (a
// level of 1e-8 would be 0.000000): that number gets the digits it needs. A
// failure is said and leaves the file as it was.
bool SaveLammEqParameterPreferences();
