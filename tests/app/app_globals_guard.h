// Frees at a test's end the auxiliary display a command left over the data
// plot (the planner's result plots): the listener that keeps every global a
// header declares around each test (tests/support/globals_kept.h) gives back
// the program's settings, paths and menu flags, but only watches the
// auxiliary display's plot and curve pointers, and would fail the test that
// left them set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "app/window/integrate_button.h"
#include "app/window/menu_changes.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_transforms.h"
#include "equilibrium/planner_params.h"
#include "numerics/sound_cues.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

class AppGlobalsGuard {
  public:
    AppGlobalsGuard() = default;
    ~AppGlobalsGuard() { FreeAuxiliaryDisplay(); }
    AppGlobalsGuard(const AppGlobalsGuard&) = delete;
    AppGlobalsGuard& operator=(const AppGlobalsGuard&) = delete;
};
