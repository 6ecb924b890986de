// The discrete-species models in cells that are not sectors: the linear cell
// (280), the external loading cell with its oil volume (281), the third
// geometry (282) and electrophoresis in a linear column (291). Each selects
// non-interacting discrete species with its geometry flag on the fixed-grid
// solver, which alone assembles these cells; every parameter starts fixed and
// every loading at zero.
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "lamm/geometry_fe_integrals.h"
#include "numerics/number_prompts.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The oil volume of the external loading cell, asked each time the model is
// chosen: none up to twice what a cell holds. Cancel means no oil.
void AskOilVolume() {
    const NumberField field{.name = "the volume of oil", .low = 0, .high = 2};
    if (!EnterCheckedFloat(nullptr, field, &fOilVolume, fOilVolume, true,
                           "enter volume of oil used in run [ml]", "EXTERNAL LOADING GEOMETRY")) {
        fOilVolume = 0;
    }
}

// Light-scattering data have no cell: true, after saying so.
bool RefusedForAnyDlsData() {
    if (bDlsData) {
        RefuseModel("this model is not implemented for DLS data");
        return true;
    }
    return false;
}

}  // namespace

bool TXLAWindow::SelectCellGeometry(std::uint8_t& geometryFlag, int item) {
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    if (geometryFlag && bModelDiscreteSpecies) {
        return false;
    }
    // The species values of the Stokes-radii model are radii: the new model
    // reads diffusion coefficients.
    if (bModelDlsStokesRadii) {
        StokesRadiiToDiffusion();
    }
    ResetModelFlags();
    // From here on the electrophoresis column's end takes the bottom's place
    // (the parameters applied below and at every later transfer follow the
    // meniscus): the cell's bottom comes back with the next model, except on
    // electrophoresis data, whose every model takes the column's end. The
    // fitting limits, which the model's Parameters and Run keep inside the
    // column, come back with the cell's bottom.
    if (&geometryFlag == &bModelElectrophoresis && !bAltScanFormat) {
        VELMOR_PARK_FOR_THE_NEXT_MODEL(Bottom);
        VELMOR_PARK_FOR_THE_NEXT_MODEL(ModelParams.pValue[kBottomSlot]);
        VELMOR_PARK_FOR_THE_NEXT_MODEL(FitLeftLim);
        VELMOR_PARK_FOR_THE_NEXT_MODEL(FitRightLim);
    }
    bModelDiscreteSpecies = 1;
    geometryFlag = 1;
    bAutoFEAlgorithm = 0;
    bMovingHat = 0;
    bClaverie = 1;
    platform::mainWindow().checkItem(item, true);
    FixAllParams();
    for (int slot = 9; slot <= 12; ++slot) {
        ModelParams.pValue[slot] = 0;
    }
    KeepModelSlots();
    ReallocateLammArrays();
    return true;
}

void TXLAWindow::CmModelLinearLamm() {
    if (!RefusedForAnyDlsData()) {
        SelectCellGeometry(bModelLinearGeometry, 280);
    }
}

void TXLAWindow::CmModelExternalLoadingCell() {
    if (!RefusedForAnyDlsData()) {
        SelectCellGeometry(bModelExternalLoading, 281);
        AskOilVolume();
    }
}

void TXLAWindow::CmModelGeometry282() {
    SelectCellGeometry(bModelGeometry282, 282);
}

void TXLAWindow::CmModelElectrophoresisLamm() {
    if (RefusedForAnyDlsData() || !SelectCellGeometry(bModelElectrophoresis, 291)) {
        return;
    }
    // The column's far end follows the meniscus (before any scans the
    // meniscus is not set, and the load puts the bottom at the column's
    // length from the meniscus it sets), and the fitting limits follow the
    // bottom; the drift velocity takes the place of s beside the diffusion
    // coefficient.
    CollectGeometrySlots();
    if (nScans > 0) {
        FitLimitsFollowMeniscusAndBottom();
    }
    if (FitControl.bParamsAsM) {
        ParkParametrizationForTheNextModel();
        SwitchMassOrDiffusion("Electrophoresis: Lamm equation for discrete species");
    }
}
