// The distribution plot in the main window's paint: the plot of a continuous
// model (or the van Holde-Weischet analysis) below the data plots, with the
// prior of the maximum-entropy regularization over it while a prior is used.
#pragma once

#include "platform/canvas.h"

// Plays the distribution plot and the prior onto a canvas mapped onto the
// plots' logical space; nothing without a plot, while the plot is
// suppressed, or for other models.
void PaintDistributionPlot(platform::Canvas& dc);
