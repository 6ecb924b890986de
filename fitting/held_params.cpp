/*
 * Writes a trial value into its model parameter slot and into the record mirroring it, clearing
 * both floated flags so that the two copies agree.
 */
#include "fitting/held_params.h"

#include "state/association_params.h"
#include "state/model_params.h"

void HoldParameter(int slot, float value, HeldTwin twin) {
    ModelParams.pValue[slot] = value;
    ModelParams.pFloated[slot] = 0;
    // Slot 5 goes to the first species here but to fSed1 below; a slot the chosen record does not
    // mirror, such as 3 here, changes ModelParams alone.
    if (twin == HeldTwin::FirstSpecies) {
        if (slot == kHeldSSlot) {
            DiscreteSpecies.pS[1] = value;
            DiscreteSpecies.pSFloated[1] = 0;
        } else if (slot == kHeldMOrDSlot) {
            DiscreteSpecies.pMOrD[1] = value;
            DiscreteSpecies.pMOrDFloated[1] = 0;
        }
        return;
    }
    AssociationParamsRecord& a = AssocParams;
    if (slot == kHeldSSlot) {
        a.fSed1 = value;
        a.bSed1Floated = 0;
    } else if (slot == kHeldS2Slot) {
        a.fSed2 = value;
        a.bSed2Floated = 0;
    } else if (slot == kHeldLogKSlot) {
        a.fLogAssocK = value;
        a.bLogAssocKFloated = 0;
    }
}
