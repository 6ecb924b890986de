// The distribution plot in the main window's paint: the plot of a continuous
// model (or the van Holde-Weischet analysis) below the data plots, with the
// prior of the maximum-entropy regularization over it while a prior is used.
#pragma once

#include "platform/canvas.h"

// Whether the prior is drawn over the distribution (the printed page and
// the extrapolation display leave it out).
enum class PriorOverlay { Shown, Left };

// Plays the distribution plot and, while a prior is used and asked for, the
// prior onto a canvas mapped onto the plots' logical space; nothing without a
// plot, while the plot is suppressed, or for other models.
void PaintDistributionPlot(platform::Canvas& dc, PriorOverlay prior = PriorOverlay::Shown);
