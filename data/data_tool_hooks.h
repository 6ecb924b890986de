// Calls of the data tools into subsystems that build on the data set: the
// grid statistics of the continuous analysis and the main window's data
// display. Each owner installs its hook at start-up; a hook left empty is
// skipped, so the tools still change the data.
#pragma once

#include <functional>

struct DataToolHookTable {
    // Continuous analysis: recomputes the grid means and the sums over the
    // grid fit range (CalculateTINoise).
    std::function<void()> calculateTINoise;
    // Plots: pushes a zoom level with the range (cm, signal), shows the data
    // plot at it (rescaled when a span is not positive) and brings the
    // residuals and their histogram up to date.
    std::function<void(float xMin, float xMax, float yMin, float yMax)> showDataRange;
};

extern DataToolHookTable DataToolHooks;
