// The kernel columns of a molar-mass distribution of sedimentation
// equilibrium data: for every grid point the ideal equilibrium profile of
// its buoyant molar mass with unit loading, at each scan's rotor speed and
// temperature, on the radii the scans are analysed at.
#pragma once

#include <vector>

#include "distributions/grid_species.h"

// Fills the columns of grid points 1..n; a key press sets bAbortComputation
// and ends the columns early.
void EquilibriumKernelColumns(const std::vector<GridPointSpecies>& species, int n);
