// Colours of the scans in every plot of scans: a cycle of 14 colours (and
// their darker twins), or a ramp by time when the preference asks for it.
#pragma once

#include "platform/types.h"

// floor(255 x) of a fraction in 0..1 as one colour byte.
int ColorByte(float fraction);

// Colour of the scan at display position i (1-based) of the nScans loaded.
platform::Rgb ScanColor(int i);
// Colour of i out of n on the ramp black, blue, cyan, yellow, red, dark red;
// black when n is not positive.
platform::Rgb ColorRamp(int i, int n);
