// The plot of the diffusion coefficients of a particle model's triangulation
// levels against 1/N in the auxiliary display, with the straight line that
// extrapolates them to 1/N = 0.
#pragma once

// Builds the plot from the points x[1..n] = 1/N (ascending) and
// d[1..n] = D (cm^2/s), n >= 1, and the line D0 + slope x fitted through the
// first `used` points: the points and the line in units of 1e-7 cm^2/s
// (Fick), the line from x = 0 over the fitted points' abscissae to 1.1
// times the largest x, placed over the main window's plot area with fixed
// ranges that hold all of it.
void BuildDiffusionExtrapolationPlot(const float* x, const float* d, int n, float d0, float slope,
                                     int used);
