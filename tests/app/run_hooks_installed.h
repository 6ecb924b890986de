// The hooks that Run, Fit and the scan generator reach, installed as the
// program installs them at start-up; the hook tables are given back as they
// were at the end.
#pragma once

#include "app/hooks/run_engines.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/data_tool_hooks.h"
#include "data/synthetic_data.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "plot/fit_refresh.h"
#include "tests/support/model_globals_guard.h"

class RunHooksInstalled {
  public:
    static void Install() {
        InstallPlotLoadHooks();
        InstallSimulationHooks();
        InstallDiscreteFitHooks();
        InstallRunEngines();
        InstallGeneratorHooks();
    }

  private:
    modeltest::Keep<DataToolHookTable, SimulationHooksRecord, GlobalSolverHooksRecord,
                    FitWindowHookTable, FitRefreshHookTable, RunEngineTable, SyntheticDataHookTable>
        kept_{DataToolHooks,   SimulationHooks, GlobalSolverHooks, FitWindowHooks,
              FitRefreshHooks, RunEngines,      SyntheticDataHooks};
};
