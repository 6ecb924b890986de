#include "fitting/mass_or_diffusion_slots.h"

#include "state/model_flags.h"

std::vector<MassOrDiffusionSlot> MassOrDiffusionSlots() {
    if (bModelContinuous || bModelDlsStokesRadii || bModelDlsCumulants) {
        return {};
    }
    if (bModelMonomerDimer || bModelMonomerTrimer) {
        return {{1, 5}, {2, 6}};
    }
    if (bModelSelfAssoc124 || bModelSelfAssoc148) {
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
