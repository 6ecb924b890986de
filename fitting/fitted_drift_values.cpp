#include "fitting/fitted_drift_values.h"

#include <algorithm>
#include <cstdio>

#include "numerics/physical_ranges.h"

namespace {

// The bounds in the model's units, and how a fit text shows them.
struct DriftBounds {
    float low;
    float high;
    float shownPerUnit;
    const char* unit;
};

DriftBounds BoundsOf(DriftValue which) {
    switch (which) {
        case DriftValue::LinearDrift:
            return {kLeastLinearDriftPerHour, kMostLinearDriftPerHour, 100, "%/h"};
        case DriftValue::ExpRate:
            return {static_cast<float>(kPhotophysicsRateRange.low),
                    static_cast<float>(kPhotophysicsRateRange.high), 1, "1/h"};
        case DriftValue::ExpLevel:
            return {kLeastExpLevel, kMostExpLevel, 100, "%"};
    }
    return {0, 0, 1, ""};
}

}  // namespace

float HeldDriftValue(DriftValue which, float x) {
    const DriftBounds b = BoundsOf(which);
    return std::clamp(x, b.low, b.high);
}

std::string DriftBoundNote(DriftValue which, float x, bool floated) {
    const DriftBounds b = BoundsOf(which);
    if (!floated || (x != b.low && x != b.high)) {
        return {};
    }
    char note[64];
    std::snprintf(note, sizeof note, " at its bound of %g %s", double(x * b.shownPerUnit), b.unit);
    return note;
}
