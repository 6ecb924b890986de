/*
 * Centres each range on the current meniscus or bottom, then trims only the end that faces the
 * data. Since the ranges are computed from those values and the fitting limits, a load must have
 * these in place before it calls the reset.
 */
#include "fitting/meniscus_bottom_limits.h"

#include "data/common_grid.h"
#include "data/scan_file.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

std::uint8_t bMeniscusBottomRangesUserSet = 0;

namespace {

constexpr float kFluorescenceHalfWidth = 0.1f;
constexpr float kMeniscusHalfWidth = 0.02f;
constexpr float kBottomHalfWidth = 0.05f;
// The gap a range keeps from the fitting limit it would reach (cm).
constexpr float kLimitGap = 0.001f;

}  // namespace

void SetDefaultMeniscusBottomRanges() {
    if (bMeniscusBottomRangesUserSet) {
        return;
    }
    const float meniscusHalf = bFluorescenceData ? kFluorescenceHalfWidth : kMeniscusHalfWidth;
    const float bottomHalf = bFluorescenceData ? kFluorescenceHalfWidth : kBottomHalfWidth;
    FitControlRecord& f = FitControl;
    f.fMeniscusMax = Meniscus.fValue + meniscusHalf;
    f.fMeniscusMin = Meniscus.fValue - meniscusHalf;
    f.fBottomMax = Bottom.fValue + bottomHalf;
    f.fBottomMin = Bottom.fValue - bottomHalf;
    // With the meniscus at 6.00 and the left limit at 6.01, the maximum of 6.02 becomes 6.009.
    if (FitLeftLim != 0 && f.fMeniscusMax >= FitLeftLim) {
        f.fMeniscusMax = FitLeftLim - kLimitGap;
    }
    if (FitRightLim != 0 && f.fBottomMin <= FitRightLim) {
        f.fBottomMin = FitRightLim + kLimitGap;
    }
}

void ResetMeniscusBottomRangesForLoad() {
    // Cleared first, since the call below returns early while the flag is set.
    bMeniscusBottomRangesUserSet = 0;
    SetDefaultMeniscusBottomRanges();
}
