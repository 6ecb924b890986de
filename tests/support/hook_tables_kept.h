// Keeps every hook table of the libraries below the window as a test found it
// and gives it back at the test's end. A test sets a hook to count or catch
// what a routine asks of the layers above, often with a lambda that holds the
// test's own locals; left behind, the next test's run would call it on a dead
// frame. Every fixture that lets a test set a hook holds one (the program's
// start-up guard too), and a test without a fixture that sets one holds its
// own.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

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

// X(name) for each hook table; a test reads the libraries' headers and names
// any table they declare that is missing here.
#define VELMOR_HOOK_TABLES(X) \
    X(LoadHooks)              \
    X(DataToolHooks)          \
    X(SyntheticDataHooks)     \
    X(GlobalSolverHooks)      \
    X(SimulationHooks)        \
    X(FitWindowHooks)         \
    X(DistributionHooks)      \
    X(FitRefreshHooks)        \
    X(DistributionPlotHooks)  \
    X(PlannerHooks)           \
    X(MstarHooks)

namespace hookskept {

// Calls visit(name, table) for every hook table of the list.
template <typename Visit>
void ForEachHookTable(Visit&& visit) {
#define VELMOR_VISIT_HOOK_TABLE(name) visit(std::string_view(#name), name);
    VELMOR_HOOK_TABLES(VELMOR_VISIT_HOOK_TABLE)
#undef VELMOR_VISIT_HOOK_TABLE
}

}  // namespace hookskept

class HookTablesKept {
  public:
    HookTablesKept() {
        hookskept::ForEachHookTable([this](std::string_view, auto& table) {
            restorers_.push_back([&table, saved = table] { table = saved; });
        });
    }
    ~HookTablesKept() {
        for (const std::function<void()>& restore : restorers_) {
            restore();
        }
    }
    HookTablesKept(const HookTablesKept&) = delete;
    HookTablesKept& operator=(const HookTablesKept&) = delete;

  private:
    std::vector<std::function<void()>> restorers_;
};
