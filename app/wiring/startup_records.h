// Every record the program's start-up writes (PrepareStart and
// InstallMainWindowHooks): the model SelectStartModel selects, the start
// species AllocModelParams puts into the parameter vector, and the hook tables
// InstallStartupHooks, InstallPlannerHooks and InstallEqTestHooks fill. A start-up step that comes
// to write another record names it here too: whatever starts the program in a
// process that goes on (the tests do, one after another) keeps these records
// and gives them back, and with one list nothing start-up changes is left
// behind.
#pragma once

#include <tuple>

#include "app/hooks/load_command_hooks.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/hooks/run_engines.h"
#include "app/hooks/save_command_hooks.h"
#include "data/data_tool_hooks.h"
#include "data/load_hooks.h"
#include "data/synthetic_data.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/planner_hooks.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"

inline auto StartupRecords() {
    return std::tie(
        // SelectStartModel
        bModelDiscreteSpecies, bAutoFEAlgorithm,
        // AllocModelParams
        DiscreteSpecies, pExtraValue, pExtraFloated, fStartTime, Baseline, ExtraSlot22,
        LamellaWidth, ModelParams, Bottom,
        // InstallStartupHooks and the main window's hooks
        LoadHooks, DataToolHooks, DistributionPlotHooks, LoadCommandHooks, MstarHooks,
        ModelResetHooks, SimulationHooks, GlobalSolverHooks, FitWindowHooks, FitRefreshHooks,
        RunEngines, SyntheticDataHooks, SaveCommandHooks, PlannerHooks);
}
