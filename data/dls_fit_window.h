// The fitted window of the loaded light-scattering records' lag times, as
// log10 lag times (s): whether a Run, a Fit or a parameter file may take it.
#pragma once

#include <string>

// Why the window left..right cannot be fitted on the loaded records, or
// empty (also without light-scattering records): each limit must pass the
// check the Parameters dialog gives its lag-time fields (NumberRefusal over
// kLogLagTimeRange), the first lie below the last, and the window reach into
// the measured one (the records' first and last lag time in Meniscus and
// Bottom), which a window of radii in cm never does.
std::string DlsFitWindowRefusal(float left, float right);
