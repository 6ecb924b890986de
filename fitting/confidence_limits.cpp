// The F-statistics confidence limits of the first species' s and M or D.
#include "fitting/confidence_limits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/data_set.h"
#include "fitting/held_params.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/statistics.h"
#include "state/model_params.h"

namespace {

constexpr double kBand = 1e-6;
constexpr float kLimitsStopped = -1.0f;
constexpr int kRefitsWithoutCrossing = 100;

using SlotValues = std::array<float, ModelParamsRecord::kSlots + 1>;

SlotValues CopySlots() {
    SlotValues values{};
    std::copy(std::begin(ModelParams.pValue), std::end(ModelParams.pValue), values.begin());
    return values;
}

void RestoreSlots(const SlotValues& values) {
    std::copy(values.begin(), values.end(), std::begin(ModelParams.pValue));
    ApplyModelParams();
}

struct OneLimit {
    float value = 0;
    LimitSearchEnd end = LimitSearchEnd::Stopped;
};

// One direction: the first refit at the best value, then trials stepping by
// h, the step halved and reversed at each crossing of the critical rmsd c.
OneLimit SearchLimit(TXLAWindow* window, int slot, float best, float h, float c,
                     const FixedParamsRefit& refit, int* refits) {
    float x = best + h;
    ++*refits;
    float r = refit(window);
    if (r == kLimitsStopped) {
        return {};
    }
    // The band in double: near a large critical rmsd 1e-6 is below the
    // spacing of floats, and c - 1e-6 would round back to c.
    const double low = double(c) - kBand, high = double(c) + kBand;
    bool above = r > low;
    if (above) {
        h = -h / 2;
        x = x + h;
    }
    float last = best;
    int withoutCrossing = 0;
    while (r <= low || r >= high) {
        // An rmsd coarser than the band, or a flat stretch at the crossing,
        // would otherwise halve the step for ever.
        if (x == last) {
            return {last, LimitSearchEnd::NoMove};
        }
        HoldParameter(slot, x, HeldTwin::FirstSpecies);
        ++*refits;
        r = refit(window);
        if (r == kLimitsStopped) {
            return {};
        }
        bool crossed = false;
        if ((r < high && above) || (r > high && !above)) {
            h = -h / 2;
            crossed = true;
        }
        last = x;
        x = x + h;
        above = r > low;
        withoutCrossing = crossed ? 0 : withoutCrossing + 1;
        if (withoutCrossing >= kRefitsWithoutCrossing) {
            return {0, LimitSearchEnd::NoCrossing};
        }
    }
    return {last, LimitSearchEnd::InBand};
}

}  // namespace

int FittedPointCount() {
    int points = 0;
    for (int k = 1; k <= nScans; ++k) {
        points += piFitLast[k] - piFitFirst[k] + 1;
    }
    return points;
}

float CriticalRmsd(float rmsd, int points, float level) {
    const double n = points;
    const double f = CriticalFRatio(level, n - 1, n);
    return static_cast<float>(rmsd * std::sqrt(f * n / (n - 1)));
}

ConfidenceLimits FindConfidenceLimit(TXLAWindow* window, int slot, float step, float criticalRmsd,
                                     const FixedParamsRefit& refit) {
    ConfidenceLimits limits;
    const SlotValues saved = CopySlots();
    const float best = saved[slot];
    HoldParameter(slot, best, HeldTwin::FirstSpecies);
    CalculateRmsd();
    const OneLimit upper =
        SearchLimit(window, slot, best, step, criticalRmsd, refit, &limits.refits);
    limits.upper = upper.value;
    limits.upperEnd = upper.end;
    if (upper.end == LimitSearchEnd::Stopped) {
        return limits;
    }
    RestoreSlots(saved);
    const OneLimit lower =
        SearchLimit(window, slot, best, -step, criticalRmsd, refit, &limits.refits);
    limits.lower = lower.value;
    limits.lowerEnd = lower.end;
    if (lower.end != LimitSearchEnd::Stopped) {
        RestoreSlots(saved);
    }
    return limits;
}

void FindConfidenceLimitS(TXLAWindow* window, float step, float criticalRmsd, float* lower,
                          float* upper) {
    const ConfidenceLimits limits = FindConfidenceLimit(window, kHeldSSlot, step, criticalRmsd);
    *lower = limits.lower;
    *upper = limits.upper;
}

void FindConfidenceLimitM(TXLAWindow* window, float step, float criticalRmsd, float* lower,
                          float* upper) {
    const ConfidenceLimits limits = FindConfidenceLimit(window, kHeldMOrDSlot, step, criticalRmsd);
    *lower = limits.lower;
    *upper = limits.upper;
}
