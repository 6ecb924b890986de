// The one table of the continuous-model fits' slots and the four routines that
// walk it: packing, unpacking, the start-simplex spread and the
// Marquardt-Levenberg steps.
#include "fitting/conti_param_vector.h"

#include <algorithm>
#include <cmath>

#include "fitting/conti_param_slots.h"
#include "fitting/ml_workspace.h"
#include "fitting/vertex_spread.h"
#include "lamm/global_solver_arrays.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

// Every walk counts positions from 1 and skips rows whose included() is false, so position p names
// the same parameter only while those answers stay unchanged between packing, unpacking and step
// setup. Packing also records where the meniscus, bottom and lamella width landed, and the simplex
// routines read that record, so a vector must be packed before its start simplex is spread.
ContiVectorPositions ContiPositions;

namespace {

constexpr int kCvDSlot = 3;

// The slot at a vector position, or null past the vector's end.
const ContiSlot* SlotAt(int position) {
    int p = 0;
    for (const ContiSlot& slot : ContiSlots()) {
        // The && advances p for included rows only: with rows in, out, in, position 2 is the third
        // row.
        if (slot.included() && ++p == position) {
            return &slot;
        }
    }
    return nullptr;
}

double AbsoluteStep(const ContiSlot& slot) {
    return slot.derivAbsByMass != 0 && FitControl.bParamsAsM ? slot.derivAbsByMass : slot.derivAbs;
}

}  // namespace

int PackContiParams(int n, float* p) {
    // Reset first, so a parameter that has left the vector reads 0 and matches no position.
    ContiPositions = {};
    int position = 0;
    for (const ContiSlot& slot : ContiSlots()) {
        if (!slot.included()) {
            continue;
        }
        ++position;
        // Called even when p is null or too short, because pack() also corrects the model.
        const float value = slot.pack();
        if (p != nullptr && position <= n) {
            p[position] = value;
        }
        switch (slot.recorded) {
            case ContiSlotRecord::Meniscus:
                ContiPositions.meniscus = position;
                break;
            case ContiSlotRecord::Bottom:
                ContiPositions.bottom = position;
                break;
            case ContiSlotRecord::Lamella:
                ContiPositions.lamella = position;
                break;
            case ContiSlotRecord::None:
                break;
        }
    }
    // Copied after the walk to pick up the values pack() corrected, and whether or not they are in
    // the vector.
    ModelParams.pValue[kMeniscusSlot] = Meniscus.fValue;
    ModelParams.pValue[kBottomSlot] = Bottom.fValue;
    ModelParams.pValue[kLamellaSlot] = LamellaWidth.fValue;
    // Slot 3 holds vbar in every other continuous model.
    if (bModelContiV) {
        ModelParams.pValue[kCvDSlot] = fCvD;
    }
    return position;
}

void UnpackContiParams(float* p) {
    FitControlRecord& f = FitControl;
    // A 0 means no reference value yet; it must be taken before the loop below overwrites the
    // model.
    if (f.fGridMeniscus == 0) {
        f.fGridMeniscus = Meniscus.fValue;
    }
    if (f.fGridBottom == 0) {
        f.fGridBottom = Bottom.fValue;
    }
    int position = 0;
    for (const ContiSlot& slot : ContiSlots()) {
        if (slot.included()) {
            slot.unpack(p[++position]);
        }
    }
    if (Meniscus.fValue != f.fGridMeniscus || Bottom.fValue != f.fGridBottom) {
        MakeLammRadialGrid();
    }
}

float ContiSimplexStep(int position) {
    if (position == ContiPositions.meniscus || position == ContiPositions.bottom) {
        return 0.01f;
    }
    if (position == ContiPositions.lamella) {
        return 0.1f;
    }
    return 1.0f;
}

float ContiVertexSpread(int position, float value) {
    const ContiSlot* slot = SlotAt(position);
    float zeroSpread = 0;
    if (slot != nullptr) {
        zeroSpread = float(slot->zeroSpread != 0 ? slot->zeroSpread : AbsoluteStep(*slot));
    }
    // A meniscus of 6.0 gives 0.01 x 0.1 x 6.0 = 0.006; zeroSpread matters only for a value of 0.
    return VertexSpread(std::fabs(value), ContiSimplexStep(position) * 0.1f, zeroSpread);
}

void InitContiDerivativeFactors(MLWorkspace& ws, int n) {
    int position = 0;
    for (const ContiSlot& slot : ContiSlots()) {
        if (!slot.included() || ++position > n) {
            continue;
        }
        // Element 0 is unused, so a size of 5 holds positions 1 to 4; pDerivAbs must be at least
        // as long.
        if (std::size_t(position) < ws.pDerivRel.size()) {
            ws.pDerivRel[position] = slot.derivFactor;
            ws.pDerivAbs[position] = AbsoluteStep(slot);
        }
    }
}
