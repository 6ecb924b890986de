// The kernels of the electrophoresis distributions in the linear column,
// each grid point a species drifting away from the meniscus at its grid
// value v (um/s, v x 1e-4 cm/s): for c(v) with the model's constant D
// (fCvD x 1e-7 cm^2/s), solved by the fixed-grid solver on the column's
// width-weighted elements; for ls-g*(v) without diffusion, the sharp front
// at meniscus + v t in closed form.
#pragma once

#include <vector>

#include "distributions/grid_species.h"

class TXLAWindow;

// The c(v) columns of grid points 1..n (species[i].s the drift in um/s,
// species[i].D the diffusion coefficient) on the kernels' radii by the
// fixed-grid solver on the uniform grid, whatever moving-frame choice the
// run holds: shared among nLammThreads workers, each with a solver of its
// own, or one point after the other on the window thread's solver with one
// worker. Every point starts from the same state, so the columns are the
// same either way. The solver's grid is the uniform one again after them. A
// failed solution is said and, as a key press, ends the columns with
// bAbortComputation set.
void DriftDiffusionKernelColumns(TXLAWindow* window, const std::vector<GridPointSpecies>& species,
                                 int n);

// The ls-g*(v) columns of grid points 1..n: for each scan the front of unit
// amplitude at its elapsed time.
void DriftStepKernelColumns(const std::vector<GridPointSpecies>& species, int n);
