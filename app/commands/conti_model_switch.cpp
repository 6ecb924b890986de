#include "app/commands/conti_model_switch.h"

#include <optional>

#include "app/commands/conti_slot_meanings.h"
#include "app/commands/model_selection.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "numerics/hydrodynamics.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"

namespace {

// The invariant D of c(M) with invariant D where none is taken over or kept
// (1e-7 cm^2/s): over c(M)'s default range of buoyant masses, up to 500000
// g/mol, it spans s up to about 20 S.
constexpr float kDefaultInvariantD = 1;
constexpr int kCofM = 235;
constexpr int kCofSInvariantD = 526;
constexpr int kCofV = 513;

// A value of a slot with its float flag.
struct SlotValue {
    float value = 0;
    int floated = 0;
};

// The selected model's values; the start selection (before any model was
// left) counts as c(M) with the grid settings and the frictional ratio of
// the start.
ContiModelValues Current(const ContiSlotMeaning* row) {
    if (row == nullptr) {
        return {.item = kCofM,
                .min = fContiMin,
                .max = fContiMax,
                .slot3 = SolutionParams.fVbar,
                .slot11 = fContiFf0,
                .floated11 = bContiFf0Floated};
    }
    ContiModelValues values{
        .item = row->item,
        .min = fContiMin,
        .max = fContiMax,
        .slot3 = ModelParams.pValue[3],
        .slot11 = ModelParams.pValue[11],
        .floated11 = ModelParams.pFloated[11],
        .floated3 = row->slot3 == Quantity::InvariantD ? ModelParams.pFloated[3] : 0};
    // The frictional ratio of slot 11 is the grid's setting with its fit
    // switch, which the slot mirrors.
    if (row->slot11 == Quantity::FrictionalRatio) {
        values.slot11 = fContiFf0;
        values.floated11 = bContiFf0Floated;
    }
    return values;
}

// The value of the quantity in the model's slots 3 and 11.
std::optional<SlotValue> Held(const ContiModelValues& model, Quantity q) {
    const ContiSlotMeaning* row = FindContiSlotMeaning(model.item);
    if (row == nullptr || q == Quantity::Own) {
        return std::nullopt;
    }
    if (row->slot11 == q) {
        return SlotValue{model.slot11, model.floated11};
    }
    if (row->slot3 == q) {
        return SlotValue{model.slot3, model.floated3};
    }
    return std::nullopt;
}

std::optional<SlotValue> KeptOf(const ContiSlotMeaning& row, Quantity q) {
    const auto kept = ContiModelsLeft.kept.find(row.item);
    if (kept == ContiModelsLeft.kept.end()) {
        return std::nullopt;
    }
    return Held(kept->second, q);
}

std::optional<SlotValue> LastFrictionalRatio() {
    if (!ContiModelsLeft.frictionalRatioKnown) {
        return std::nullopt;
    }
    return SlotValue{ContiModelsLeft.frictionalRatio, ContiModelsLeft.frictionalRatioFloated};
}

// The value of a slot of the entered model by the rule; nothing for a
// quantity of the model's own, which its command presets.
std::optional<SlotValue> Filled(const ContiSlotMeaning& row, Quantity q,
                                const ContiModelValues& left) {
    if (q == Quantity::Vbar) {
        // A solution value: the solution constants hold it for every model.
        return SlotValue{SolutionParams.fVbar, 0};
    }
    if (q != Quantity::FrictionalRatio && q != Quantity::InvariantD) {
        return std::nullopt;
    }
    if (auto v = Held(left, q)) {
        return v;
    }
    // c(v) keeps its D and its fit switch in its own settings, which follow
    // every entry of its dialog.
    if (row.item == kCofV) {
        return SlotValue{fCvD, bCvDFloated};
    }
    if (auto v = KeptOf(row, q)) {
        return v;
    }
    if (q == Quantity::FrictionalRatio) {
        return LastFrictionalRatio();
    }
    return SlotValue{row.item == kCofSInvariantD ? fInvariantD : kDefaultInvariantD, 0};
}

// The slot and the setting behind it. The frictional ratio of the grid is
// fContiFf0, and so is the invariant D of c(M) with invariant D; that of
// c(s) with invariant D and the D of c(v) are their own settings.
void Put(const ContiSlotMeaning& row, int slot, Quantity q, SlotValue v) {
    ModelParams.pValue[slot] = v.value;
    if (slot == 11 || q == Quantity::InvariantD) {
        ModelParams.pFloated[slot] = v.floated;
    }
    if (q == Quantity::InvariantD && row.item == kCofSInvariantD) {
        fInvariantD = v.value;
        bInvariantDFloated = static_cast<std::uint8_t>(v.floated);
    } else if (q == Quantity::InvariantD && row.item == kCofV) {
        fCvD = v.value;
        bCvDFloated = static_cast<std::uint8_t>(v.floated);
    } else if (q == Quantity::FrictionalRatio || q == Quantity::InvariantD) {
        fContiFf0 = v.value;
        bContiFf0Floated = slot == 11 ? v.floated : 0;
    }
}

void FillSlot(const ContiSlotMeaning& row, int slot, Quantity q, const ContiModelValues& left) {
    if (const auto v = Filled(row, q, left)) {
        Put(row, slot, q, *v);
    }
}

bool SOrMolarMass(Quantity q) {
    return q == Quantity::S || q == Quantity::MolarMass;
}

// s (S) of a molar mass (g/mol) by the relation of c(M), at the temperature
// of the last loaded scan.
float SOfMass(float mass) {
    const float t = pScanHeaders[nScans].fTemperature;
    return SFromMandD(mass, CalculateDfromM(mass, t), t);
}

// The range of the model left converted into the entered model's quantity.
// A range that is still the one the last conversion made, converted back,
// gives the values that conversion took, as the user typed them, not their
// image there and back in single precision.
void ConvertRange(const ContiModelValues& left, bool intoMolarMasses, float (*convert)(float)) {
    const ConvertedContiRange& last = ContiModelsLeft.lastConversion;
    const bool back = last.known && last.madeMolarMasses != intoMolarMasses &&
                      last.madeMin == left.min && last.madeMax == left.max;
    if (back) {
        fContiMin = last.fromMin;
        fContiMax = last.fromMax;
    } else {
        fContiMin = convert(left.min);
        fContiMax = convert(left.max);
    }
    ContiModelsLeft.lastConversion = {.known = true,
                                      .madeMolarMasses = intoMolarMasses,
                                      .fromMin = left.min,
                                      .fromMax = left.max,
                                      .madeMin = fContiMin,
                                      .madeMax = fContiMax};
}

void TakeRange(const ContiSlotMeaning& row, const ContiModelValues& left) {
    const ContiSlotMeaning* leftRow = FindContiSlotMeaning(left.item);
    const Quantity from = leftRow != nullptr ? leftRow->range : Quantity::Own;
    if (from == row.range && from != Quantity::Own) {
        fContiMin = left.min;
        fContiMax = left.max;
        return;
    }
    if (SOrMolarMass(from) && SOrMolarMass(row.range) && SolutionParams.fVbar > 0) {
        // The sphere of an s has a molar mass, and a molar mass an s, only
        // where the solution has a vbar above 0; without one the kept or
        // default range is taken.
        if (from == Quantity::S) {
            ConvertRange(left, true, CalculateM);
            return;
        }
        if (nScans > 0 && !bDlsData) {
            ConvertRange(left, false, SOfMass);
            return;
        }
    }
    const auto kept = ContiModelsLeft.kept.find(row.item);
    if (kept != ContiModelsLeft.kept.end()) {
        fContiMin = kept->second.min;
        fContiMax = kept->second.max;
    } else {
        fContiMin = row.defaultMin;
        fContiMax = row.defaultMax;
    }
}

}  // namespace

ContiModelValues LeaveContiModel() {
    const ContiSlotMeaning* row = SelectedContiModel();
    if (row == nullptr && ContiModelsLeft.lastLeft.item != 0) {
        return ContiModelsLeft.lastLeft;
    }
    const ContiModelValues left = Current(row);
    if (const auto ratio = Held(left, Quantity::FrictionalRatio)) {
        ContiModelsLeft.frictionalRatioKnown = true;
        ContiModelsLeft.frictionalRatio = ratio->value;
        ContiModelsLeft.frictionalRatioFloated = ratio->floated;
    }
    if (row != nullptr) {
        ContiModelsLeft.kept[row->item] = left;
    }
    return left;
}

void NoteContiModelLeft() {
    if (SelectedContiModel() != nullptr) {
        ContiModelsLeft.lastLeft = LeaveContiModel();
    }
}

void EnterContiModel(const ContiModelValues& left) {
    const ContiSlotMeaning* row = SelectedContiModel();
    if (row == nullptr) {
        return;
    }
    // A model without a frictional ratio of its own converts with the last
    // one a model held, never with another quantity left in its setting.
    if (const auto ratio = LastFrictionalRatio()) {
        fContiFf0 = ratio->value;
    }
    FillSlot(*row, 3, row->slot3, left);
    FillSlot(*row, 11, row->slot11, left);
    // The conversion uses the frictional ratio just filled.
    TakeRange(*row, left);
    CopyContiRangeToSlots();
    FillSolutionSlots();
    KeepModelSlots();
}
