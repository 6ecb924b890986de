// The model commands of nonideal sedimentation: one species (227) or several
// (893) whose s and D depend on the local concentration. Both are for
// sedimentation scans other than equilibrium scans (their data kinds refuse
// light-scattering and equilibrium data), take D and s, solve no loading
// linearly, fix every parameter and put the stored log10 ks and log10 kd
// into slots 10 and 11 and species 1's s and D into the nonideal set; the
// several species also get the ks/kd law and their stored further
// parameters in slots 25-34.
#include <algorithm>

#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "platform/window.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Slots 25-34 hold the further parameters of the several species.
constexpr int kFirstExtraSlot = 25;
constexpr int kExtraPairs = 10;

// The step before a nonideal model is set: the release of a distribution.
// False when the model is already selected.
bool StartNonideal(std::uint8_t flag) {
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    return flag == 0;
}

// The stored log10 ks and log10 kd into slots 10 and 11, which are the
// concentrations of species 2 and 3 behind them.
void NonidealConstantsToSlots() {
    const AssociationParamsRecord& p = AssocParams;
    ModelParams.pValue[10] = DiscreteSpecies.pSpeciesConc[2] = p.fLogKs;
    ModelParams.pValue[11] = DiscreteSpecies.pSpeciesConc[3] = p.fLogKd;
}

// Species 1's s and D into the nonideal set and into slots 5 and 1.
void SpeciesOneToNonidealSet() {
    AssociationParamsRecord& p = AssocParams;
    p.fSed1 = ModelParams.pValue[5] = DiscreteSpecies.pS[1];
    p.fDiff1 = ModelParams.pValue[1] = DiscreteSpecies.pMOrD[1];
}

}  // namespace

bool TXLAWindow::SelectNonidealSedimentation(std::uint8_t& flag, int item, const char* caption) {
    if (!StartNonideal(flag)) {
        return false;
    }
    ResetModelFlags();
    flag = 1;
    platform::mainWindow().checkItem(item, true);
    LeaveTheLoadingsToTheModel();
    NonidealConstantsToSlots();
    if (FitControl.bParamsAsM) {
        ParkParametrizationForTheNextModel();
        SwitchMassOrDiffusion(caption);
    }
    FixAllParams();
    SpeciesOneToNonidealSet();
    ReallocateLammArrays();
    return true;
}

void TXLAWindow::CmModelNonidealSingle() {
    SelectNonidealSedimentation(bModelNonidealSingle, 227, "Single Species");
}

void TXLAWindow::CmModelNonidealMultiple() {
    // The stored further parameters, before the selection applies the slots
    // of the model left behind over them.
    ExtraPair stored[kExtraPairs + 1];
    std::copy(ExtraParams, ExtraParams + kExtraPairs + 1, stored);
    if (!SelectNonidealSedimentation(bModelNonidealMultiple, 893, "Multiple Species")) {
        return;
    }
    // The several species follow s0 / (1 + ks c), D0 (1 + kd c) with the
    // constants as entered.
    AssociationParamsRecord& p = AssocParams;
    p.bCsClLaws = 0;
    p.bPolynomialLaws = 0;
    p.bRepulsive = 1;
    for (int k = 1; k <= kExtraPairs; ++k) {
        ExtraParams[k] = stored[k];
        ModelParams.pValue[kFirstExtraSlot + k - 1] = stored[k].fValue;
        ModelParams.pFloated[kFirstExtraSlot + k - 1] = stored[k].bFloated ? 1 : 0;
    }
}
