/*
 * Fills slots in three hook tables with captureless lambdas and one plain function, so that
 * simulation, solver and loader code can reach the window and the nonlinear-detection transform
 * through the tables. The window hooks receive their window at each call and do nothing on null,
 * which lets PrepareStart install them before the main window exists.
 */
#include "app/wiring/simulation_hook_install.h"

#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/load_hooks.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "fitting/simulation_progress.h"
#include "lamm/global_solver_hooks.h"
#include "models/buffer_signal.h"
#include "state/nonlinear_detection.h"

void InstallSimulationHooks() {
    SimulationHooks.requestRedraw = [](TXLAWindow* window) {
        if (window != nullptr) {
            window->RequestRedraw();
        }
    };
    // An empty key string ends the wait: it is stored and painting gets false. With a null window
    // the stored keys stay unchanged.
    SimulationHooks.runWaitsForUser = [](TXLAWindow* window, const std::string& keys) {
        if (window != nullptr) {
            szRunWaitsKeys = keys;
            window->LetPaintWhileRunWaits(!keys.empty());
        }
    };
    // The advice after a run whose rotor was too slow opens the Lamm-equation
    // options, where "times from w^2t" is switched on.
    SimulationHooks.openLammOptions = [](TXLAWindow* window) {
        if (window != nullptr) {
            window->CmLammEquationParameters();
        }
    };
    GlobalSolverHooks.showProgress = [](double ri) { ShowSimulationProgress(ri); };
    // The record is read at each call, so later changes to power or baseline take effect. Forcing
    // only adds: true overrides a stored false, while false keeps the stored choice.
    SimulationHooks.reapplyNonlinearDetection = [](bool forceShowTransformed) {
        const NonlinearDetectionStateRecord& n = NonlinearDetectionState;
        ReapplyNonlinearDetection(n.fNLDPower, n.fNLDBaseline,
                                  forceShowTransformed || n.bShowTransformed);
    };
    SimulationHooks.transformFitForNonlinearDetection = [] { TransformFitForNonlinearDetection(); };
    SimulationHooks.simulateBufferSignal = SimulateBufferSignal;
    LoadHooks.freeNonlinearDetectionCopies = [] { FreeNonlinearDetectionCopies(); };
    // The slot takes no argument, so the flag is fixed at false here.
    LoadHooks.refreshNonlinearDetection = [] { RefreshNonlinearDetection(false); };
}
