// The fluorescence signal's change with time as the fits float it: the
// linear drift (a fraction per hour), and the rate (per hour) and limiting
// level (a fraction) of the exponential photophysics. The fits hold each
// within the range its prompt (Signal Amplitude Change With Time) and the
// fluorescence tools take, declared once in numerics/physical_ranges.h, so
// that every value a Fit gives is one those fields take back.
//
// An optimizer's coordinate is not itself held: the model sees it mirrored
// into the range at its bounds, as the exponential model itself takes a
// rate by its magnitude. A coordinate held at a bound would make every trial
// beyond it look alike, and a search that starts on the bound (a rate of 0)
// would collapse onto it; mirrored, the trials on either side of a bound
// differ as they do inside it, and the search can move off the bound.
#pragma once

#include <string>

enum class DriftValue { LinearDrift, ExpRate, ExpLevel };

// The value the model takes for an optimizer's coordinate x, in the units
// the model keeps it in: x inside the range, else x mirrored at the bounds
// (repeatedly, for a coordinate more than the range's width beyond one)
// until it is; an infinite coordinate is held at the bound it lies beyond.
float DriftValueSeen(DriftValue which, float x);

// At a fit's start (once its prerequisites hold), a floated photophysics
// rate of 0 floated together with its level is moved into its range, to the
// rate whose time constant is the time of the latest scan. At a rate of 0
// the level changes nothing, and at the start level of 100 % the rate
// changes nothing: no optimizer finds a direction from there, and a search
// around it sees a surface too flat to leave. Any other start is kept.
void MovePhotophysicsRateOffZero();

// What a fit text says after a floated value that ended on a bound the fits
// hold it to, e.g. " at its bound of 100 %/h"; empty for a fixed value and
// for one inside its range.
std::string DriftBoundNote(DriftValue which, float x, bool floated);
