/*
 * Folds an optimizer's unbounded coordinate into the range of its drift value, moves a
 * photophysics start off a dead point, and words the note for a value that ended on a bound. The
 * folding and the note take their limits from the same table, so a value returned at a bound
 * compares equal to it exactly. The move changes the shared fluorescence options in place and
 * reads the headers of scans 1 to nScans.
 */
#include "fitting/fitted_drift_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/data_set.h"
#include "numerics/physical_ranges.h"
#include "state/fluorescence_options.h"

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

float DriftValueSeen(DriftValue which, float x) {
    const DriftBounds b = BoundsOf(which);
    // fmod of an infinity is NaN, so infinities are settled first; a NaN coordinate passes through
    // unchanged.
    if (!std::isfinite(x)) {
        return std::isnan(x) ? x : (x > 0 ? b.high : b.low);
    }
    if (x >= b.low && x <= b.high) {
        return x;
    }
    // One period of the mirrored coordinate is twice the range: up from the
    // low bound, then back down from the high one.
    const double width = double(b.high) - double(b.low);
    // For a range of 0 to 1, x = 1.3 gives y = 1.3, folded back to 0.7; x = -0.2 gives -0.2,
    // raised to 1.8 and folded to 0.2.
    double y = std::fmod(double(x) - double(b.low), 2 * width);
    if (y < 0) {
        y += 2 * width;
    }
    if (y > width) {
        y = 2 * width - y;
    }
    // Rounding to float could land just outside the range, hence the clamp.
    return std::clamp(static_cast<float>(double(b.low) + y), b.low, b.high);
}

void MovePhotophysicsRateOffZero() {
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (!f.bSignalDrift || !f.bExpDrift || !f.bFitExpRate || !f.bFitExpLevel ||
        f.fExpRatePerHour != 0) {
        return;
    }
    double latest = 0;
    for (int i = 1; i <= nScans; ++i) {
        latest = std::max(latest, pScanHeaders[i].dTime);
    }
    const double high = kPhotophysicsRateRange.high;
    // A latest scan at 7200 s gives 0.5 per hour, capped at the upper bound; without a positive
    // scan time the bound itself is taken, which avoids dividing by zero.
    f.fExpRatePerHour = static_cast<float>(latest > 0 ? std::min(3600 / latest, high) : high);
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
