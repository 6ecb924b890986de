// The plot into which a solver draws each finished scan while it runs. The
// main window's data plot is one; the solver only asks it for pictures of
// curves in its current mapping and plays them into the window.
#pragma once

#include <memory>

#include "platform/canvas.h"

// The colour in which the live plot draws the scans of solution 1 to 4 (of
// species 1 to 4 in a discrete-species run); black for any other.
inline platform::Rgb LivePlotColor(int solutionIndex) {
    switch (solutionIndex) {
        case 1:
            return platform::rgb(150, 0, 150);
        case 2:
            return platform::rgb(0, 255, 0);
        case 3:
            return platform::rgb(0, 0, 255);
        case 4:
            return platform::rgb(0, 150, 150);
        default:
            return platform::rgb(0, 0, 0);
    }
}

class LivePlot {
  public:
    virtual ~LivePlot() = default;

    // The curve through the 1-based points x[1..n], y[1..n] recorded in the
    // plot's mapping, to be played over its picture; null when there is
    // nothing to draw.
    virtual std::shared_ptr<const platform::Metafile> MakeArraysMetafile(float* x, float* y, int n,
                                                                         platform::Rgb color,
                                                                         int style,
                                                                         int size) const = 0;
    virtual std::shared_ptr<const platform::Metafile> MakeDoubleArraysMetafile(
        const double* x, const double* y, int n, platform::Rgb color, int style,
        int size) const = 0;
};
