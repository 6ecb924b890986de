// A distribution read from a two-column text file (abscissa, value) made the
// current grid and distribution, so that its signal can be simulated forward
// (the synthetic-data generator).
#pragma once

#include <string>

class CCurve;

// The factor the last normalized load divided its values by: the sum of the
// values over their trapezoid area (1.0 when a load could not be normalized).
extern float fLoadedNormFactor;

// Reads the file's first two columns into the curve. False (a box says why
// where the reader does not) for the two-dimensional models, a file that
// cannot be read or fewer than two rows. Changes nothing else.
bool ReadDistributionFile(const std::string& path, CCurve& curve);

// Reads the file as the grid: the abscissa into ContiArrays[0] for the
// s-type models of the forward simulation, else into pContiGridAux; the
// values into ContiArrays[1]. With bNormalizeLoadedDistribution the values
// are scaled to sum to their trapezoid area. Allocates the kernel and
// normal-equation blocks over the first scan's points. False (a box says why
// where the reader does not) for the two-dimensional models, a file that
// cannot be read, fewer than two rows, or a refused block; a file that
// cannot be read or has fewer than two rows leaves the distribution held
// before as it was.
bool LoadDistributionAsGrid(const std::string& path);
