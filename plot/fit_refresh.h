// The live refresh of the main window's displays while a fit iterates: the
// window's thread does not return to the message loop during a fit, so the
// plots are replayed straight into the window, at most once per
// fMaxUpdateInterval seconds, as the four update preferences ask.
#pragma once

#include <cstdint>
#include <functional>

class TXLAWindow;

// The replays of the main window; it installs them at start-up, and a replay
// left empty is skipped.
struct FitRefreshHookTable {
    std::function<void(TXLAWindow*)> replayDataPlot;
    std::function<void(TXLAWindow*)> replayDataAndResidualPlots;
    std::function<void(TXLAWindow*)> drawResidualsBitmap;
    std::function<void(TXLAWindow*)> replayDistributionPlot;
};
extern FitRefreshHookTable FitRefreshHooks;

// The tick count of the last refresh; none before the first.
extern bool bFitRefreshed;
extern std::uint32_t nLastFitRefreshMs;

// Nothing while no update preference is set. The first call refreshes at
// once; a later one only when more than fMaxUpdateInterval seconds (whole
// milliseconds) have passed since the last refresh. A refresh replays the
// data plot, the data and residual plots, the residual bitmap and the
// distribution plot, each while its preference is set.
void RefreshDuringFit(TXLAWindow* window);

// Forgets the last refresh, so that the next RefreshDuringFit refreshes at
// once, as the first does: for a window session started again in the same
// process, whose tick count starts again.
void ForgetLastFitRefresh();
