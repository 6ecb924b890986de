/*
 * Fills the loaders' hook table with plot calls that need no window; a later installation of the
 * same entries replaces these.
 */
#include "app/plot_hooks.h"

#include "data/load_hooks.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"

void InstallPlotLoadHooks() {
    LoadHooks.buildDataPlots = [] { BuildDataPlots(); };
    LoadHooks.deletePlots = [] { DeleteDataPlots(); };
    LoadHooks.buildHistogramCurves = [] { BuildHistogramCurves(); };
    LoadHooks.redrawDataPlot = [] { RedrawDataPlot(true); };
    LoadHooks.clearFitCurves = [] { CurrentPlots.bFitCurvesValid = 0; };
}
