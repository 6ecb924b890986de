// Whether the species of the non-interacting discrete model can be simulated:
// a species whose s, molar mass, D or concentration no particle has would
// make the solver run without end (s of 1e30 S) or write scans of impossible
// signals (a molar mass of 0 or below, a concentration of nan).
#pragma once

#include <string>

#include "fitting/species_value_ranges.h"

// Empty when every present species of the discrete model has an s, a molar
// mass (while the parameters are M and s) or a D, and a concentration that
// real particles have; otherwise the sentence that names the first species
// that has none and the range of the value, e.g. "species 1 cannot be
// simulated: the molar mass of species 1 must be finite, at least 1 and at
// most 1e+13 (it is -1)". With SpeciesBounds::Finite only a value that is
// no finite number is named. Empty for the other models.
std::string UnsimulatedSpeciesReason(SpeciesBounds bounds);

// Says UnsimulatedSpeciesReason in a box of the caption, after what did not
// happen ("no data generated: species 2 cannot be simulated: ..."); true
// when there is nothing to say.
bool SpeciesSimulable(const std::string& notDone, const char* caption, SpeciesBounds bounds);
