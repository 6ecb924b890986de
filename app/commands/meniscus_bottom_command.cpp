// "Set fit limits for meniscus & bottom": the ranges within which the fits
// may vary the meniscus and the bottom, entered by hand or, with a 0 entry,
// set automatically around the current values.
#include <limits>

#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "fitting/meniscus_bottom_limits.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr char kUpper[] = "enter upper limit (0 for auto default)";
constexpr char kLower[] = "enter lower limit (0 for auto default)";
constexpr char kMeniscusCaption[] = "SET RANGE FOR MENISCUS VARIATION";
constexpr char kBottomCaption[] = "SET RANGE FOR BOTTOM VARIATION";

constexpr char kMeniscusBottomCommand[] = "Set fit limits for meniscus & bottom";
// Half the width of the range offered for a lower limit that the limit
// entered above it would refuse.
constexpr float kMeniscusHalfWidth = 0.02f;
constexpr float kBottomHalfWidth = 0.05f;

struct RangeEntry {
    float* target;
    float shown;
    const char* prompt;
    const char* caption;
    float halfWidth;
};

// The value the prompt offers: the one shown when the field accepts it.
// Otherwise a negative limit is offered as 0, the automatic limits, and a
// lower limit not below the upper one just entered as the range below it.
float AcceptedDefault(const NumberField& field, const RangeEntry& e, bool lower) {
    if (NumberFieldAccepts(field, e.shown)) {
        return e.shown;
    }
    if (!lower) {
        return 0;
    }
    const float below = static_cast<float>(field.high) - 2 * e.halfWidth;
    return NumberFieldAccepts(field, below) ? below : 0;
}

}  // namespace

void TXLAWindow::CmSetMeniscusBottomFitLimits() {
    // The limits vary a meniscus and a bottom beyond it (light-scattering
    // data, which have no cell, are refused by the command's data kinds);
    // without data there are none.
    const float m = Meniscus.fValue, b = Bottom.fValue;
    if (!(m > 0 && b > m)) {
        SayCannotAct(
            kMeniscusBottomCommand,
            nScans < 1 ? kNoDataLoaded : "the loaded data have no meniscus and bottom to vary");
        return;
    }
    FitControlRecord& f = FitControl;
    const bool known = bMeniscusBottomLimitsKnown;
    const RangeEntry entries[] = {
        {&f.fMeniscusMax, known ? f.fMeniscusMax : m + kMeniscusHalfWidth, kUpper, kMeniscusCaption,
         kMeniscusHalfWidth},
        {&f.fMeniscusMin, known ? f.fMeniscusMin : m - kMeniscusHalfWidth, kLower, kMeniscusCaption,
         kMeniscusHalfWidth},
        {&f.fBottomMax, known ? f.fBottomMax : b + kBottomHalfWidth, kUpper, kBottomCaption,
         kBottomHalfWidth},
        {&f.fBottomMin, known ? f.fBottomMin : b - kBottomHalfWidth, kLower, kBottomCaption,
         kBottomHalfWidth},
    };
    // The electrophoresis cell has no bottom to vary.
    const int count = bModelElectrophoresis ? 2 : 4;
    bool automatic = false;
    float upper = std::numeric_limits<float>::infinity();
    // The limits are taken once all are entered: a Cancel ends the command
    // with the limits as they were.
    float entered[4] = {};
    int asked = 0;
    for (int i = 0; i < count && !automatic; ++i) {
        const RangeEntry& e = entries[i];
        // Each lower limit lies below the upper limit just entered; 0 asks
        // for the automatic limits.
        // An upper limit lies in the rotor: the meniscus's in front of the
        // bottom, the bottom's within the radii of any centrifuge.
        const bool lower = i % 2 == 1;
        const bool meniscus = i < 2;
        const NumberField field{.name = lower ? "lower limit" : "upper limit",
                                .low = 0,
                                .high = lower      ? upper
                                        : meniscus ? b
                                                   : kRadiusRange.high,
                                .highIncluded = !lower && !meniscus,
                                .highName = lower      ? "the upper limit"
                                            : meniscus ? "the bottom"
                                                       : nullptr};
        const float shown = AcceptedDefault(field, e, lower);
        float value = shown;
        if (!EnterCheckedFloat(&platform::mainWindow(), field, &value, shown, true, e.prompt,
                               e.caption)) {
            return;
        }
        entered[asked++] = value;
        automatic = value <= 0;
        upper = value;
    }
    for (int i = 0; i < asked; ++i) {
        if (entered[i] > 0) {
            *entries[i].target = entered[i];
        }
    }
    bMeniscusBottomRangesUserSet = automatic ? 0 : 1;
    if (automatic) {
        SetDefaultMeniscusBottomRanges();
    }
    RequestRedraw();
}
