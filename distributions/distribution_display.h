// The distribution arrays handed to the distribution plot, and the clearing
// of a distribution together with its plot.
#pragma once

#include "plot/distribution_plot.h"

// The grid arrays (and the two-dimensional arrays) as the plot shows them.
DistributionPlotArrays CurrentDistributionPlotArrays();
// Builds the distribution plot over the current grid arrays.
void ShowDistributionPlot();
// Frees the plot, then the grid, distribution, prior and two-dimensional
// arrays, and restores the data plots' layout; with relayout false the data
// plots are not re-laid out and redrawn (a new distribution plot follows).
void ClearDistribution(bool relayout = true);
