#include "plot/fit_refresh.h"

#include <cmath>
#include <cstdint>

#include "platform/system.h"
#include "state/preference_settings.h"

FitRefreshHookTable FitRefreshHooks;

bool bFitRefreshed = false;
std::uint32_t nLastFitRefreshMs = 0;

namespace {

void Replay(const std::function<void(TXLAWindow*)>& replay, TXLAWindow* window) {
    if (replay) {
        replay(window);
    }
}

}  // namespace

void RefreshDuringFit(TXLAWindow* window) {
    if (!bUpdateDataPlotDuringFit && !bUpdateResidPlotDuringFit && !bUpdateBitmapDuringFit &&
        !bUpdateDistPlotDuringFit) {
        return;
    }
    const std::uint32_t now = platform::tickCountMs();
    // An interval that is not a number or out of range counts as none or as
    // the longest the tick count can measure.
    const float ms = std::floor(fMaxUpdateInterval * 1000.0f);
    const auto interval = ms > 0 ? static_cast<std::uint32_t>(std::fmin(ms, 4.0e9f)) : 0u;
    // Compared as unsigned, as the tick count wraps.
    if (bFitRefreshed && !(now > nLastFitRefreshMs + interval)) {
        return;
    }
    bFitRefreshed = true;
    nLastFitRefreshMs = now;
    if (bUpdateDataPlotDuringFit) {
        Replay(FitRefreshHooks.replayDataPlot, window);
    }
    if (bUpdateResidPlotDuringFit) {
        Replay(FitRefreshHooks.replayDataAndResidualPlots, window);
    }
    if (bUpdateBitmapDuringFit) {
        Replay(FitRefreshHooks.drawResidualsBitmap, window);
    }
    if (bUpdateDistPlotDuringFit) {
        Replay(FitRefreshHooks.replayDistributionPlot, window);
    }
}

void ForgetLastFitRefresh() {
    bFitRefreshed = false;
    nLastFitRefreshMs = 0;
}
