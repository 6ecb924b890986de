/*
 * Stores the data plot's ranges in four parallel arrays that share the index nZoomLevel.
 * ShowDataRange records a range, draws the plot, then updates the residuals and their histogram.
 */
#include "plot/data_plot_zoom.h"

#include <algorithm>

#include "plot/main_plots.h"

int nZoomLevel = 0;
float fZoomXMin[kZoomLevels] = {};
float fZoomXMax[kZoomLevels] = {};
float fZoomYMin[kZoomLevels] = {};
float fZoomYMax[kZoomLevels] = {};

void EmptyZoomStack() {
    std::fill(std::begin(fZoomXMin), std::end(fZoomXMin), 0.0f);
    std::fill(std::begin(fZoomXMax), std::end(fZoomXMax), 0.0f);
    std::fill(std::begin(fZoomYMin), std::end(fZoomYMin), 0.0f);
    std::fill(std::begin(fZoomYMax), std::end(fZoomYMax), 0.0f);
    nZoomLevel = 0;
}

void PushZoomLevel(float xMin, float xMax, float yMin, float yMax) {
    nZoomLevel = std::min(nZoomLevel + 1, kTopZoomLevel);
    fZoomXMin[nZoomLevel] = xMin;
    fZoomXMax[nZoomLevel] = xMax;
    fZoomYMin[nZoomLevel] = yMin;
    fZoomYMax[nZoomLevel] = yMax;
}

void ShowDataRange(float xMin, float xMax, float yMin, float yMax) {
    // The push comes before the check, so an empty or reversed range still takes up a level.
    PushZoomLevel(xMin, xMax, yMin, yMax);
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    // A NaN bound fails these comparisons too and, like a missing plot, leads to RedrawDataPlot.
    if (plot && yMax > yMin && xMax > xMin) {
        plot->SetRanges(xMin, xMax, yMin, yMax);
        plot->Draw();
    } else {
        RedrawDataPlot(true);
    }
    UpdateResiduals(true);
    UpdateResidualHistogram();
}
