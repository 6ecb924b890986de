#include "app/wiring/txla_app.h"

#include "app/commands/eq_test_command.h"
#include "app/commands/model_selection.h"
#include "app/hooks/run_engines.h"
#include "app/window/mstar_window.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/planner_hooks_install.h"
#include "app/wiring/save_fit_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "fitting/model_params_transfer.h"
#include "platform/system.h"
#include "platform/window.h"
#include "state/model_flags.h"

TXLAApp::TXLAApp() = default;
TXLAApp::~TXLAApp() = default;

void InstallStartupHooks() {
    InstallPlotLoadHooks();
    InstallWindowLoadHooks();
    InstallEquilibriumHooks();
    InstallSimulationHooks();
    InstallDiscreteFitHooks();
    InstallModelSelectionHooks();
    InstallRunEngines();
    InstallGeneratorHooks();
    InstallSaveCommandHooks();
}

void PrepareStart() {
    // The menu starts with "Non-Interacting Discrete Species" checked: the
    // program starts with that model selected and its start species in the
    // parameter vector, so that Parameters, Run and Generate work on the
    // model the menu shows.
    SelectStartModel();
    AllocModelParams();
    InitProgramPaths();
    InstallStartupHooks();
}

void InstallMainWindowHooks(TXLAWindow& window) {
    InstallPlannerHooks(window);
    InstallEqTestHooks(window);
}

void TXLAApp::InitMainWindow() {
    PrepareStart();
    window_ = std::make_unique<TXLAWindow>("Sedimentation Analysis");
    InstallMainWindowHooks(*window_);
}

void TXLAApp::ShowMainWindow() {
    platform::mainWindow().show();
    NoteMissingSibling();
}

int TXLAApp::Run() {
    InitMainWindow();
    window_->SetupWindow();
    ShowMainWindow();
    return platform::runMessageLoop(*window_);
}

int RunApplication() {
    SetProgramFolder(platform::programFolder());
    TXLAApp application;
    return application.Run();
}
