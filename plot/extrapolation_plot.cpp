#include "plot/extrapolation_plot.h"

#include <cmath>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"

std::unique_ptr<CWINPlot> pExtrapolationPlot;

namespace {

SAppPlotValues Values;
// The plot views these arrays: per time point its n x copies and n s-values,
// per fraction its m + 1 x values and line values (all 1-based).
std::vector<std::vector<float>> TimeX, TimeS, FractionX, FractionLine;
std::vector<std::unique_ptr<CVector>> Vectors;
std::vector<std::unique_ptr<CCurve>> Curves;

// Style of the measured points and of the joined lines.
constexpr int kPointStyle = 2;
constexpr int kLineStyle = -1;
constexpr int kSymbolSize = 5;

void addCurve(std::vector<float>& x, std::vector<float>& y, int count, platform::Rgb color,
              int style) {
    auto vx = std::make_unique<CVector>();
    auto vy = std::make_unique<CVector>();
    vx->Attach(x.data(), count, 1);
    vy->Attach(y.data(), count, 1);
    Curves.push_back(std::make_unique<CCurve>(vx.get(), vy.get()));
    Vectors.push_back(std::move(vx));
    Vectors.push_back(std::move(vy));
    pExtrapolationPlot->AddCurve(Curves.back().get());
    const int index = pExtrapolationPlot->nCurves - 1;
    pExtrapolationPlot->SetCurveColor(index, color);
    pExtrapolationPlot->SetCurveStyle(index, style);
}

}  // namespace

const SAppPlotValues& SAppPlotTable() {
    return Values;
}

void FreeGsExtrapolationArrays() {
    pExtrapolationPlot.reset();
    Curves.clear();
    Vectors.clear();
    TimeX.clear();
    TimeS.clear();
    FractionX.clear();
    FractionLine.clear();
    Values = SAppPlotValues{};
}

void BuildSAppPlot(const float* t, const float* const* s, int m, const float* intercepts,
                   const float* slopes, int n) {
    FreeGsExtrapolationArrays();
    if (m < 1 || n < 1) {
        return;
    }
    Values.m = m;
    Values.n = n;
    Values.x.assign(std::size_t(m) + 2, 0.0f);
    for (int k = 1; k <= m; ++k) {
        Values.x[k] = static_cast<float>(1.0 / std::sqrt(double(t[k])));
    }
    Values.measuredValues.assign(std::size_t(m + 1) * (n + 1), 0.0f);
    Values.lineValues.assign(std::size_t(m + 2) * (n + 1), 0.0f);
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= m + 1; ++k) {
            Values.lineValues[std::size_t(k) * (n + 1) + j] =
                intercepts[j] + slopes[j] * Values.x[k];
            if (k <= m) {
                Values.measuredValues[std::size_t(k) * (n + 1) + j] = s[k][j];
            }
        }
    }
    pExtrapolationPlot = std::make_unique<CWINPlot>();
    const CurrentPlotsRecord& c = CurrentPlots;
    pExtrapolationPlot->Place(c.iPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
    pExtrapolationPlot->nSymbolSize = kSymbolSize;
    TimeX.assign(std::size_t(m) + 1, {});
    TimeS.assign(std::size_t(m) + 1, {});
    for (int k = 1; k <= m; ++k) {
        TimeX[k].assign(std::size_t(n) + 1, Values.x[k]);
        TimeS[k].assign(std::size_t(n) + 1, 0.0f);
        for (int j = 1; j <= n; ++j) {
            TimeS[k][j] = Values.measured(k, j);
        }
        addCurve(TimeX[k], TimeS[k], n, ScanColor(k), kPointStyle);
    }
    // The lines take the colour the plot gives its second curve.
    const platform::Rgb lineColor = pExtrapolationPlot->PaletteColor(1);
    FractionX.assign(std::size_t(n) + 1, {});
    FractionLine.assign(std::size_t(n) + 1, {});
    for (int j = 1; j <= n; ++j) {
        FractionX[j] = Values.x;
        FractionLine[j].assign(std::size_t(m) + 2, 0.0f);
        for (int k = 1; k <= m + 1; ++k) {
            FractionLine[j][k] = Values.line(k, j);
        }
        addCurve(FractionX[j], FractionLine[j], m + 1, lineColor, kLineStyle);
    }
    pExtrapolationPlot->Rescale();
    pExtrapolationPlot->Draw();
}
