// Overlays: one curve recorded in a plot's current mapping into a metafile of
// its own (a fit being improved, a highlighted scan, marked points), to be
// played over the plot's picture. The plot itself is not changed.
#include <algorithm>
#include <vector>

#include "plot/plot_symbols.h"
#include "plot/winplot.h"

using platform::Canvas;
using platform::Pen;
using platform::Point;

namespace {

// Used for the white pen handed to the symbol routines and for the hollow brush of style 15.
constexpr platform::Rgb kOverlayWhite = platform::rgb(255, 255, 255);

// The points start..end-1 (0-based) that 1-based first..last select: a range
// that starts at one of the last two points starts at the first point, and a
// range of fewer than two points runs to the end of the curve.
void OverlayRange(int count, int first, int last, int* start, int* end) {
    *start = (first >= 2 && first < count - 1) ? first - 1 : 0;
    *end = (last < count && *start + 1 < last) ? last : count;
}

// The per-point pen colour of a coloured overlay, or none.
struct PointColors {
    // A view only, so the colours must stay alive until the recording is finished.
    std::span<const platform::Rgb> table;
    // Negative indices take the first entry. The table must not be empty, since size() - 1 would
    // wrap around; MakeColoredCurveMetafile checks this beforehand.
    platform::Rgb At(int k) const {
        const std::size_t i = static_cast<std::size_t>(std::max(k, 0));
        return table[std::min(i, table.size() - 1)];
    }
};

// Shared by all the overlay makers. It reads the scales and ranges of the plot but changes neither
// them nor the outside flag, so points beyond the displayed ranges are simply left out and no
// rescale follows.
PlotMetafile RecordOverlay(const CWINPlot& plot, const CCurve& curve, int first, int last,
                           platform::Rgb color, const PointColors* colors, int style, int size) {
    platform::MetafileRecorder dc(PlotLogicalExtent());
    const int count = static_cast<int>(curve.Count());
    const SymbolPens pens{Pen{color, 0}, Pen{kOverlayWhite, 0}};
    dc.setPen(pens.curve);
    dc.setBrush(style == 15 ? platform::Brush{kOverlayWhite, true} : platform::Brush{color});
    // The caller's size replaces only the first symbol size; the other three come from the plot.
    const SymbolSizes sizes{size, plot.nSymbolSize2, plot.nSymbolSize3, plot.nSymbolSize4};
    int start = 0, end = 0;
    // With 10 points, first 3 and last 7 give start 2 and end 7, the third to the seventh point.
    // First 9 fails the test 9 < 9 and falls back to start 0.
    OverlayRange(count, first, last, &start, &end);
    // A curve without points or vectors skips the loop, and the recording is closed with only the
    // pen and brush settings in it.
    if (count > 0 && curve.X() && curve.Y()) {
        const float* xs = curve.X()->Data();
        const float* ys = curve.Y()->Data();
        const int zeroY = plot.PixelY(0.0f);
        const bool joinByStyle = (plot.bConnectPoints || style == -1) && style != 14;
        dc.moveTo({plot.PixelX(xs[start]), plot.PixelY(ys[start])});
        bool down = false;
        Point q;
        for (int i = start; i < end; ++i) {
            const float x = xs[i], y = ys[i];
            SymbolPens pointPens = pens;
            // Only the pen follows the table; the brush keeps the single colour passed in.
            if (colors) {
                pointPens.curve = Pen{colors->At(i), 0};
                dc.setPen(pointPens.curve);
            }
            // Written as a negated "inside" test so that a NaN coordinate, which fails every
            // comparison, also counts as outside. Clearing down makes the next visible point start
            // a new run.
            if (!(y >= plot.fYMin && y <= plot.fYMax && x >= plot.fXMin && x <= plot.fXMax)) {
                down = false;
                continue;
            }
            const Point here{plot.PixelX(x), plot.PixelY(y)};
            if (!down) {
                dc.moveTo(here);
                // The first point of a run has no predecessor, so it is passed to DrawSymbol as
                // its own previous point.
                q = here;
                if (style == 14) {
                    DrawDot(dc, here.x, here.y);
                } else {
                    DrawSymbol(dc, style, here, q, zeroY, sizes, pointPens);
                }
                down = true;
                continue;
            }
            const float previousX = i > 0 ? xs[i - 1] : x;
            // Where x steps back, for example from 5 to 3, the join is left out if the plot asks
            // for it, so successive sweeps are not tied together by a return line. The element i -
            // 1 was visible here, as down is still set.
            const bool backward = plot.bNoBackwardJoin && x < previousX;
            if (joinByStyle && !backward) {
                dc.lineTo(here);
            } else {
                dc.moveTo(here);
            }
            // A dashed overlay draws its own segments from q, which is why this style is excluded
            // from the joining above. Its last point gets a mark instead of a segment.
            if (style == 14) {
                if (i == end - 1) {
                    DrawDotMark(dc, here.x, here.y);
                } else {
                    DrawDashedSegment(dc, q.x, q.y, here.x, here.y);
                }
            } else {
                DrawSymbol(dc, style, here, q, zeroY, sizes, pointPens);
            }
            q = here;
        }
    }
    return dc.close();
}

}  // namespace

PlotMetafile CWINPlot::MakeCurveRangeMetafile(const CCurve& curve, int first, int last,
                                              platform::Rgb color, int style, int size) const {
    if (last < first) {
        return nullptr;
    }
    return RecordOverlay(*this, curve, first, last, color, nullptr, style, size);
}

// An empty curve gives last 0 below first 1, so the result is null rather than an empty picture.
PlotMetafile CWINPlot::MakeCurveMetafile(const CCurve& curve, platform::Rgb color, int style,
                                         int size) const {
    return MakeCurveRangeMetafile(curve, 1, static_cast<int>(curve.Count()), color, style, size);
}

PlotMetafile CWINPlot::MakeArraysMetafile(float* x, float* y, int n, platform::Rgb color, int style,
                                          int size) const {
    if (!x || !y || n < 1) {
        return nullptr;
    }
    // The vectors and the curve are local and only needed while recording, as the metafile keeps
    // the drawing operations and not the points.
    CVector xv, yv;
    xv.Attach(x, n, 1);
    yv.Attach(y, n, 1);
    const CCurve curve(&xv, &yv);
    return MakeCurveMetafile(curve, color, style, size);
}

PlotMetafile CWINPlot::MakeDoubleArraysMetafile(const double* x, const double* y, int n,
                                                platform::Rgb color, int style, int size) const {
    if (!x || !y || n < 1) {
        return nullptr;
    }
    // One element more than n, because the arrays are 1-based and element 0 stays unused. The
    // float copies also take the zeroing of tiny values, so the caller's doubles remain unchanged.
    std::vector<float> xf(static_cast<std::size_t>(n) + 1), yf(xf.size());
    for (int i = 1; i <= n; ++i) {
        xf[static_cast<std::size_t>(i)] = static_cast<float>(x[i]);
        yf[static_cast<std::size_t>(i)] = static_cast<float>(y[i]);
    }
    return MakeArraysMetafile(xf.data(), yf.data(), n, color, style, size);
}

PlotMetafile CWINPlot::MakeColoredCurveMetafile(const CCurve& curve, int first, int last,
                                                std::span<const platform::Rgb> colors, int style,
                                                int size) const {
    if (last < first || colors.empty()) {
        return nullptr;
    }
    const PointColors table{colors};
    // The entry of the first requested point becomes the overall colour and so the fill of all
    // symbols, while the pens change from point to point.
    return RecordOverlay(*this, curve, first, last, table.At(first - 1), &table, style, size);
}
