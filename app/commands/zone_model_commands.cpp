// Analytical zone centrifugation of non-interacting discrete species (246):
// the sample is layered as a lamella on the solvent at the meniscus. The
// model runs on the moving hat from a constant loading within the lamella;
// species 4 gives way to the lamella width, which is fitted.
#include "app/commands/model_selection.h"
#include "app/window/txla_window.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "lamm/global_solver_arrays.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"

void TXLAWindow::CmModelZoneDiscreteSpecies() {
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    if (bModelZone && bModelDiscreteSpecies) {
        return;
    }
    // The species values of the Stokes-radii model are radii: the zone model
    // reads diffusion coefficients.
    if (bModelDlsStokesRadii) {
        StokesRadiiToDiffusion();
    }
    ResetModelFlags();
    bModelDiscreteSpecies = 1;
    bModelZone = 1;
    bAutoFEAlgorithm = 0;
    bClaverie = 0;
    bMovingHat = 1;
    platform::mainWindow().checkItem(246, true);
    bConstantInitialDist = 1;
    bExpInitialDist = 0;
    DiscreteSpecies.pPresent[4] = 0;
    FixAllParams();
    ModelParams.pValue[kLamellaSlot] = LamellaWidth.fValue;
    LamellaWidth.bFloated = 1;
    ModelParams.pFloated[kLamellaSlot] = 1;
    ResizeLammGrid(LammSolverState.nGridPoints);
}
