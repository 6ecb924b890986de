// A scan's fitted curve drawn over the data plot.
#pragma once

#include "numerics/ccurve.h"
#include "platform/canvas.h"
#include "plot/winplot.h"

// The first point (1-based) of a fitted curve that is drawn: the first at or
// beyond the meniscus, since left of it lies the air gap, where the model has
// no signal (the curve would be a flat line there). Light-scattering curves,
// whose x is time, start at their first point; a curve that ends before the
// meniscus gives its count + 1.
int FitCurveFirstShownPoint(const CCurve& curve);

// The fitted curve from that point on, recorded in the plot's mapping;
// null when fewer than three points lie at or beyond the meniscus.
PlotMetafile FitCurveMetafile(const CWINPlot& plot, const CCurve& curve, platform::Rgb color);
