// The two-dimensional distribution of the c(s,ff0) models as a text file.
#pragma once

#include <string>

// Writes one line "%e %e %e %e %e %e" per two-dimensional grid point
// (s, M, f/f0, D, Stokes radius, value) to path, replacing the file whole
// or leaving it as it was; a failed write is said with the system's reason.
// Without the two-dimensional arrays nothing is written. Returns whether the
// file was written.
bool Save2DDistribution(const std::string& path);
