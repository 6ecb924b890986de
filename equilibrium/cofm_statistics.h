// The statistics of the c(M) distribution that smooths the M* display,
// written onto the main window beside its plots while smoothing is on.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

// The five lines: the rmsd of the fit, the distribution's total signal, its
// signal-average M, standard deviation and Mz (kDa), integrated over the
// whole grid.
std::vector<std::string> MstarCofMStatisticsLines();

// Draws the lines at x 275, y 30, 50, ... 110 in device pixels (the canvas's
// mapping is put back afterwards); nothing unless c(M) smoothing is on.
void ShowMstarCofMStatistics(platform::Canvas& dc);
// The same straight into the main window.
void ShowMstarCofMStatistics();
