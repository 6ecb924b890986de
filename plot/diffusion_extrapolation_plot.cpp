#include "plot/diffusion_extrapolation_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/auxiliary_plots.h"

namespace {

constexpr float kFick = 1e7f;  // D in units of 1e-7 cm^2/s
constexpr float kXMargin = 1.1f;
constexpr float kYMargin = 0.01f;

}  // namespace

void BuildDiffusionExtrapolationPlot(const float* x, const float* d, int n, float d0, float slope,
                                     int used) {
    FreeAuxiliaryDisplay();
    AuxiliaryCurveSet& set = AuxiliaryCurves;
    float* px = set.NewArray(n);
    float* py = set.NewArray(n);
    for (int i = 1; i <= n; ++i) {
        px[i] = x[i];
        py[i] = kFick * d[i];
    }
    // The line at 0, at the interior fitted abscissae and past the largest.
    std::vector<float> lineX = {0.0f};
    for (int i = 2; i <= used - 1; ++i) {
        lineX.push_back(x[i]);
    }
    const float right = kXMargin * x[n];
    lineX.push_back(right);
    const int linePoints = static_cast<int>(lineX.size());
    float* lx = set.NewArray(linePoints);
    float* ly = set.NewArray(linePoints);
    for (int i = 1; i <= linePoints; ++i) {
        lx[i] = lineX[i - 1];
        ly[i] = kFick * (d0 + slope * lx[i]);
    }
    CWINPlot& plot = NewPointsAndLinePlot(set, px, py, n, lx, ly, linePoints);
    plot.SetXLabel("1/n");
    plot.SetYLabel("D (F)");
    // From just below D0 to just above the line's end, widened to every point
    // so that none falls outside when the line falls or a coarse model lies
    // off it.
    float low = ly[1];
    float high = ly[linePoints];
    for (int i = 1; i <= n; ++i) {
        low = std::min(low, py[i]);
        high = std::max(high, py[i]);
    }
    for (int i = 1; i <= linePoints; ++i) {
        low = std::min(low, ly[i]);
        high = std::max(high, ly[i]);
    }
    low -= kYMargin * std::fabs(low);
    high += kYMargin * std::fabs(high);
    plot.SetRanges(0.0f, right > 0 ? right : 1.0f, low, high > low ? high : low + 1.0f);
    plot.Draw();
    bAuxiliaryFixedScale = 1;
}
