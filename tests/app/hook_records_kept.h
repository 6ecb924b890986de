// Every hook record of the program, kept as a test found it and given back at
// its end, for tests that start the program or install its start-up hooks.
#pragma once

#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/hooks/run_engines.h"
#include "app/hooks/save_command_hooks.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "data/synthetic_data.h"
#include "distributions/distribution_hooks.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/planner_hooks.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "tests/support/model_globals_guard.h"

class HookRecordsKept {
  private:
    modeltest::Keep<LoadCommandHookTable, ModelResetHookTable, RunEngineTable, SaveCommandHookTable,
                    DataToolHookTable, DataSetHooks, SyntheticDataHookTable,
                    DistributionHooksRecord, MstarHookTable, PlannerHookTable, FitWindowHookTable,
                    SimulationHooksRecord, GlobalSolverHooksRecord, DistributionPlotHookTable,
                    FitRefreshHookTable>
        kept_{LoadCommandHooks,   ModelResetHooks,       RunEngines,
              SaveCommandHooks,   DataToolHooks,         LoadHooks,
              SyntheticDataHooks, DistributionHooks,     MstarHooks,
              PlannerHooks,       FitWindowHooks,        SimulationHooks,
              GlobalSolverHooks,  DistributionPlotHooks, FitRefreshHooks};
};
