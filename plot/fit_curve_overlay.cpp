// A scan's fitted curve drawn over the data plot, from the meniscus on.
#include "plot/fit_curve_overlay.h"

#include "data/data_set.h"
#include "state/model_params.h"

int FitCurveFirstShownPoint(const CCurve& curve) {
    const int count = int(curve.Count());
    if (bDlsData) {
        return 1;
    }
    int first = 1;
    while (first <= count && curve.X()->At(std::uint32_t(first - 1)) < Meniscus.fValue) {
        ++first;
    }
    return first;
}

PlotMetafile FitCurveMetafile(const CWINPlot& plot, const CCurve& curve, platform::Rgb color) {
    const int count = int(curve.Count());
    const int first = FitCurveFirstShownPoint(curve);
    // A range from one of the last two points would be drawn from the
    // curve's start; so few points beyond the meniscus are not drawn.
    if (first > 1 && first >= count - 1) {
        return nullptr;
    }
    return plot.MakeCurveRangeMetafile(curve, first, count, color, -1, 1);
}
