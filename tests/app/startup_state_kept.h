// The program's state as a test found it, given back at the test's end: every
// global the program's headers declare (tests/support/globals_kept.h), the
// settings, flags, paths and hook tables that start-up and the commands
// write among them, with what a run leaves allocated released first. Every
// fixture that starts the program or runs its commands holds one, and so do
// tests that start a program inside a test and go on after it has ended.
#pragma once

#include "app/commands/generate_commands.h"
#include "app/commands/load_commands.h"
#include "app/window/plot_programs.h"
#include "app/wiring/startup_records.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/speed_steps.h"
#include "distributions/distribution_state.h"
#include "lamm/global_solver_arrays.h"
#include "numerics/escape_key.h"
#include "numerics/key_polling.h"
#include "plot/auxiliary_plots.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "support/globals_kept.h"

class StartupStateKept {
  public:
    StartupStateKept() = default;
    // What the test's data, run and plots hold is released before the
    // globals come back: the rotor-speed profile a load read beside the data,
    // the global solvers' arrays, the auxiliary plots a planner or a tool left
    // over the data plot, and the last live refresh of a fit, which belongs to
    // the test's session, whose clock the next session starts again.
    ~StartupStateKept() {
        ReleaseSpeedSteps();
        ForgetLastFitRefresh();
        FreeAuxiliaryDisplay();
        FreeLammArrays();
    }
    StartupStateKept(const StartupStateKept&) = delete;
    StartupStateKept& operator=(const StartupStateKept&) = delete;

  private:
    globalskept::EveryGlobalKept kept_;
};
