// The one table of the continuous-model fits' slots and the four routines that
// walk it: packing, unpacking, the start-simplex spread and the
// Marquardt-Levenberg steps.
#include "fitting/conti_param_vector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "fitting/ml_workspace.h"
#include "lamm/global_solver_arrays.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

ContiVectorPositions ContiPositions;

namespace {

constexpr int kFf0Slot = 11;
constexpr int kMeniscusSlot = 13;
constexpr int kBottomSlot = 14;

enum class Recorded { None, Meniscus, Bottom, Lamella };

struct Slot {
    std::function<bool()> included;
    // The model's value as packing writes it, after the packing bound (which
    // also corrects the model).
    std::function<float()> pack;
    // Writes a trial value into the model with the unpacking bound; may
    // correct the trial value.
    std::function<void(float&)> unpack;
    Recorded recorded = Recorded::None;
    double derivFactor = 1.0001;
    double derivAbs = 0.0001;
};

std::vector<Slot> BuildSlots() {
    std::vector<Slot> slots;
    slots.push_back({[] { return bContiFf0Floated == 1; },
                     [] {
                         if (fContiFf0 < 0) {
                             fContiFf0 = 0.01f;
                         }
                         return fContiFf0;
                     },
                     [](float& x) {
                         x = std::max(x, 0.0f);
                         fContiFf0 = x;
                         ModelParams.pValue[kFf0Slot] = x;
                     },
                     Recorded::None, 1.001, 0.001});
    slots.push_back({[] { return Meniscus.bFloated != 0; }, [] { return Meniscus.fValue; },
                     [](float& x) {
                         const float v = std::min(std::max(x, FitControl.fMeniscusMin),
                                                  FitControl.fMeniscusMax);
                         ModelParams.pValue[kMeniscusSlot] = v;
                         Meniscus.fValue = v;
                     },
                     Recorded::Meniscus, 1.0001, 0.001});
    slots.push_back({[] { return Bottom.bFloated != 0; }, [] { return Bottom.fValue; },
                     [](float& x) {
                         const float v =
                             std::min(std::max(x, FitControl.fBottomMin), FitControl.fBottomMax);
                         ModelParams.pValue[kBottomSlot] = v;
                         Bottom.fValue = v;
                     },
                     Recorded::Bottom, 1.0001, 0.001});
    return slots;
}

const std::vector<Slot>& Slots() {
    static const std::vector<Slot> slots = BuildSlots();
    return slots;
}

// The slot at a vector position, or null past the vector's end.
const Slot* SlotAt(int position) {
    int p = 0;
    for (const Slot& slot : Slots()) {
        if (slot.included() && ++p == position) {
            return &slot;
        }
    }
    return nullptr;
}

}  // namespace

int PackContiParams(int n, float* p) {
    ContiPositions = {};
    int position = 0;
    for (const Slot& slot : Slots()) {
        if (!slot.included()) {
            continue;
        }
        ++position;
        const float value = slot.pack();
        if (p != nullptr && position <= n) {
            p[position] = value;
        }
        switch (slot.recorded) {
            case Recorded::Meniscus:
                ContiPositions.meniscus = position;
                break;
            case Recorded::Bottom:
                ContiPositions.bottom = position;
                break;
            case Recorded::Lamella:
                ContiPositions.lamella = position;
                break;
            case Recorded::None:
                break;
        }
    }
    ModelParams.pValue[kMeniscusSlot] = Meniscus.fValue;
    ModelParams.pValue[kBottomSlot] = Bottom.fValue;
    return position;
}

void UnpackContiParams(float* p) {
    FitControlRecord& f = FitControl;
    if (f.fGridMeniscus == 0) {
        f.fGridMeniscus = Meniscus.fValue;
    }
    if (f.fGridBottom == 0) {
        f.fGridBottom = Bottom.fValue;
    }
    int position = 0;
    for (const Slot& slot : Slots()) {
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
    if (value == 0) {
        const Slot* slot = SlotAt(position);
        return slot != nullptr ? float(slot->derivAbs) : 0.0f;
    }
    return ContiSimplexStep(position) * 0.1f * std::fabs(value);
}

void InitContiDerivativeFactors(MLWorkspace& ws, int n) {
    int position = 0;
    for (const Slot& slot : Slots()) {
        if (!slot.included() || ++position > n) {
            continue;
        }
        if (std::size_t(position) < ws.pDerivRel.size()) {
            ws.pDerivRel[position] = slot.derivFactor;
            ws.pDerivAbs[position] = slot.derivAbs;
        }
    }
}
