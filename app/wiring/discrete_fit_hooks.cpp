#include "app/wiring/discrete_fit_hooks.h"

#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "app/commands/loaded_data_kind.h"
#include "app/commands/model_data_kinds.h"
#include "app/hooks/load_command_hooks.h"
#include "app/window/command_table.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "distributions/distribution_state.h"
#include "distributions/linear_fits.h"
#include "distributions/prior_settings.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/meniscus_bottom_limits.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "fitting/tmp_params_file.h"
#include "platform/window.h"
#include "plot/fit_refresh.h"
#include "state/model_params.h"

namespace {

// A refresh hook that replays one of the window's displays, when a window is
// there to replay it on.
std::function<void(TXLAWindow*)> ReplayOnWindow(void (TXLAWindow::*replay)()) {
    return [replay](TXLAWindow* window) {
        if (window != nullptr) {
            (window->*replay)();
        }
    };
}

// The item of the model in place checked in the Model menu, after a
// parameter file was taken: the file sets the model's switches, which the
// model's command would have marked.
void MarkModelInPlace() {
    if (const CommandRow* model = SelectedModel()) {
        platform::mainWindow().checkItem(model->id, true);
    }
}

// The analysis of a parameter file taken, at a load or dropped on the
// window, simulated on the loaded data (which solves the loadings shown);
// on electrophoresis scans the electrophoresis model, which no parameter
// file holds, is selected again first (nothing when it is in place), so
// that the deviation shown is that of the model in place. The model's item
// is checked in the Model menu.
void SimulateOnTheModelOfTheScans(TXLAWindow* window) {
    if (window != nullptr && LoadedDataKind() == kElectrophoresisData) {
        window->CmModelElectrophoresisLamm();
    }
    SimulateRestoredAnalysis(window);
    MarkModelInPlace();
}

}  // namespace

void InstallParameterFileKindHooks() {
    FitWindowHooks.loadedDataKind = [] {
        const DataKind kind = LoadedDataKind();
        return kind == kNothingLoaded ? 0u : static_cast<unsigned>(kind);
    };
    FitWindowHooks.dataKindName = [](unsigned kind) {
        return std::string(DataKindName(static_cast<DataKind>(kind)));
    };
    FitWindowHooks.modelRefusal = [](const ModelFlagReader& on) {
        const DataKind kind = LoadedDataKind();
        const CommandRow* model = ModelSelectedBy(on);
        if (model == nullptr || ModelRunsOnDataKind(model->id, kind)) {
            return std::string();
        }
        return "the model \"" + ModelName(*model) + "\", which does not run on " +
               DataKindName(kind);
    };
}

void InstallDiscreteFitHooks() {
    InitLinearFitArrays();
    DataToolHooks.calculateTINoise = CalculateTINoise;
    SimulationHooks.fitLinearPart = [](TXLAWindow*) { FitLinearPart(); };
    LoadHooks.forgetMeniscusBottomLimits = [] { bMeniscusBottomLimitsKnown = 0; };
    LoadHooks.resetMeniscusBottomRanges = ResetMeniscusBottomRangesForLoad;
    LoadHooks.decideLoadingsAsShown = DecideLoadingsAsShown;
    LoadHooks.restorePreviousAnalysis = [](TXLAWindow* window) {
        return AskRestorePreviousAnalysis(window) != 0;
    };
    LoadHooks.simulateRestoredAnalysis = SimulateOnTheModelOfTheScans;
    // The drop has said why a file cannot be taken before it asked to
    // switch to it (app/commands/dropped_files.cpp).
    LoadCommandHooks.loadTemporaryParameters = [](TXLAWindow* window, const std::string& path) {
        if (TmpLoadBestParams(window, path, "DROPPING FILES") == 0) {
            return;
        }
        // The file taken gives back what the load's restore of it gives back.
        if (nScans > 0) {
            SimulateOnTheModelOfTheScans(window);
        } else {
            MarkModelInPlace();
        }
        window->RequestRedraw();
    };
    InstallParameterFileKindHooks();
    FitWindowHooks.writeDebugLog = [](TXLAWindow* window, const std::string& text) {
        if (window != nullptr) {
            window->WriteDebugLog(text.c_str());
        }
    };
    FitWindowHooks.resetModelFlags = [](TXLAWindow* window) {
        if (window != nullptr) {
            window->ResetModelFlags();
        }
    };
    FitWindowHooks.priorInUse = []() -> std::optional<std::string> {
        if (!bPriorEnabled) {
            return std::nullopt;
        }
        return szPriorFileName;
    };
    FitRefreshHooks.replayDataPlot = ReplayOnWindow(&TXLAWindow::ReplayDataPlot);
    FitRefreshHooks.replayDataAndResidualPlots =
        ReplayOnWindow(&TXLAWindow::ReplayDataAndResidualPlots);
    FitRefreshHooks.drawResidualsBitmap = ReplayOnWindow(&TXLAWindow::ReplayResidualsBitmap);
    FitRefreshHooks.replayDistributionPlot = ReplayOnWindow(&TXLAWindow::ReplayDistributionPlot);
    // The continuous-model codes of the saved analysis: 1 c(s), 2 c(s) with
    // one discrete component, 3 c(s,f/f0), 4 c(s,f/f0) with one discrete
    // component, 5 c(s) with a scaling law, 6 c(M) with a scaling law.
    FitWindowHooks.selectContinuousModel = [](TXLAWindow* window, int code) {
        using Command = void (TXLAWindow::*)();
        static constexpr Command kCommands[] = {
            &TXLAWindow::CmModelContiS,           &TXLAWindow::CmModelContiSPlusDiscrete,
            &TXLAWindow::CmModelContiSff0,        &TXLAWindow::CmModelContiSff0PlusDiscrete,
            &TXLAWindow::CmModelContiSScalingLaw, &TXLAWindow::CmModelFMScalingLaw};
        if (window != nullptr && code >= 1 && code <= static_cast<int>(std::size(kCommands))) {
            (window->*kCommands[code - 1])();
        }
    };
}
