// The c(s) analysis as the sibling program's model file describes it, read
// from the continuous-model and solver settings, and the peaks of the shown
// distribution turned into discrete species for that file.
#pragma once

#include "data/corvane_export.h"

// The current continuous-model and solver settings, with no converted peaks.
CorvaneModelSettings CurrentCorvaneModelSettings();
// Whether a result of the c(s) family is shown whose peaks can become discrete
// species: a distribution over s with its plot, the discrete model not selected.
bool CsPeaksConvertible();
// Up to 10 peaks of the shown distribution, highest first: each peak's
// signal-weighted s over its extent (the flanks down to 90 % of its height) and
// the molar mass the selected model assigns to it. The flag stays clear when
// the distribution has no peak.
CsPeakSpeciesRecord ConvertedCsPeaks();
