// The two-dimensional distribution of the c(s,ff0) models as a text file.
#pragma once

#include <string>

// Writes one line "%e %e %e %e %e %e" per two-dimensional grid point
// (s, M, f/f0, D, Stokes radius, value) to path. A file that cannot be opened
// or written is reported ("\n\aAttention: could not open <path>" or
// "\n\aAttention: could not write <path>") and false returned; without the
// two-dimensional arrays nothing is written and the result is false.
bool Save2DDistribution(const std::string& path);
