#include "app/wiring/simulation_hook_install.h"

#include "app/window/txla_window.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_hooks.h"

void InstallSimulationHooks() {
    SimulationHooks.requestRedraw = [](TXLAWindow* window) {
        if (window != nullptr) {
            window->RequestRedraw();
        }
    };
    GlobalSolverHooks.showProgress = [](double ri) { ShowSimulationProgress(ri); };
}
