#include "app/loader_hooks.h"

#include "app/txla_window.h"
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

void InstallWindowLoadHooks() {
    LoadHooks.writeDebugLog = [](TXLAWindow* window, const std::string& text) {
        window->WriteDebugLog(text.c_str());
    };
    LoadHooks.requestRedraw = [](TXLAWindow* window) { window->RequestRedraw(); };
}
