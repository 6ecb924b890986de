/*
 * Switches the fit between molar masses and diffusion coefficients with one division that serves
 * both directions. The conversion works in place on ModelParams.pValue, at the slots listed for
 * the selected model. ApplyModelParams then carries the slots to the model globals, and
 * CollectModelParams reads them back, so that derived values agree in both places.
 */
#include "fitting/mass_or_diffusion_slots.h"

#include <cmath>

#include "data/common_grid.h"
#include "fitting/model_params_transfer.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

std::vector<MassOrDiffusionSlot> MassOrDiffusionSlots() {
    if (bModelContinuous || bModelDlsStokesRadii || bModelDlsCumulants) {
        return {};
    }
    if (bModelMonomerDimer || bModelMonomerTrimer) {
        return {{1, 5}, {2, 6}};
    }
    if (bModelSelfAssoc124 || bModelSelfAssoc148) {
        // Slot 8 holds the third species' s here, because slots 3 and 7 carry the two log10
        // constants.
        return {{1, 5}, {2, 6}, {12, 8}};
    }
    if (bModelNonidealSingle || bModelNonidealMultiple) {
        return {{1, 5}};
    }
    if (bModelHeteroAB || bModelSedEq[1]) {
        return {{1, 5}, {2, 6}, {3, 7}};
    }
    return {{1, 5}, {2, 6}, {3, 7}, {4, 8}};
}

bool MassAndDiffusionConvertible() {
    return 1.0 - SolutionParams.fVRho != 0;
}

bool SwitchSlotsBetweenMassAndDiffusion() {
    if (!MassAndDiffusionConvertible()) {
        return false;
    }
    // Flipped before the transfer below, which derives dependent species by the new flag.
    FitControl.bParamsAsM = FitControl.bParamsAsM ? 0 : 1;
    const std::vector<MassOrDiffusionSlot> slots = MassOrDiffusionSlots();
    if (slots.empty()) {
        return true;
    }
    // M = s RT / ((1 - v*rho) D) and D = s RT / ((1 - v*rho) M): the same
    // formula either way, with s in S, D in 1e-7 cm^2/s and M in g/mol.
    const double buoyancy = 1.0 - SolutionParams.fVRho;
    for (const MassOrDiffusionSlot& slot : slots) {
        float& value = ModelParams.pValue[slot.massOrDiffusion];
        const double s = ModelParams.pValue[slot.sedimentation];
        // The factor 1e-6 is 1e-13 / 1e-7, the units of s over those of D.
        value =
            value > 0 ? static_cast<float>(std::fabs(s) * 1e-6 * fRT / (buoyancy * value)) : 0.0f;
    }
    ApplyModelParams();
    CollectModelParams();
    return true;
}
