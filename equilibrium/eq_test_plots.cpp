// The plots of the EQ TEST (see equilibrium/eq_test_plots.h).
#include "equilibrium/eq_test_plots.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "data/data_set.h"
#include "equilibrium/eq_sort.h"
#include "equilibrium/eq_test.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/preference_settings.h"

// Draws the computed series of EqTestSeries into two large plots held by CurrentPlots and one
// inset held here. BuildEqTestPlots makes the empty frames, FillEqTestPlots then loads the curves
// and draws the two large plots, and PaintEqTestPlot draws the inset on demand. NewCurve leaves
// the ownership of curves and views with EqTestCurves and EqTestVectors, while the plots get raw
// pointers. The plots are therefore emptied or destroyed before those lists are cleared, and the
// arrays of the series must stay in place as long as curves view them.
std::uint8_t bEqTestHighlight = 0;
int iEqTestSeries = 0;
std::unique_ptr<CWINPlot> pEqTestPlot;
std::vector<std::unique_ptr<CCurve>> EqTestCurves;
std::vector<std::unique_ptr<CVector>> EqTestVectors;

namespace {

// The inset's place in the 1000 x 1000 layout.
constexpr int kInsetTop = 60;
constexpr int kInsetLeft = 650;
constexpr int kInsetBottom = 300;
constexpr int kInsetRight = 965;

CCurve* NewCurve(std::vector<float>& x, std::vector<float>& y) {
    // The shorter array sets the length, less one: arrays of 6 and 5 floats give n = 4.
    const int n = static_cast<int>(std::min(x.size(), y.size())) - 1;
    auto vx = std::make_unique<CVector>();
    auto vy = std::make_unique<CVector>();
    vx->Attach(x.data(), n, 1);
    vy->Attach(y.data(), n, 1);
    // The curve gets raw pointers to both views, so they must live as long as it does. Moving a
    // unique_ptr leaves the CVector at its address, so those pointers still hold after the moves
    // below.
    EqTestCurves.push_back(std::make_unique<CCurve>(vx.get(), vy.get()));
    EqTestVectors.push_back(std::move(vx));
    EqTestVectors.push_back(std::move(vy));
    return EqTestCurves.back().get();
}

void EmptyPlot(CWINPlot* plot) {
    // Null is accepted because callers can run before the plots are made. The picture goes with
    // the curves, so that an emptied plot does not keep showing the old one.
    if (plot) {
        plot->RemoveAllCurves();
        plot->hMetafile = nullptr;
    }
}

int Krpm(int scan) {
    // The cast drops the fraction: 14500 rpm gives 14.
    return static_cast<int>(pScanHeaders[scan].fRpm / 1000.0f);
}

// Draws the plot; a plot without curves shows nothing.
void DrawPlot(CWINPlot* plot) {
    if (plot && !plot->Draw()) {
        plot->hMetafile = nullptr;
    }
}

void AddTimeCourse(CWINPlot& plot, EqSeries& s, platform::Rgb color) {
    // The first scan stands for the whole series in the label, so s.scans must not be empty.
    const int first = s.scans.front();
    const ScanHeader& h = pScanHeaders[first];
    char name[400];
    std::snprintf(name, sizeof name, "cell %d, %.0f nm, %d krpm (>= %s)", h.iCell, h.fWavelength,
                  Krpm(first), ppFileNames[first].c_str());
    plot.AddCurve(NewCurve(s.timeDifference, s.rmsd));
    const int i = plot.nCurves - 1;
    plot.SetCurveName(i, name);
    plot.SetCurveStyle(i, s.bCurrentSpeed ? 6 : -1);
    plot.SetCurveColor(i, color);
}

void AddDifference(CWINPlot& difference, CWINPlot& inset, EqSeries& s, platform::Rgb color) {
    const int first = s.scans.front();
    const ScanHeader& h = pScanHeaders[first];
    char name[200];
    const int krpm = Krpm(first);
    std::snprintf(name, sizeof name, "c%d-%.0fnm-%.0dk: rmsd=%.4f", h.iCell, h.fWavelength, krpm,
                  s.fLastRmsd);
    // Both plots use the same style and colour for a series, so that a curve can be matched
    // between them.
    const int style = s.bCurrentSpeed ? 12 : -1;
    difference.AddCurve(NewCurve(s.differenceRadius, s.differenceValue));
    const int i = difference.nCurves - 1;
    difference.SetCurveName(i, name);
    difference.SetCurveStyle(i, style);
    difference.SetCurveColor(i, color);
    inset.AddCurve(NewCurve(s.radiusOffset, s.relativeSignal));
    inset.SetCurveStyle(inset.nCurves - 1, style);
    inset.SetCurveColor(inset.nCurves - 1, color);
}

}  // namespace

CWINPlot* EqTestInsetPlot() {
    return pEqTestPlot.get();
}

void BuildEqTestPlots() {
    // This must come before the assignments below, which destroy the old plots. It also clears
    // bEqTestPlotsActive, so the flag is set again only at the end.
    DeleteEqTestPlots();
    CurrentPlotsRecord& c = CurrentPlots;
    c.pDataPlot = std::make_unique<CWINPlot>();
    c.pDataPlot->Place(c.iPlotTop, c.iPlotLeft, c.iDataPlotBottom, c.iPlotRight);
    c.pDataPlot->SetYLabel("rmsd difference");
    c.pDataPlot->SetXLabel("time difference to last scan in series (hours)");
    c.pDataPlot->ToggleConnectPoints();
    c.pResidualPlot = std::make_unique<CWINPlot>();
    c.pResidualPlot->Place(c.iResidualPlotTop, c.iPlotLeft, c.iPlotBottom, c.iPlotRight);
    c.pResidualPlot->SetYLabel("difference last 2 scans");
    c.pResidualPlot->SetXLabel("radius (cm)");
    pEqTestPlot = std::make_unique<CWINPlot>();
    pEqTestPlot->Place(kInsetTop, kInsetLeft, kInsetBottom, kInsetRight);
    pEqTestPlot->SetYLabel("relative signal of last scan");
    pEqTestPlot->SetXLabel("radius");
    pEqTestPlot->ToggleConnectPoints();
    pEqTestPlot->HideTickLabels();
    pEqTestPlot->SetBackgroundFrame(false);
    EqTestSeries.resultsFor = EqTestSeries.nSeries();
    bEqTestPlotsActive = 1;
}

void FillEqTestPlots(bool zoomed, float xMin, float xMax, float yMin, float yMax) {
    CWINPlot* course = CurrentPlots.pDataPlot.get();
    CWINPlot* difference = CurrentPlots.pResidualPlot.get();
    // This order matters: the plots let go of their curves, then the curves go, then the vectors
    // they point to. It is done even if a plot is missing and nothing gets drawn.
    EmptyPlot(course);
    EmptyPlot(difference);
    EmptyPlot(pEqTestPlot.get());
    EqTestCurves.clear();
    EqTestVectors.clear();
    if (!course || !difference || !pEqTestPlot) {
        return;
    }
    // The colours are picked with this flag at 0; its former value is put back after the loop.
    const std::uint8_t colorFromTime = bScanColorFromTime;
    bScanColorFromTime = 0;
    // ColorRamp takes the total, so the shown series are counted before the first one is added.
    int shown = 0;
    for (const EqSeries& s : EqTestSeries.series) {
        shown += s.bIncluded && s.Computed() ? 1 : 0;
    }
    int k = 0;
    // Counts the top-speed series on its own. If three series are shown and only the third runs at
    // dTopRpm, the ramp gives it ColorRamp(3, 3) in the time course but ColorRamp(1, 3) here.
    int kDifference = 0;
    for (EqSeries& s : EqTestSeries.series) {
        if (!s.bIncluded || !s.Computed()) {
            continue;
        }
        const int first = s.scans.front();
        const int cell = pScanHeaders[first].iCell;
        const bool interference = IsInterferenceFile(first);
        ++k;
        AddTimeCourse(
            *course, s,
            !EqTestSeries.bEqSeriesOneCell && interference ? ScanColor(cell) : ColorRamp(k, shown));
        // A dTopRpm of 0 keeps every series out of the difference plot and the inset.
        if (EqTestSeries.dTopRpm != 0.0 && pScanHeaders[first].fRpm == EqTestSeries.dTopRpm) {
            ++kDifference;
            AddDifference(*difference, *pEqTestPlot, s,
                          interference ? ScanColor(cell) : ColorRamp(kDifference, shown));
        }
    }
    bScanColorFromTime = colorFromTime;
    course->ShowCurveNames();
    difference->ShowCurveNames();
    // Without a curve the zoom range is ignored.
    if (zoomed && course->nCurves > 0) {
        course->SetRanges(xMin, xMax, yMin, yMax);
    } else {
        course->FullScale();
    }
    difference->FullScale();
    DrawPlot(course);
    DrawPlot(difference);
}

PlotMetafile PaintEqTestPlot() {
    if (!pEqTestPlot || pEqTestPlot->nCurves == 0) {
        return nullptr;
    }
    // FillEqTestPlots scales only the two large plots, so the inset is scaled here before each
    // drawing.
    pEqTestPlot->Rescale();
    DrawPlot(pEqTestPlot.get());
    return pEqTestPlot->hMetafile;
}

void DeleteEqTestPlots() {
    pEqTestPlot.reset();
    EmptyPlot(CurrentPlots.pDataPlot.get());
    EmptyPlot(CurrentPlots.pResidualPlot.get());
    EqTestCurves.clear();
    EqTestVectors.clear();
    bEqTestPlotsActive = 0;
}
