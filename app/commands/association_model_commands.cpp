// The model commands of the rapidly self-associating first component, whose
// loading is part of the simulation and never solved linearly: the
// monomer-dimer (197) and monomer-trimer (229) equilibria, which keep their
// slots and fix every parameter, and the oligomer series 1-4-8 (520) and
// 1-2-4 (228), which take M and s, the fixed-grid solver, and fill their
// slots from the stored oligomer set with the oligomers' masses as
// multiples of the monomer's.
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "platform/window.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The steps before a self-association model is set: the refusal of
// light-scattering data and the release of a distribution. False when the
// command ends there, or when the model is already selected.
bool StartSelfAssociation(std::uint8_t flag) {
    if (RefusedForDlsData()) {
        return false;
    }
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    return flag == 0;
}

// The stored oligomer set into the slots, with its own float flags: monomer
// M (1), the oligomers' M as m2 and m3 times it (2 and 12, fixed, stored back
// into the set), the three s (5, 6, 8), the two log10 constants (3, 7) and
// the total loading (11).
void OligomerSetToSlots(float m2, float m3) {
    AssociationParamsRecord& p = AssocParams;
    float* value = ModelParams.pValue;
    std::int32_t* floated = ModelParams.pFloated;
    const float m1 = p.fOligoMassOrDiff[0];
    p.fOligoMassOrDiff[1] = m2 * m1;
    p.fOligoMassOrDiff[2] = m3 * m1;
    value[1] = m1;
    floated[1] = p.bOligoMassFloated;
    value[2] = p.fOligoMassOrDiff[1];
    value[12] = p.fOligoMassOrDiff[2];
    floated[2] = floated[12] = 0;
    const int sSlots[3] = {5, 6, 8};
    for (int j = 0; j < 3; ++j) {
        value[sSlots[j]] = p.fOligoSed[j];
        floated[sSlots[j]] = p.bOligoSedFloated[j];
    }
    value[3] = p.fOligoLogK[0];
    floated[3] = p.bOligoLogKFloated[0];
    value[7] = p.fOligoLogK[1];
    floated[7] = p.bOligoLogKFloated[1];
    value[11] = p.fLoadConc;
    floated[11] = p.bLoadConcFloated;
}

}  // namespace

void TXLAWindow::SelectRapidSelfAssociation(std::uint8_t& flag, int item) {
    if (!StartSelfAssociation(flag)) {
        return;
    }
    ResetModelFlags();
    flag = 1;
    platform::mainWindow().checkItem(item, true);
    LeaveTheLoadingsToTheModel();
    FixAllParams();
    ReallocateLammArrays();
}

void TXLAWindow::SelectOligomerSeries(std::uint8_t& flag, int item, float m2, float m3) {
    if (!StartSelfAssociation(flag)) {
        return;
    }
    ResetModelFlags();
    bMovingHat = 0;
    bClaverie = 1;
    bFixedTimeStep = 0;
    platform::mainWindow().checkItem(item, true);
    // The switch to M converts the slots it finds; with the model's flag set
    // it would also carry them into the stored oligomer set.
    if (!FitControl.bParamsAsM) {
        ParkParametrizationForTheNextModel();
        CmFitMandS();
    }
    flag = 1;
    LeaveTheLoadingsToTheModel();
    OligomerSetToSlots(m2, m3);
    ApplyModelParams();
    ReallocateLammArrays();
}

void TXLAWindow::CmModelMonomerDimer() {
    SelectRapidSelfAssociation(bModelMonomerDimer, 197);
}

void TXLAWindow::CmModelMonomerTrimer() {
    SelectRapidSelfAssociation(bModelMonomerTrimer, 229);
}

void TXLAWindow::CmModelSelfAssociation148() {
    SelectOligomerSeries(bModelSelfAssoc148, 520, 4, 8);
}

void TXLAWindow::CmModelSelfAssociation124() {
    SelectOligomerSeries(bModelSelfAssoc124, 228, 2, 4);
}
