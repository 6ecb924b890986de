// The hooks by which the simulations, the loader and the grid builder reach
// the nonlinear-detection transform, as the program installs them.
#pragma once

#include "data/load_hooks.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "state/nonlinear_detection.h"

namespace detectiontest {

inline void InstallDetectionHooks() {
    SimulationHooks.reapplyNonlinearDetection = [](bool forceShowTransformed) {
        const NonlinearDetectionStateRecord& n = NonlinearDetectionState;
        ReapplyNonlinearDetection(n.fNLDPower, n.fNLDBaseline,
                                  forceShowTransformed || n.bShowTransformed);
    };
    SimulationHooks.transformFitForNonlinearDetection = [] { TransformFitForNonlinearDetection(); };
    LoadHooks.freeNonlinearDetectionCopies = [] { FreeNonlinearDetectionCopies(); };
    LoadHooks.refreshNonlinearDetection = [] { RefreshNonlinearDetection(false); };
}

}  // namespace detectiontest
