#include "plot/power_law_calibration_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "plot/auxiliary_plots.h"

namespace {

constexpr int kTitleOffset = -10;

// The abscissae of the line: the measured log10 M in ascending order, the
// ends pushed out by a tenth of their span; one pair gives 0.7 and 1.3 times
// its abscissa, and so do pairs of one mass.
std::vector<float> LineAbscissae(const std::vector<float>& x) {
    std::vector<float> sorted(x);
    std::sort(sorted.begin(), sorted.end());
    if (sorted.front() == sorted.back()) {
        return {0.7f * sorted[0], 1.3f * sorted[0]};
    }
    const float margin = 0.1f * (sorted.back() - sorted.front());
    sorted.front() -= margin;
    sorted.back() += margin;
    return sorted;
}

}  // namespace

void BuildPowerLawCalibrationPlot(const float* s, const float* m, int n,
                                  const PowerLawCalibration& law) {
    FreeAuxiliaryDisplay();
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::log10(m[i + 1]);
        y[i] = std::log10(s[i + 1]);
    }
    const std::vector<float> lineX = LineAbscissae(x);
    AuxiliaryCurveSet& set = AuxiliaryCurves;
    // One pair is drawn as two equal points, so that the curve has a length.
    const int points = std::max(n, 2);
    float* px = set.NewArray(points);
    float* py = set.NewArray(points);
    for (int i = 1; i <= points; ++i) {
        px[i] = x[std::min(i, n) - 1];
        py[i] = y[std::min(i, n) - 1];
    }
    const int linePoints = static_cast<int>(lineX.size());
    float* lx = set.NewArray(linePoints);
    float* ly = set.NewArray(linePoints);
    for (int i = 1; i <= linePoints; ++i) {
        lx[i] = lineX[i - 1];
        ly[i] = static_cast<float>(law.intercept + law.exponent * lx[i]);
    }
    CWINPlot& plot = NewPointsAndLinePlot(set, px, py, points, lx, ly, linePoints);
    plot.SetXLabel("log10(M)");
    plot.SetYLabel("log10(s)");
    char title[120];
    std::snprintf(title, sizeof title, "ks = %.3e, kb = %.3e  (press a key to continue...)", law.ks,
                  law.exponent);
    plot.SetTitle(title);
    plot.SetTitleOffset(kTitleOffset);
    float low = std::min(ly[1], ly[linePoints]);
    float high = std::max(ly[1], ly[linePoints]);
    // A flat line (exponent 0) still gets a y range around it.
    const float widen = high > low ? 0.05f * (high - low) : 0.05f * std::max(1.0f, std::fabs(low));
    const auto [left, right] = std::minmax(lx[1], lx[linePoints]);
    const float pad = right > left ? 0.0f : 0.5f;
    plot.SetRanges(left - pad, right + pad, low - widen, high + widen);
    plot.Draw();
    bAuxiliaryFixedScale = 1;
}
