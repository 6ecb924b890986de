// Whether the species of the non-interacting discrete model can be simulated:
// a species whose s, molar mass or D no particle has would make the solver
// run without end (s of 1e30 S) or write scans of impossible signals (a
// molar mass of 0 or below).
#pragma once

#include <string>

// Empty when every present species of the discrete model has an s, and a
// molar mass (while the parameters are M and s) or a D, that real particles
// have; otherwise the sentence that names the first species that has none
// and the range of the value, e.g. "species 1 cannot be simulated: the molar
// mass of species 1 must be finite, at least 1 and at most 1e+13 (it is
// -1)". Empty for the other models.
std::string UnsimulatedSpeciesReason();
