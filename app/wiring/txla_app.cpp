#include "app/txla_app.h"

#include "app/discrete_fit_hooks.h"
#include "app/loader_hooks.h"
#include "app/model_selection.h"
#include "app/mstar_window.h"
#include "app/program_paths.h"
#include "app/run_engines.h"
#include "app/save_fit_hooks.h"
#include "app/simulation_hook_install.h"
#include "app/txla_window.h"
#include "fitting/model_params_transfer.h"
#include "platform/system.h"
#include "platform/window.h"

TXLAApp::TXLAApp() = default;
TXLAApp::~TXLAApp() = default;

void TXLAApp::InitMainWindow() {
    AllocModelParams();
    InitProgramPaths();
    InstallPlotLoadHooks();
    InstallWindowLoadHooks();
    InstallEquilibriumHooks();
    InstallSimulationHooks();
    InstallDiscreteFitHooks();
    InstallModelSelectionHooks();
    InstallRunEngines();
    InstallGeneratorHooks();
    InstallSaveCommandHooks();
    window_ = std::make_unique<TXLAWindow>("Sedimentation Analysis");
}

int TXLAApp::Run() {
    InitMainWindow();
    window_->SetupWindow();
    return platform::runMessageLoop(*window_);
}

int RunApplication() {
    SetProgramFolder(platform::programFolder());
    TXLAApp application;
    return application.Run();
}
