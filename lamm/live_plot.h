// The plot into which a solver draws each finished scan while it runs. The
// main window's data plot is one; the solver only asks it for pictures of
// curves in its current mapping and plays them into the window.
#pragma once

#include <memory>

#include "platform/canvas.h"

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
