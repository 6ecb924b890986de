// The fluorescence signal's change with time as the fits float it: the
// linear drift (a fraction per hour), and the rate (per hour) and limiting
// level (a fraction) of the exponential photophysics. The fits hold each
// within the range its prompt (Signal Amplitude Change With Time) and the
// fluorescence tools take, declared once in numerics/physical_ranges.h, so
// that every value a Fit gives is one those fields take back.
#pragma once

#include <string>

enum class DriftValue { LinearDrift, ExpRate, ExpLevel };

// x held within the value's range, in the units the model keeps it in.
float HeldDriftValue(DriftValue which, float x);

// What a fit text says after a floated value that ended on a bound the fits
// hold it to, e.g. " at its bound of 100 %/h"; empty for a fixed value and
// for one inside its range.
std::string DriftBoundNote(DriftValue which, float x, bool floated);
