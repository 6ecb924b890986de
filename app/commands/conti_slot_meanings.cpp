/*
 * Maps each continuous model to its grid quantity, default limits and contents of slots 3 and 11,
 * and finds the row that applies. The rows are constants; what changes is the global model flags,
 * which a row's selected function reads afresh on each call. Selection walks from the top and
 * stops at the first match, so a new specific model must stand above the general rows at the end.
 * Lookup by command number ignores the flags, while the vbar query builds on the selection. A row
 * that leaves out slot3 or slot11 takes the header's defaults.
 */
#include "app/commands/conti_slot_meanings.h"

#include "state/model_flags.h"

namespace {

using enum Quantity;

// c(M)'s range and that of its variants (g/mol).
constexpr float kMassMin = 10000, kMassMax = 500000;

// The rows in the order the flags are tested: a model whose flags include
// another model's comes before it (every c(s) model sets
// bModelContinuousInS or bModelContinuous, c(v) sets bModelCMInvariantD).
const ContiSlotMeaning kMeanings[] = {
    {.item = 292,
     .name = "van Holde-Weischet",
     .selected = [] { return bModelVanHoldeWeischet != 0; },
     .range = Own,
     .defaultMin = 0,
     .defaultMax = 0,
     .slot3 = Own,
     .slot11 = Own},
    {.item = 513,
     .name = "c(v)",
     .selected = [] { return bModelContiV != 0; },
     .range = Velocity,
     .defaultMin = 1,
     .defaultMax = 20,
     .slot3 = InvariantD,
     .slot11 = Own},
    {.item = 501,
     .name = "ls-g*(v)",
     .selected = [] { return bModelElectroLsgV != 0; },
     .range = Velocity,
     .defaultMin = 1,
     .defaultMax = 20},
    // Non-diffusing bands: slot 11 holds a frictional ratio of 1 that no
    // other model should take.
    {.item = 510,
     .name = "zone ls-g*(s)",
     .selected = [] { return bModelZoneLsgStar != 0; },
     .range = S,
     .defaultMin = 1,
     .defaultMax = 20,
     .slot11 = Own},
    {.item = 511,
     .name = "zone c(s)",
     .selected = [] { return bModelZoneContiS != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20},
    {.item = 522,
     .name = "I(Rh,t)",
     .selected = [] { return bModelDlsRhTime != 0; },
     .range = StokesRadius,
     .defaultMin = 1,
     .defaultMax = 50,
     .slot11 = Own},
    {.item = 503,
     .name = "I(Rh)",
     .selected = [] { return bModelDlsRh != 0; },
     .range = StokesRadius,
     .defaultMin = 1,
     .defaultMax = 50},
    {.item = 502,
     .name = "I(D)",
     .selected = [] { return bModelDlsD != 0; },
     .range = Diffusion,
     .defaultMin = 0.1f,
     .defaultMax = 10},
    {.item = 950,
     .name = "hybrid c(s) and ls-g*(s)",
     .selected = [] { return bModelHybrid != 0; },
     .range = S,
     .defaultMin = 0,
     .defaultMax = 20},
    {.item = 539,
     .name = "ls-g*(s) with 1 discrete component",
     .selected = [] { return bModelLsgStarPlusDiscrete != 0; },
     .range = S,
     .defaultMin = 1,
     .defaultMax = 20},
    {.item = 288,
     .name = "ls-g*(s)",
     .selected = [] { return bModelLsGStar != 0; },
     .range = S,
     .defaultMin = 1,
     .defaultMax = 20},
    {.item = 277,
     .name = "c(M) with invariant D",
     .selected = [] { return bModelCMInvariantD != 0; },
     .range = BuoyantMass,
     .defaultMin = kMassMin,
     .defaultMax = kMassMax,
     .slot11 = InvariantD},
    {.item = 278,
     .name = "c(M) with power-law s(M)",
     .selected = [] { return bModelPowerLaw != 0; },
     .range = MolarMass,
     .defaultMin = kMassMin,
     .defaultMax = kMassMax},
    {.item = 279,
     .name = "c(M) with vbar(M)",
     .selected = [] { return bModelVbarM != 0; },
     .range = MolarMass,
     .defaultMin = kMassMin,
     .defaultMax = kMassMax},
    {.item = 887,
     .name = "f(M) with scaling law",
     .selected = [] { return bModelFMScaling != 0; },
     .range = MolarMass,
     .defaultMin = kMassMin,
     .defaultMax = kMassMax,
     .slot11 = Own},
    {.item = 585,
     .name = "c(s) with discrete component from estimates",
     .selected = [] { return bModelContiSDiscreteFromEst != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20},
    {.item = 587,
     .name = "c(s) with M(s) table",
     .selected = [] { return bModelContiSMsTable != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20},
    {.item = 531,
     .name = "c(s) with 1 discrete component",
     .selected = [] { return bModelContiSPlusDiscrete != 0 || bDiscreteComponentByMass != 0; },
     .range = S,
     .defaultMin = 0,
     .defaultMax = 20},
    {.item = 514,
     .name = "c(s) conformational change",
     .selected = [] { return bModelConformational != 0; },
     .range = S,
     .defaultMin = 0,
     .defaultMax = 20},
    {.item = 548,
     .name = "c(s) with bimodal f/f0",
     .selected = [] { return bModelBimodal != 0; },
     .range = S,
     .defaultMin = 0,
     .defaultMax = 20},
    {.item = 870,
     .name = "c(s) with bimodal f/f0 and 1 discrete component",
     .selected = [] { return bModelBimodalPlusDiscrete != 0; },
     .range = S,
     .defaultMin = 0,
     .defaultMax = 20},
    {.item = 602,
     .name = "c(s) with fixed f/f0 and floating vbar",
     .selected = [] { return bModelFixFf0FloatVbar != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20,
     .slot3 = FrictionalRatio,
     .slot11 = Vbar},
    {.item = 872,
     .name = "c(s) with general scaling law",
     .selected = [] { return bModelScalingLaw != 0; },
     .range = S,
     .defaultMin = 0.5f,
     .defaultMax = 20,
     .slot11 = Own},
    {.item = 603,
     .name = "c(s) for wormlike chain",
     .selected = [] { return bModelWormlike != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20,
     .slot11 = Own},
    {.item = 595,
     .name = "c(s,f/f0)",
     .selected = [] { return bModelCsFf0 != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20},
    {.item = 598,
     .name = "c(s,f/f0) with 1 discrete component",
     .selected = [] { return bModelCsFf0Discrete != 0; },
     .range = S,
     .defaultMin = 0.1f,
     .defaultMax = 20},
    {.item = 526,
     .name = "c(s) with invariant D",
     .selected = [] { return bModelContiSInvariantD != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20,
     .slot11 = InvariantD},
    {.item = 521,
     .name = "c(s) of linear rods",
     .selected = [] { return bModelLinearRods != 0; },
     .range = S,
     .defaultMin = 2,
     .defaultMax = 20,
     .slot11 = Own},
    {.item = 275,
     .name = "c(s)",
     .selected = [] { return bModelContinuousInS != 0; },
     .range = S,
     .defaultMin = 0,
     .defaultMax = 15},
    {.item = 235,
     .name = "c(M)",
     .selected = [] { return bModelContinuous != 0; },
     .range = MolarMass,
     .defaultMin = kMassMin,
     .defaultMax = kMassMax},
};

}  // namespace

// The span views the static table itself, so it and pointers to its rows stay valid for the whole
// run. A caller that tests the rows' selected functions on its own must keep the table order and
// repeat the gate of SelectedContiModel, because several rows can answer true at once.
std::span<const ContiSlotMeaning> ContiSlotMeanings() {
    return kMeanings;
}

const ContiSlotMeaning* SelectedContiModel() {
    // A model's own flag is not enough: apart from the van Holde-Weischet analysis, a row counts
    // only while bModelContinuous is set too. A leftover variant flag without it therefore selects
    // nothing.
    if (!bModelContinuous && !bModelVanHoldeWeischet) {
        return nullptr;
    }
    // The first match wins. With bModelContiSDiscreteFromEst and bModelContinuousInS both set, row
    // 585 is met before row 275, so the default range is 2 to 20 and not the 0 to 15 of plain
    // c(s).
    for (const ContiSlotMeaning& row : kMeanings) {
        if (row.selected()) {
            return &row;
        }
    }
    // Past the gate the loop finds a row: the van Holde-Weischet flag matches the first one and
    // bModelContinuous matches the last one, c(M). This return matters only if one of those two
    // rows is taken out or its test changes.
    return nullptr;
}

// Goes by the command number alone, so it can describe a model that is not selected, such as the
// target of a switch before its flags are set. The numbers are unique in the table, so the row
// order plays no part here.
const ContiSlotMeaning* FindContiSlotMeaning(int item) {
    for (const ContiSlotMeaning& row : kMeanings) {
        if (row.item == item) {
            return &row;
        }
    }
    return nullptr;
}

int SelectedModelVbarSlot() {
    // The flags are read at the time of the call, so during a model switch the answer changes as
    // soon as the flags do. Ask before changing them if the slot of the old model is needed.
    const ContiSlotMeaning* row = SelectedContiModel();
    if (row == nullptr) {
        return 0;
    }
    // Slot 3 is tested first. Plain c(s) keeps the default there and gives 3; item 602 has the
    // frictional ratio in slot 3 and vbar in slot 11 and gives 11; c(v) has vbar in neither and
    // gives 0. That 0 also stands for no selected model, so check for it before using the result
    // as an index.
    return row->slot3 == Quantity::Vbar ? 3 : row->slot11 == Quantity::Vbar ? 11 : 0;
}
