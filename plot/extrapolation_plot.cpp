/*
 * Turns time points and fitted lines into a plot over 1/sqrt(t), with one point curve per time and
 * one line per fraction. BuildSAppPlot frees the old plot, fills ExtrapolationPlotValues, copies
 * the values into one array pair per curve, and then scales and draws. The plot refers to curves,
 * the curves to vectors and the vectors to those float arrays, so all of them are kept in globals
 * until FreeGsExtrapolationArrays drops them in that order. SAppPlotTable reads the same stored
 * values.
 */
#include "plot/extrapolation_plot.h"

#include <cmath>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"

std::unique_ptr<CWINPlot> pExtrapolationPlot;

SAppPlotValues ExtrapolationPlotValues;
std::vector<std::unique_ptr<CCurve>> ExtrapolationCurves;
std::vector<std::unique_ptr<CVector>> ExtrapolationVectors;
std::vector<std::vector<float>> ExtrapolationTimeX, ExtrapolationTimeS, ExtrapolationFractionX,
    ExtrapolationFractionLine;

namespace {

// Style of the measured points and of the joined lines.
constexpr int kPointStyle = 2;
constexpr int kLineStyle = -1;
constexpr int kSymbolSize = 5;

void addCurve(std::vector<float>& x, std::vector<float>& y, int count, platform::Rgb color,
              int style) {
    auto vx = std::make_unique<CVector>();
    auto vy = std::make_unique<CVector>();
    // Numbering starts at 1, so element 0 of each array is only padding. The vector views the
    // array's memory, which must not be resized while the plot exists.
    vx->Attach(x.data(), count, 1);
    vy->Attach(y.data(), count, 1);
    // The curve takes the plain addresses first. Moving the owners into the list afterwards does
    // not move the vectors themselves, so the addresses stay valid.
    ExtrapolationCurves.push_back(std::make_unique<CCurve>(vx.get(), vy.get()));
    ExtrapolationVectors.push_back(std::move(vx));
    ExtrapolationVectors.push_back(std::move(vy));
    pExtrapolationPlot->AddCurve(ExtrapolationCurves.back().get());
    const int index = pExtrapolationPlot->nCurves - 1;
    pExtrapolationPlot->SetCurveColor(index, color);
    pExtrapolationPlot->SetCurveStyle(index, style);
}

}  // namespace

const SAppPlotValues& SAppPlotTable() {
    return ExtrapolationPlotValues;
}

void FreeGsExtrapolationArrays() {
    pExtrapolationPlot.reset();
    ExtrapolationCurves.clear();
    ExtrapolationVectors.clear();
    ExtrapolationTimeX.clear();
    ExtrapolationTimeS.clear();
    ExtrapolationFractionX.clear();
    ExtrapolationFractionLine.clear();
    ExtrapolationPlotValues = SAppPlotValues{};
}

void BuildSAppPlot(const float* t, const float* const* s, int m, const float* intercepts,
                   const float* slopes, int n) {
    // Freeing comes before the check, so a call with m or n below 1 leaves no plot and an empty
    // table.
    FreeGsExtrapolationArrays();
    if (m < 1 || n < 1) {
        return;
    }
    ExtrapolationPlotValues.m = m;
    ExtrapolationPlotValues.n = n;
    // Indices run from 0 to m + 1. The loop fills 1 to m, and x[m + 1] keeps its 0, the point of
    // infinite time. A time of 10000 s gives x = 0.01.
    ExtrapolationPlotValues.x.assign(std::size_t(m) + 2, 0.0f);
    for (int k = 1; k <= m; ++k) {
        ExtrapolationPlotValues.x[k] = static_cast<float>(1.0 / std::sqrt(double(t[k])));
    }
    ExtrapolationPlotValues.measuredValues.assign(std::size_t(m + 1) * (n + 1), 0.0f);
    ExtrapolationPlotValues.lineValues.assign(std::size_t(m + 2) * (n + 1), 0.0f);
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= m + 1; ++k) {
            // In row m + 1 the slope term vanishes and the intercept remains. With intercept 4.5
            // and slope -20, the line is 4.3 at x = 0.01 and 4.5 at x = 0.
            ExtrapolationPlotValues.lineValues[std::size_t(k) * (n + 1) + j] =
                intercepts[j] + slopes[j] * ExtrapolationPlotValues.x[k];
            // The measured values have no row for infinite time, so s[m + 1] must not be read.
            if (k <= m) {
                ExtrapolationPlotValues.measuredValues[std::size_t(k) * (n + 1) + j] = s[k][j];
            }
        }
    }
    pExtrapolationPlot = std::make_unique<CWINPlot>();
    const CurrentPlotsRecord& c = CurrentPlots;
    pExtrapolationPlot->Place(c.iPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
    pExtrapolationPlot->nSymbolSize = kSymbolSize;
    ExtrapolationTimeX.assign(std::size_t(m) + 1, {});
    ExtrapolationTimeS.assign(std::size_t(m) + 1, {});
    for (int k = 1; k <= m; ++k) {
        // The n fractions of one time point share its x and so stand in a vertical column.
        ExtrapolationTimeX[k].assign(std::size_t(n) + 1, ExtrapolationPlotValues.x[k]);
        ExtrapolationTimeS[k].assign(std::size_t(n) + 1, 0.0f);
        for (int j = 1; j <= n; ++j) {
            ExtrapolationTimeS[k][j] = ExtrapolationPlotValues.measured(k, j);
        }
        addCurve(ExtrapolationTimeX[k], ExtrapolationTimeS[k], n, ScanColor(k), kPointStyle);
    }
    // The lines take the colour the plot gives its second curve.
    const platform::Rgb lineColor = pExtrapolationPlot->PaletteColor(1);
    ExtrapolationFractionX.assign(std::size_t(n) + 1, {});
    ExtrapolationFractionLine.assign(std::size_t(n) + 1, {});
    for (int j = 1; j <= n; ++j) {
        ExtrapolationFractionX[j] = ExtrapolationPlotValues.x;
        ExtrapolationFractionLine[j].assign(std::size_t(m) + 2, 0.0f);
        for (int k = 1; k <= m + 1; ++k) {
            ExtrapolationFractionLine[j][k] = ExtrapolationPlotValues.line(k, j);
        }
        // The count m + 1 includes the end at x = 0, which draws the line on beyond the measured
        // points.
        addCurve(ExtrapolationFractionX[j], ExtrapolationFractionLine[j], m + 1, lineColor,
                 kLineStyle);
    }
    pExtrapolationPlot->Rescale();
    pExtrapolationPlot->Draw();
}
