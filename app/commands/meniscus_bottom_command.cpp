// "Set fit limits for meniscus & bottom": the ranges within which the fits
// may vary the meniscus and the bottom, entered by hand or, with a 0 entry,
// set automatically around the current values.
#include <limits>

#include "app/window/txla_window.h"
#include "fitting/meniscus_bottom_limits.h"
#include "numerics/number_prompts.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr char kUpper[] = "enter upper limit (0 for auto default)";
constexpr char kLower[] = "enter lower limit (0 for auto default)";
constexpr char kMeniscusCaption[] = "SET RANGE FOR MENISCUS VARIATION";
constexpr char kBottomCaption[] = "SET RANGE FOR BOTTOM VARIATION";

struct RangeEntry {
    float* target;
    float shown;
    const char* prompt;
    const char* caption;
};

}  // namespace

void TXLAWindow::CmSetMeniscusBottomFitLimits() {
    FitControlRecord& f = FitControl;
    const bool known = bMeniscusBottomLimitsKnown;
    const float m = Meniscus.fValue, b = Bottom.fValue;
    const RangeEntry entries[] = {
        {&f.fMeniscusMax, known ? f.fMeniscusMax : m + 0.02f, kUpper, kMeniscusCaption},
        {&f.fMeniscusMin, known ? f.fMeniscusMin : m - 0.02f, kLower, kMeniscusCaption},
        {&f.fBottomMax, known ? f.fBottomMax : b + 0.05f, kUpper, kBottomCaption},
        {&f.fBottomMin, known ? f.fBottomMin : b - 0.05f, kLower, kBottomCaption},
    };
    // The electrophoresis cell has no bottom to vary.
    const int count = bModelElectrophoresis ? 2 : 4;
    bool automatic = false;
    float upper = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count && !automatic; ++i) {
        const RangeEntry& e = entries[i];
        // Each lower limit lies below the upper limit just entered; 0 asks
        // for the automatic limits.
        const bool lower = i % 2 == 1;
        const NumberField field{.name = lower ? "lower limit" : "upper limit",
                                .low = 0,
                                .high = lower ? upper : std::numeric_limits<double>::infinity(),
                                .highIncluded = false,
                                .highName = "the upper limit"};
        // A cancelled prompt keeps the value it showed.
        float value = e.shown;
        EnterCheckedFloat(&platform::mainWindow(), field, &value, e.shown, true, e.prompt,
                          e.caption);
        if (value <= 0) {
            automatic = true;
        } else {
            *e.target = value;
        }
        upper = value;
    }
    bMeniscusBottomRangesUserSet = automatic ? 0 : 1;
    if (automatic) {
        SetDefaultMeniscusBottomRanges();
    }
    RequestRedraw();
}
