// Building, drawing and clearing the distribution plot, with the axis texts
// of each model family and the colour map of the two-dimensional models.
#include "plot/distribution_plot.h"

#include <cmath>
#include <cstdio>

#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

DistributionPlotHookTable DistributionPlotHooks;
std::unique_ptr<CWINPlot> pContiDistPlot;
std::unique_ptr<CVector> pDistX;
std::unique_ptr<CVector> pDistValues;
std::unique_ptr<CVector> pDistValues2;
std::unique_ptr<CCurve> pContiDistCurve;
std::unique_ptr<CCurve> pContiDistCurve2;
std::unique_ptr<CVector> p2DPlotX;
std::unique_ptr<CVector> p2DPlotY;
std::unique_ptr<CCurve> p2DPlotCurve;
std::uint8_t bDistribution2DShown = 0;
std::uint8_t bRelayoutOnClear = 1;
std::uint8_t bCofMTransformed = 0;
std::uint8_t bLastRunMsTable = 0;
std::uint8_t bModelCommandReplot = 0;

namespace {

constexpr platform::Rgb kFirstColor = platform::rgb(0, 0, 0);
constexpr platform::Rgb kSecondColor = platform::rgb(0, 0, 255);
constexpr int kMapSymbolSize = 10;
constexpr int kMapStyle = 9;
constexpr int kCellStyle = 11;

bool discreteComponent() {
    return bModelContiSPlusDiscrete || bDiscreteComponentByMass;
}

// The models whose plotted abscissa is the grid itself (else its companion).
bool abscissaIsGrid() {
    // The list decides which array becomes the x axis in BuildDistributionPlot. A model absent
    // from it, such as bModelDlsD or a plain mass model, is drawn over aux, so a new model must be
    // added here if its values belong to the grid.
    return bModelConformational || bModelFixFf0FloatVbar || bModelScalingLaw || bModelWormlike ||
           bModelBimodalPlusDiscrete || bModelBimodal || ModelIsTwoDimensional() ||
           discreteComponent() || BufferSedParams.bBufferMismatchOn || bModelContiSMsTable ||
           bModelContiSInvariantD || bModelLinearRods || bModelContiV || bModelContinuousInS ||
           bModelDlsRh || bModelDlsRhTime || bModelLsGStar || bModelContiSDiscreteFromEst ||
           bModelHybrid || bModelLsgStarPlusDiscrete || bModelVanHoldeWeischet;
}

// The models whose texts are those of a distribution over s.
bool sFamilyTexts() {
    return bModelContinuousInS || bModelContiV || ModelIsTwoDimensional() || bModelConformational ||
           bModelFixFf0FloatVbar || bModelScalingLaw || bModelWormlike || bModelBimodal ||
           bModelBimodalPlusDiscrete || discreteComponent() || BufferSedParams.bBufferMismatchOn ||
           bModelContiSMsTable || bModelContiSInvariantD || bModelLinearRods || bModelLsGStar ||
           bModelLsgStarPlusDiscrete || bModelHybrid || bModelContiSDiscreteFromEst ||
           bModelVanHoldeWeischet;
}

void oneDimensionalTexts(CWINPlot& plot) {
    // Models outside the s family finish in this branch. Only the light-scattering ones switch on
    // logarithmic ticks, which their "log" axis texts need.
    if (!sFamilyTexts()) {
        if (bModelDlsRh || bModelDlsRhTime) {
            plot.SetXLabel("log hydrodynamic radius (m)");
            plot.SetYLabel("Scattering Intensity");
            plot.bXLogTicks = 1;
        } else if (bModelDlsD) {
            plot.SetXLabel("log diffusion coefficient (cm^2/sec)");
            plot.SetYLabel("Scattering Intensity");
            plot.bXLogTicks = 1;
        } else {
            plot.SetXLabel("molar mass [Da]");
            plot.SetYLabel(bModelFMScaling ? "f(M)" : "c(M)");
        }
        return;
    }
    // The condition is the whole of "bModelElectroLsgV or bModelContiV". The first flag matters
    // only together with a flag of sFamilyTexts, as other models have already returned.
    plot.SetXLabel(bModelElectroLsgV || bModelContiV ? "migration velocity [um/sec]"
                                                     : "sed coefficient [S]");
    if (bModelVanHoldeWeischet) {
        plot.SetYLabel("fraction");
    } else if (bModelLsGStar || bModelLsgStarPlusDiscrete) {
        plot.SetYLabel("ls-g*(s)");
    } else if (bModelHybrid) {
        plot.SetYLabel("c(s)/ls-g*(s)");
    } else if (!ModelIsTwoDimensional()) {
        plot.SetYLabel("c(s)");
    }
}

// Size by the rule of the cell map: the division in floating point, kept
// only when not negative.
void setSize(int& size, double value) {
    // Half the row spacing is cut to a whole number and one is added, so the size is at least 1.
    // With 11 f/f0 values on the 320 units of plot height, 320 / 10 * 0.5 = 16 gives 17. A
    // rejected value leaves the plot's own default size in place.
    const int s = int(std::trunc(value)) + 1;
    if (value >= 0 && s >= 0) {
        size = s;
    }
}

// The colour-coded map of the c(s,ff0) grid points over the chosen axes; the
// discrete species of the model with one is left out.
void addMap(CWINPlot& plot, const DistributionPlotArrays& a) {
    // With a discrete species, point 1 is that species and the map starts at point 2. If it is the
    // only point, count becomes 0 and no map curve is added.
    const int first = bModelCsFf0Discrete ? 2 : 1;
    const int count = a.points2D - first + 1;
    if (count < 1 || a.s2D == nullptr || a.conc2D == nullptr) {
        return;
    }
    const bool defaultAxes = !(b2DPlotMvsS || b2DPlotRhvsS || b2DPlotDvsS || b2DPlotFf0vsM);
    // The flags are tested in a fixed order, so if several were set, Stokes radius would win over
    // D, and D over mass. Frictional ratio is the ordinate when none of these three is set. Only
    // s2D and conc2D are checked above, so the caller must supply the arrays of the other chosen
    // axes.
    float* x = b2DPlotFf0vsM ? a.mass2D : a.s2D;
    float* y = b2DPlotRhvsS ? a.rh2D : b2DPlotDvsS ? a.d2D : b2DPlotMvsS ? a.mass2D : a.ff02D;
    p2DPlotX = std::make_unique<CVector>();
    p2DPlotX->Attach(x, count, first);
    p2DPlotY = std::make_unique<CVector>();
    p2DPlotY->Attach(y, count, first);
    p2DPlotCurve = std::make_unique<CCurve>(p2DPlotX.get(), p2DPlotY.get());
    plot.AddCurve(p2DPlotCurve.get());
    const int k = plot.nCurves - 1;
    // The colour values run from first to points2D as point numbers, whereas the two Attach calls
    // take a count followed by the first index. Both describe the same points, and they must stay
    // in step or colours shift against positions.
    plot.SetColorValues(k, a.conc2D, first, a.points2D);
    plot.bShowColorBar = 1;
    plot.nColorBarGap = 0;
    // The alternative axes do not form a regular raster, so their points get symbols of one fixed
    // size. They return before the f/f0 colour scale and the cell sizes, which apply to the
    // default axes only.
    if (!defaultAxes) {
        plot.SetCurveStyle(k, kMapStyle);
        plot.nSymbolSize = kMapSymbolSize;
        plot.SetXLabel(b2DPlotFf0vsM ? "molar mass [Da]" : "sed coefficient [S]");
        plot.SetYLabel(b2DPlotRhvsS    ? "Stokes radius (nm)"
                       : b2DPlotDvsS   ? "D (cm^2/sec)"
                       : b2DPlotFf0vsM ? "frictional ratio"
                                       : "molar mass [Da]");
        return;
    }
    plot.SetColorScaleRange(fFf0Min, fFf0Max);
    plot.SetCurveStyle(k, kCellStyle);
    setSize(plot.nSymbolSize, double(iDistPlotBottom - iDistPlotTop) / (fFf0Count - 1) * 0.5);
    // The width follows the spacing of the s values, enlarged by a fifth before it is halved, so
    // neighbouring columns overlap slightly more than rows do.
    setSize(plot.nSymbolSize2,
            double(CurrentPlots.iPlotRight - CurrentPlots.iPlotLeft) / (a.sValues - 1) * 1.2 * 0.5);
    plot.SetXLabel("sed coefficient [S]");
    plot.SetYLabel("c(s,*) or ff0");
    char text[40];
    std::snprintf(text, sizeof text, "ff0=%.2f", double(fFf0Min));
    plot.SetColorScaleMinLabel(text);
    std::snprintf(text, sizeof text, "ff0=%.2f", double(fFf0Max));
    plot.SetColorScaleMaxLabel(text);
}

// The map and, over the default f/f0-against-s map, the marginal c(s) in
// black.
void addMapWithMarginal(CWINPlot& plot, const DistributionPlotArrays& a) {
    addMap(plot, a);
    // The marginal shares its s axis only with the default map, so it is left out for the other
    // axes. It is added after the map, and its index is read from nCurves because addMap may have
    // added nothing.
    if (!(b2DPlotMvsS || b2DPlotRhvsS || b2DPlotDvsS || b2DPlotFf0vsM) && pContiDistCurve) {
        plot.AddCurve(pContiDistCurve.get());
        plot.SetCurveColor(plot.nCurves - 1, kFirstColor);
    }
}

// The data plots move into the upper part of the window and are redrawn
// (only laid out and drawn, when always and the f(M) model is switching in).
void squeezeDataPlots(bool always = false) {
    CurrentPlotsRecord& c = CurrentPlots;
    // These limits end the data and residual plots at 575, above the distribution plot's top at
    // 630. They are stored before the early return, so data plots laid out later also leave the
    // room free. ClearDistributionPlot puts the full-height values back.
    c.iDataPlotBottom = 350;
    c.iResidualPlotTop = 405;
    c.iPlotBottom = 575;
    if (!always && !c.pDataPlot && !c.pResidualPlot) {
        return;
    }
    LayoutAndDrawDataPlots();
    // On this path the data plots have their new layout, but the residuals and the histogram are
    // not updated.
    if (always && bSuppressDistributionPlot) {
        return;
    }
    UpdateResiduals(true);
    UpdateResidualHistogram();
    RedrawDataPlot(true);
}

// The s models of the re-plot: their abscissa is the grid.
bool replotOverS() {
    return bModelContinuousInS || bModelConformational || bModelFixFf0FloatVbar ||
           bModelScalingLaw || bModelWormlike || bModelBimodal || bModelBimodalPlusDiscrete ||
           ModelIsTwoDimensional() || discreteComponent() || BufferSedParams.bBufferMismatchOn ||
           bModelContiSMsTable || bModelContiSInvariantD || bModelContiSDiscreteFromEst ||
           bModelLinearRods;
}

// Slots of the grid limits in the model parameter vector.
constexpr int kLowerSlot = 1;
constexpr int kUpperSlot = 5;

void setGridLimits(float low, float high) {
    // Each limit is written to its global and to its parameter slot in one statement, so that the
    // two copies cannot drift apart.
    fContiMin = ModelParams.pValue[kLowerSlot] = low;
    fContiMax = ModelParams.pValue[kUpperSlot] = high;
}

// A new plot at its place with the distribution curve in black and, with
// both regularizations shown, the second in blue.
void placeCurves() {
    // The callers must have freed the old plot and curves and set pDistX before this point. The
    // value views are reused from BuildDistributionPlot, and the new curves point to all three
    // views.
    pContiDistCurve = std::make_unique<CCurve>(pDistX.get(), pDistValues.get());
    pContiDistCurve2 = std::make_unique<CCurve>(pDistX.get(), pDistValues2.get());
    pContiDistPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pContiDistPlot;
    plot.Place(iDistPlotTop, CurrentPlots.iPlotLeft, iDistPlotBottom, CurrentPlots.iPlotRight);
    plot.AddCurve(pContiDistCurve.get());
    plot.SetCurveColor(0, kFirstColor);
    // A view made from a null array has no points, so the count tells whether a second
    // distribution was supplied.
    if (bRegShowBoth && pDistValues2 && pDistValues2->Count() > 0) {
        plot.AddCurve(pContiDistCurve2.get());
        plot.SetCurveColor(1, kSecondColor);
    }
}

// Per-s values v over s turned into per-M values over M in place (point 1
// unchanged): first back to amplitudes, then divided by the M spacing.
void perSToPerM(float* v, const float* s, const float* m, int n) {
    if (v == nullptr || n < 3) {
        return;
    }
    v[2] *= std::fabs(s[3] - s[2]) / 2;
    for (int i = 3; i <= n - 1; ++i) {
        // An inner value is first multiplied by half the distance between its neighbours in s and
        // later divided by the same measure in M, which keeps the amount under the curve. With s =
        // 2, 3, 4 and M = 40000, 60000, 90000, a middle value of 0.5 becomes 0.5 * 1 / 25000 =
        // 0.00002.
        v[i] *= 0.5f * std::fabs(s[i + 1] - s[i - 1]);
    }
    v[n] *= std::fabs(s[n] - s[n - 1]) / 2;
    const auto divide = [&](int i, float width) {
        // Coinciding masses give a zero width. The value then stays an amplitude instead of
        // becoming infinite. The widths keep their sign, so M has to ascend for the densities to
        // stay positive.
        if (width != 0) {
            v[i] /= width;
        }
    };
    divide(2, (m[2] - m[1]) / 2);
    for (int i = 3; i <= n - 1; ++i) {
        divide(i, 0.5f * (m[i + 1] - m[i - 1]));
    }
    divide(n, (m[n] - m[n - 1]) / 2);
}

void freePlot() {
    // The listener is told while the plot still exists, and only if there was one. The plot then
    // goes before its curves and the curves before their vectors, because each refers to the next
    // without owning it.
    if (pContiDistPlot && DistributionPlotHooks.freed) {
        DistributionPlotHooks.freed();
    }
    pContiDistPlot.reset();
    pContiDistCurve.reset();
    pContiDistCurve2.reset();
    pDistX.reset();
    pDistValues.reset();
    pDistValues2.reset();
    p2DPlotCurve.reset();
    p2DPlotX.reset();
    p2DPlotY.reset();
    bDistribution2DShown = 0;
}

// The result is never a null pointer. A missing array gives an unattached vector, so a curve can
// still be built over it and callers can test its count.
std::unique_ptr<CVector> view(float* array, int n) {
    auto v = std::make_unique<CVector>();
    if (array != nullptr) {
        v->Attach(array, n, 1);
    }
    return v;
}

}  // namespace

void BuildDistributionPlot(const DistributionPlotArrays& a) {
    if (pContiDistPlot) {
        // Lowering the flag makes the clearing free the old plot and reset the layout without a
        // redraw, since the data plots are squeezed again below. It is set to 1 afterwards
        // whatever it was before.
        bRelayoutOnClear = 0;
        ClearDistributionPlot();
        bRelayoutOnClear = 1;
    }
    // This test follows the clearing, so a call without a distribution still removes the previous
    // plot.
    if (a.n < 1 || a.values == nullptr) {
        return;
    }
    const bool onGrid = abscissaIsGrid();
    if (onGrid) {
        // Fresh per-s values are on show again, so PlotCofMDistribution may convert them once
        // more.
        bCofMTransformed = 0;
    }
    pDistX = view(onGrid ? a.grid : a.aux, a.n);
    pDistValues = view(a.values, a.n);
    pDistValues2 = view(a.values2, a.n);
    pContiDistCurve = std::make_unique<CCurve>(pDistX.get(), pDistValues.get());
    pContiDistCurve2 = std::make_unique<CCurve>(pDistX.get(), pDistValues2.get());
    pContiDistPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pContiDistPlot;
    plot.Place(iDistPlotTop, CurrentPlots.iPlotLeft, iDistPlotBottom, CurrentPlots.iPlotRight);
    if (!ModelIsTwoDimensional()) {
        plot.AddCurve(pContiDistCurve.get());
        plot.SetCurveColor(0, kFirstColor);
        if (bRegShowBoth && a.values2 != nullptr) {
            plot.AddCurve(pContiDistCurve2.get());
            plot.SetCurveColor(1, kSecondColor);
        }
        bDistribution2DShown = 0;
        oneDimensionalTexts(plot);
    } else {
        addMapWithMarginal(plot, a);
        // This flag makes PlotDistribution and PlotCofMDistribution leave the map alone and lets
        // ReplotDistribution2D rebuild it.
        bDistribution2DShown = 1;
    }
    plot.ToggleYFromZero();
    plot.ToggleConnectPoints();
    squeezeDataPlots();
    if (DistributionPlotHooks.built) {
        // The hook comes last, when the plot is complete and the data plots have their new layout.
        DistributionPlotHooks.built();
    }
}

void SqueezeDataPlotsBesideDistribution() {
    squeezeDataPlots();
}

void ClearDistributionPlot() {
    freePlot();
    CurrentPlotsRecord& c = CurrentPlots;
    // The full-height layout is restored even if no plot existed or no redraw follows, so the next
    // layout of the data plots uses the whole window.
    c.iPlotTop = 50;
    c.iDataPlotBottom = 475;
    c.iResidualPlotTop = 550;
    c.iPlotBottom = 950;
    if (c.pDataPlot && bRelayoutOnClear) {
        LayoutAndDrawDataPlots();
        UpdateResiduals(true);
        UpdateResidualHistogram();
        RedrawDataPlot(true);
    }
}

PlotMetafile RedrawDistributionPlot() {
    if (!pContiDistPlot) {
        return nullptr;
    }
    pContiDistPlot->Rescale();
    pContiDistPlot->Draw();
    return pContiDistPlot->hMetafile;
}

void SetDistributionPlotXLabel(const char* text) {
    if (pContiDistPlot) {
        pContiDistPlot->SetXLabel(text);
    }
}

void PlotDistribution(const DistributionPlotArrays& a) {
    if (bDistribution2DShown) {
        return;
    }
    const bool overS = replotOverS() || bModelHybrid;
    if (!pContiDistPlot) {
        if (overS) {
            setGridLimits(0, 20);
        } else {
            setGridLimits(10000, 500000);
        }
        return;
    }
    // The curves must go before pDistX is replaced, as they point to it. Only the grid or aux
    // array and n are read from the argument; the value views remain those of the last build.
    pContiDistPlot.reset();
    pContiDistCurve.reset();
    pContiDistCurve2.reset();
    const bool onGrid = overS || bModelDlsRh || bModelDlsRhTime;
    pDistX = view(onGrid ? a.grid : a.aux, a.n);
    if (pDistX->Count() > 0) {
        // Data() counts from 0, so these are points 1 and n of the new abscissa. An empty view
        // leaves the earlier limits standing.
        setGridLimits(pDistX->Data()[0], pDistX->Data()[pDistX->Count() - 1]);
    }
    placeCurves();
    CWINPlot& plot = *pContiDistPlot;
    if (replotOverS()) {
        plot.SetXLabel("sed coefficient [S]");
        plot.SetYLabel("c(s)");
    } else if (bModelHybrid) {
        plot.SetXLabel("sed coefficient [S]");
        plot.SetYLabel("c(s)/ls-g*(s)");
    } else if (bModelDlsRh || bModelDlsRhTime) {
        plot.SetXLabel("hydrodynamic radius (nm)");
        plot.SetYLabel("Scattering Intensity");
    } else if (bModelDlsD) {
        plot.SetXLabel("diffusion coefficient (10^-7 cm^2/sec)");
        plot.SetYLabel("Scattering Intensity");
    } else {
        plot.SetXLabel("molar mass [Da]");
        plot.SetYLabel(bModelFMScaling ? "f(M)" : "c(M)");
    }
    plot.ToggleYFromZero();
    plot.ToggleConnectPoints();
    squeezeDataPlots(true);
    if (!bLastRunMsTable && !bModelCommandReplot) {
        platform::messageBox("may need to recalculate before integrating distribution data",
                             "INTEGRATE DISTRIBUTION");
    }
}

void PlotCofMDistribution(const DistributionPlotArrays& a) {
    // The conversion overwrites the values, so bCofMTransformed has to block a second call, which
    // would scale them by the widths again.
    if (!pContiDistPlot || bDistribution2DShown || bLastRunMsTable || bCofMTransformed ||
        a.grid == nullptr || a.aux == nullptr || a.values == nullptr) {
        return;
    }
    pContiDistPlot.reset();
    pContiDistCurve.reset();
    pContiDistCurve2.reset();
    // pDistValues still views the array it was built on, so the plot shows the converted values
    // only if a.values is that same array.
    perSToPerM(a.values, a.grid, a.aux, a.n);
    if (bRegShowBoth) {
        perSToPerM(a.values2, a.grid, a.aux, a.n);
    }
    pDistX = view(a.aux, a.n);
    placeCurves();
    CWINPlot& plot = *pContiDistPlot;
    plot.SetXLabel("molar mass [Da]");
    plot.SetYLabel(bModelFMScaling ? "f(M)" : "c(M)");
    plot.ToggleYFromZero();
    plot.ToggleConnectPoints();
    squeezeDataPlots(true);
    bCofMTransformed = 1;
}

void ReplotDistribution2D(const DistributionPlotArrays& a) {
    if (!ModelIsTwoDimensional() || a.points2D < 1 || !bDistribution2DShown || !pContiDistPlot) {
        return;
    }
    pContiDistPlot.reset();
    // The marginal curve and its views are kept, because addMapWithMarginal adds them again.
    // p2DPlotX is replaced inside addMap, after the curve that pointed to it has gone here.
    p2DPlotCurve.reset();
    p2DPlotY.reset();
    pContiDistPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pContiDistPlot;
    plot.Place(iDistPlotTop, CurrentPlots.iPlotLeft, iDistPlotBottom, CurrentPlots.iPlotRight);
    addMapWithMarginal(plot, a);
    plot.ToggleYFromZero();
    plot.ToggleConnectPoints();
}
