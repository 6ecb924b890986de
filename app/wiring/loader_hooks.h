// The calls of the data loaders into the main window and its plots.
#pragma once

#include <memory>

#include "plot/progress_line.h"

// Installs the plot hooks of the loaders: a load shows its progress line at
// (10, 10) in the window, deletes and builds the data, residual and histogram
// plots and draws the data plot, and forgets the fit curves of the previous
// data; the data tools show their results in the data plot.
void InstallPlotLoadHooks();
// The progress line of the load under way, at (10, 10) in the main window.
extern std::unique_ptr<CProgressLine> LoadProgress;

// Installs the window hooks of the loaders: their diagnostics go to the
// window's debug log, a load asks the window to be painted again, a load that
// failed shows the start-up title, the multi-speed load undoes the rotor
// stretch with the window's command, and a reload runs the current model;
// the distribution plot brings the window's integration button with it.
void InstallWindowLoadHooks();

// Installs the generator's hooks: the path of the synthetic distribution file
// in the temporary folder, the discrete-species and continuous-distribution
// simulations of Run's engine table, the rmsd of the generated noise and the
// total loading of the self-association models.
void InstallGeneratorHooks();
