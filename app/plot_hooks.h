// The calls of the data loaders into the main window's plots.
#pragma once

// Installs the plot hooks of the loaders: a load deletes and builds the data,
// residual and histogram plots and draws the data plot, and forgets the fit
// curves of the previous data.
void InstallPlotLoadHooks();
