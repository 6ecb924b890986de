// The common reset of the model flags that every model command performs
// before it selects its own model, and the c(M) test of the selection.
#include <vector>

#include "app/commands/conti_model_switch.h"
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/hooks/model_reset_hooks.h"
#include "app/window/command_table.h"
#include "app/window/menu_resource.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/time_base.h"
#include "equilibrium/mstar_hooks.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/extrapolation_plot.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/realtime_update.h"

namespace {

// The items of the menu and its sub-menus whose rows select a model.
void CollectModelItems(const std::vector<platform::MenuItem>& items, std::vector<int>& out) {
    for (const platform::MenuItem& item : items) {
        CollectModelItems(item.popup, out);
        const CommandRow* row = item.id != 0 ? FindCommand(item.id) : nullptr;
        if (row && row->model.kinds != 0) {
            out.push_back(item.id);
        }
    }
}

// Every flag the reset clears after the discrete species, in its order.
std::uint8_t* const kClearedFlags[] = {
    &bModelMonomerDimer,
    &bNonidealKsFromEntry,
    &bModelMonomerTrimer,
    &bModelSelfAssoc124,
    &bModelSelfAssoc148,
    &bModelNonidealSingle,
    &bModelNonidealMultiple,
    &bModelContinuous,
    &bModelHeteroAB,
    &bModelVbarM,
    &bModelCMInvariantD,
    &bModelPowerLaw,
    &bModelDlsStokesRadii,
    &bModelDlsCumulants,
    &bModelLinearGeometry,
    &bModelZone,
    &bModelZoneContiS,
    &bModelZoneLsgStar,
    &bModelExternalLoading,
    &bModelElectrophoresis,
    &bModelElectroLsgV,
    &bModelGeometry282,
    &bModelLsGStar,
    &bModelLsgStarPlusDiscrete,
    &bModelContiSDiscreteFromEst,
    &bModelHybrid,
    &bHybridDiscreteComponent,
    &bModelContiSMsTable,
    &bModelVanHoldeWeischet,
    &bExtrapolationPlotShown,
    &bVhwFlotation,
    &bLsgAreaExtrapolation,
    &bModelDlsRh,
    &bModelDlsRhTime,
    &bModelDlsD,
    &bModelContiV,
    &bModelConformational,
    &bModelBimodal,
    &bModelBimodalPlusDiscrete,
    &bModelWormlike,
    &bModelScalingLaw,
    &bModelFMScaling,
    &bModelFixFf0FloatVbar,
    &bModelCsFf0,
    &bModelCsFf0Discrete,
    &bModelContiSPlusDiscrete,
    &bDiscreteComponentByMass,
    &bModelLinearRods,
    &bModelContiSInvariantD,
    &bModelSedEq[0],
    &bModelSedEq[1],
};

}  // namespace

void TXLAWindow::SwitchOffAutoTimesFromW2t() {
    if (bAutoTimesFromW2t) {
        CallHook(ModelResetHooks.switchOffTimesFromW2t);
        bAutoTimesFromW2t = 0;
        platform::messageBox("switching off times from w^2t option", "TIMES FROM W^2T");
    }
}

void TXLAWindow::ResetModelFlags() {
    GiveBackWhatTheModelMoved(*this);
    NoteContiModelLeft();
    // The next model reads the species, not the grid a continuous model
    // left in their slots.
    if (bModelContinuous) {
        GiveBackDiscreteSpecies();
    }
    SwitchOffAutoTimesFromW2t();
    bDataChanged = 1;
    bAutoFEAlgorithm = 1;
    if (bContiGridSizeOverride) {
        LammSolverState.nGridPoints = LammSolverState.nGridSize;
        bContiGridSizeOverride = 0;
        bAutoFEAlgorithm = 1;
    }
    bModelDiscreteSpecies = 0;
    bNonidealComponent1 = 0;
    if (bEqTestMode) {
        CallHook(ModelResetHooks.closeEqTest);
        bEqTestMode = 0;
    }
    for (std::uint8_t* flag : kClearedFlags) {
        *flag = 0;
    }
    // The s(app) plot of a transform analysis goes with its flag.
    FreeGsExtrapolationArrays();
    // An open M* display belongs to the data as the previous model saw them.
    CallHook(ModelResetHooks.endEquilibriumDisplay);
    platform::Window& menu = platform::mainWindow();
    for (int id : ModelMenuItems()) {
        menu.checkItem(id, false);
    }
    // The plots and the fit information of the previous model go from the
    // screen with it, not at some later repaint.
    RequestRedraw();
}

const std::vector<int>& ModelMenuItems() {
    static const std::vector<int> items = [] {
        std::vector<int> found;
        CollectModelItems(MainMenu(), found);
        return found;
    }();
    return items;
}

bool CofMModelSelected() {
    const bool sVariant = bModelConformational || bModelLinearRods || bModelContiSInvariantD ||
                          bModelContiSPlusDiscrete || bDiscreteComponentByMass ||
                          bModelLsgStarPlusDiscrete || bModelBimodal ||
                          bModelContiSDiscreteFromEst || bModelContiSMsTable || bModelCsFf0 ||
                          bModelCsFf0Discrete || bModelFixFf0FloatVbar || bModelWormlike ||
                          bModelBimodalPlusDiscrete || bModelScalingLaw || bModelHybrid;
    return bModelContinuous && !bModelContinuousInS && !sVariant;
}

void InstallModelSelectionHooks() {
    MstarHooks.cofMModelSelected = [] { return CofMModelSelected(); };
    ModelResetHooks.switchOffTimesFromW2t = SwitchOffTimesFromW2t;
}
