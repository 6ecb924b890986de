/*
 * Connects the hook tables of the loaders, the data tools and the load commands to the plot code
 * and the main window. One function installs the calls that need no window, the other those that
 * act on the window handed over with each call.
 */
#include "app/loader_hooks.h"

#include "app/load_command_hooks.h"
#include "app/txla_window.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"

void InstallPlotLoadHooks() {
    LoadHooks.buildDataPlots = [] { BuildDataPlots(); };
    LoadHooks.deletePlots = [] { DeleteDataPlots(); };
    LoadHooks.buildHistogramCurves = [] { BuildHistogramCurves(); };
    LoadHooks.redrawDataPlot = [] { RedrawDataPlot(true); };
    // Clears only the valid flag and leaves the curves themselves in place.
    LoadHooks.clearFitCurves = [] { CurrentPlots.bFitCurvesValid = 0; };
    DataToolHooks.showDataRange = ShowDataRange;
}

void InstallWindowLoadHooks() {
    LoadHooks.writeDebugLog = [](TXLAWindow* window, const std::string& text) {
        window->WriteDebugLog(text.c_str());
    };
    LoadHooks.requestRedraw = [](TXLAWindow* window) { window->RequestRedraw(); };
    LoadCommandHooks.undoRotorStretch = [](TXLAWindow* window) { window->CmUndoRotorStretch(); };
    LoadHooks.runAfterLoad = [](TXLAWindow* window) { window->RunAfterLoad(); };
}
