/*
 * Fills the hook tables through which the loading, data-tool, distribution-plot and synthetic-data
 * code reaches the window, its plots and the simulation engines. Installing only assigns the
 * callbacks; their work is done when a hook is called. The progress hooks share one object,
 * LoadProgress, and expect a start, then any number of advances, then an end. Hooks that take a
 * TXLAWindow get it with the call, so none is stored here.
 */
#include "app/wiring/loader_hooks.h"

#include <memory>
#include <optional>

#include "app/commands/kind_analysis.h"
#include "app/hooks/load_command_hooks.h"
#include "app/hooks/run_engines.h"
#include "app/window/integrate_button.h"
#include "app/window/program_paths.h"
#include "app/window/set_results.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "data/synthetic_data.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_display.h"
#include "distributions/loaded_distribution.h"
#include "distributions/parked_distribution.h"
#include "fitting/rmsd.h"
#include "numerics/ccurve.h"
#include "platform/window.h"
#include "plot/data_plot_zoom.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/progress_line.h"
#include "plot/residual_histogram.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

// Null while no load shows its progress: the start hook creates the object, and the end hook hides
// and frees it.
std::unique_ptr<CProgressLine> LoadProgress;

void InstallPlotLoadHooks() {
    LoadHooks.startProgress = [](TXLAWindow*) {
        LoadProgress = std::make_unique<CProgressLine>();
        LoadProgress->Place(platform::mainWindow(), 10, 10);
    };
    LoadHooks.advanceProgress = [](float fraction) {
        // A fraction reported before the start or after the end finds no line and is dropped.
        if (LoadProgress) {
            LoadProgress->Advance(fraction, platform::mainWindow());
        }
    };
    LoadHooks.endProgress = [] {
        if (LoadProgress) {
            // Hide needs the object, so it comes before the reset; the null pointer left behind
            // makes a second end do nothing.
            LoadProgress->Hide(platform::mainWindow());
            LoadProgress.reset();
        }
    };
    LoadHooks.buildDataPlots = [] { BuildDataPlots(); };
    // The distribution and the label naming a scan belong to the data let go.
    LoadHooks.deletePlots = [] {
        DeleteDataPlots();
        ClearDistribution(false);
        FreeScanNameLabel();
    };
    LoadHooks.buildHistogramCurves = [] { BuildHistogramCurves(); };
    LoadHooks.redrawDataPlot = [] { RedrawDataPlot(true); };
    LoadHooks.clearFitCurves = EndSetResults;
    DataToolHooks.showDataRange = ShowDataRange;
}

void InstallWindowLoadHooks() {
    // The caller must pass a window here, unlike for the noise-button and temperature hooks below,
    // which accept null.
    LoadHooks.writeDebugLog = [](TXLAWindow* window, const std::string& text) {
        window->WriteDebugLog(text.c_str());
    };
    LoadHooks.requestRedraw = [](TXLAWindow* window) { window->RequestRedraw(); };
    // Without a window the buttons are made or removed without drawing.
    LoadHooks.showNoiseButtons = [](TXLAWindow* window, bool show) {
        if (window) {
            show ? window->CreateNoiseButtons() : window->DeleteNoiseButtons();
        } else {
            show ? MakeNoiseButtons() : FreeNoiseButtons();
        }
    };
    DistributionPlotHooks.built = CreateIntegrateButton;
    DistributionPlotHooks.freed = DeleteIntegrateButton;
    LoadCommandHooks.undoRotorStretch = [](TXLAWindow* window) {
        return window->UndoRotorStretchOfSet();
    };
    LoadCommandHooks.showRotorSpeedPlot = [](TXLAWindow* window) {
        window->CmShowRotorSpeedPlot();
    };
    // A load without a window (a tool reading scans) checks nothing.
    LoadHooks.checkTemperatureFluctuations = [](TXLAWindow* window, float maxDeviation) {
        return !window || window->CheckTemperatureFluctuations(maxDeviation);
    };
    LoadHooks.runAfterLoad = [](TXLAWindow* window) { window->RunAfterLoad(); };
    LoadHooks.releaseContinuousAnalysis = ReleaseContinuousAnalysis;
    // Each call hands the caller a new object to own; the hook keeps no reference to it.
    LoadHooks.parkAnalysis = [] { return std::make_unique<ParkedDistribution>(); };
    LoadHooks.beginKindChange = BeginKindChange;
    LoadCommandHooks.parameterizeByMandS = [](TXLAWindow* window) {
        // The same command is called for both directions, so the flag decides whether a call is
        // needed: with bParamsAsM already set, this hook does nothing and the one below calls the
        // command.
        if (!FitControl.bParamsAsM) {
            window->CmFitMandS();
        }
    };
    LoadCommandHooks.parameterizeBySandD = [](TXLAWindow* window) {
        if (FitControl.bParamsAsM) {
            window->CmFitMandS();
        }
    };
}

void InstallGeneratorHooks() {
    SyntheticDataHooks.distributionFilePath = [] { return szDistribScratch; };
    SyntheticDataHooks.distributionReadable = [](const std::string& path) {
        // The curve only receives what is read while testing the file and is dropped on return;
        // loading the distribution as the grid is left to the next hook.
        CCurve curve;
        return ReadDistributionFile(path, curve);
    };
    SyntheticDataHooks.loadDistributionAsGrid = LoadDistributionAsGrid;
    // The discrete-species models run through Run's engine table, so the
    // generated scans are simulated by the engine Run uses.
    SyntheticDataHooks.runDiscreteSed = [](TXLAWindow* window) {
        // The engine is looked up at the moment of the call, so the table may be filled after this
        // installer has run.
        CallHook(RunEngines.runDiscreteSed, window);
    };
    SyntheticDataHooks.runContiSed = [](TXLAWindow* window) {
        CallHook(RunEngines.runContiSed, window);
    };
    SyntheticDataHooks.calculateRmsd = CalculateRmsd;
    // The self-association models load the total signal of the associating
    // component; the monomer-trimer model, like all others, the first
    // present species' concentration.
    SyntheticDataHooks.associationLoadingSignal = []() -> std::optional<float> {
        if (bModelMonomerDimer || bModelSelfAssoc124 || bModelSelfAssoc148) {
            return AssocParams.fLoadConc;
        }
        // An empty optional differs from a loading of 0: with bModelSelfAssoc124 set and fLoadConc
        // at 0, the caller still gets a value.
        return std::nullopt;
    };
}
