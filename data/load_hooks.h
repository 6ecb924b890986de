// Calls of the loaders into subsystems that build on the data set: the model
// fits, the plots, the continuous analysis, the nonlinear-detection transform
// and the main window's buttons and checks. Each owner installs its hooks at
// start-up; a hook left empty is skipped, so loading does the rest of its work.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/kind_change.h"
#include "data/parked_analysis.h"

class TXLAWindow;

struct DataSetHooks {
    // Main window: appends a text to its diagnostics log, and asks for the
    // window to be painted again. Both are called only with a window.
    std::function<void(TXLAWindow*, const std::string&)> writeDebugLog;
    std::function<void(TXLAWindow*)> requestRedraw;

    // Model fits: forget that the meniscus and bottom variation ranges were
    // confirmed for the data.
    std::function<void()> forgetMeniscusBottomLimits;
    // Model fits: the variation ranges back to their defaults around the
    // current meniscus and bottom, no longer set by hand.
    std::function<void()> resetMeniscusBottomRanges;
    // Model fits: the species' loadings solved as the Parameters dialog shows
    // them, as its OK takes them.
    std::function<void()> decideLoadingsAsShown;
    // Model fits: offers the previous analysis of the data folder; true when
    // it was restored.
    std::function<bool(TXLAWindow*)> restorePreviousAnalysis;
    // Model fits: simulates the restored model and shows its rmsd; the
    // model of the loaded data that no parameter file holds comes back.
    std::function<void(TXLAWindow*)> simulateRestoredAnalysis;
    // Main window: runs the current model (after a reload).
    std::function<void(TXLAWindow*)> runAfterLoad;
    // Main window: temperature check of the scans; false when they fluctuate
    // by more than the threshold (degrees).
    std::function<bool(TXLAWindow*, float)> checkTemperatureFluctuations;
    // Main window: shows (true) or removes the noise buttons.
    std::function<void(TXLAWindow*, bool)> showNoiseButtons;

    // Plots: the progress line of a load at (10, 10) in the window, its
    // advance to a fraction 0..1, and its removal.
    std::function<void(TXLAWindow*)> startProgress;
    std::function<void(float)> advanceProgress;
    std::function<void()> endProgress;
    // Main window: the fit curves and every other result computed for the
    // set no longer belong to the data.
    std::function<void()> clearFitCurves;
    // Plots: new data, residual and histogram plots for the loaded set (this
    // also ends an interactive run).
    std::function<void()> buildDataPlots;
    // Plots: rescales and draws the data plot again.
    std::function<void()> redrawDataPlot;
    // Plots: the residual histogram's curves for the new set.
    std::function<void()> buildHistogramCurves;
    // Plots: deletes the main window's three plots.
    std::function<void()> deletePlots;

    // Continuous analysis: deletes its per-scan signal tables and forgets its
    // set-up for the old data.
    std::function<void()> releaseContinuousAnalysis;
    // Continuous analysis: takes the distribution shown with the loaded set
    // aside with the set (null: nothing is kept).
    std::function<std::unique_ptr<ParkedAnalysis>()> parkAnalysis;
    // Analyses of the kinds of data: begins a load that may replace the
    // loaded data by data of another kind (null: the analysis is not kept by
    // kind). Taken before the load changes anything.
    std::function<std::unique_ptr<KindChange>(TXLAWindow*)> beginKindChange;

    // Nonlinear detection: frees its per-scan copies, and transforms the data
    // again before the common grid is built.
    std::function<void()> freeNonlinearDetectionCopies;
    std::function<void()> refreshNonlinearDetection;
};

extern DataSetHooks LoadHooks;

// Calls the hook when it is installed.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}
