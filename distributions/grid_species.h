// The species of the grid points of a continuous distribution: each point's
// s (S), D (cm^2/s), M (g/mol) and partial specific volume by the size
// relation of the selected model, and the progress text of its kernel.
#pragma once

#include <string>
#include <vector>

struct GridPointSpecies {
    double s = 0;
    double D = 0;
    float M = 0;
    double vbar = 0;
};

// Gives grid point i its species and stores s into ContiArrays[0][i] (the
// one-dimensional sedimentation models) and M into pContiGridAux[i] (every
// model that computes M); the two-dimensional models store D, the Stokes
// radius and, for a discrete point 1, s, M and f/f0 in their arrays. The
// vbar(M) model leaves the point's vbar in SolutionParams; AssignGridSpecies
// restores it. False for the two-dimensional models when D is 0 (after
// "error: D = 0 encountered species #%d", captioned "GRID OF THE
// DISTRIBUTION").
bool AssignGridPointSpecies(int i, GridPointSpecies& species);

// Every grid point 1..n in turn into species[1..n]; SolutionParams is as
// before afterwards. False at the first point that fails, or whose species
// no particle matches: an s beyond kSValueRange or a D below 0, said in a
// box captioned "GRID OF THE DISTRIBUTION" that names the point.
bool AssignGridSpecies(int n, std::vector<GridPointSpecies>& species);

// The progress text of grid point i for the kernel being computed on a
// solver grid of gridSize points.
std::string GridPointProgressText(int i, const GridPointSpecies& species, int gridSize);
// Whether a run shows that text at (10, 30): light-scattering data, c(v),
// equilibrium data or the model that takes its discrete component from
// estimates, and never while a fit runs.
bool ShowsGridPointProgress();
