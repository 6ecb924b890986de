// The four plots of the M* display (see equilibrium/mstar_plots.h).
#include "equilibrium/mstar_plots.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_state.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/main_plots.h"
#include "state/model_params.h"

// Draws the four plots from curves that view the display's per-scan arrays instead of copying
// them, so re-created arrays must be followed by ReattachMstarViews before the next painting.
// BuildMstarSignalPlot has to come first, because it prepares the tables the other three builders
// read, and FreeMstarSignalPlot releases them again. Each builder adds its curves in groups of
// nScans, one curve per scan in scan order, and the range functions find a curve by that position.
// A group added, dropped or moved in a builder therefore needs the same change in the matching
// range function.
std::unique_ptr<CWINPlot> pMstarSavedDataPlot;
int iMstarSavedPlotTop = 0;
int iMstarSavedDataPlotBottom = 0;
bool bMstarDataPlotSaved = false;

namespace {

constexpr int kMstarPlotCurvePoints = 100;

// One plotted curve: views of one scan's entries of two per-scan tables,
// attached again whenever the arrays are re-created.
class MstarCurve {
  public:
    MstarCurve(MstarArrays& x, MstarArrays& y, int scan) : x_(&x), y_(&y), scan_(scan) { Attach(); }
    // The shorter of the two rows sets the length. Rows carry an unused element 0, so rows of 101
    // and 501 floats give 100 points. A table without a row for this scan, or a row with only
    // element 0, gives an empty view on a null pointer.
    void Attach() {
        const auto count = [&](const MstarArrays& a) {
            return static_cast<int>(a.size()) > scan_ ? static_cast<int>(a[scan_].size()) - 1 : 0;
        };
        const int n = std::min(count(*x_), count(*y_));
        xView_.Attach(n > 0 ? (*x_)[scan_].data() : nullptr, n, 1);
        yView_.Attach(n > 0 ? (*y_)[scan_].data() : nullptr, n, 1);
    }
    CCurve* Curve() { return &curve_; }

  private:
    // The outer tables are remembered, not the rows, so that Attach can look up a row again after
    // it was moved or resized.
    MstarArrays* x_;
    MstarArrays* y_;
    int scan_;
    CVector xView_;
    CVector yView_;
    // The curve is given the addresses of the two views, and Attach changes only the views. The
    // object must therefore stay where it was made, which is why CurveList holds pointers: the
    // vector can grow without moving any curve.
    CCurve curve_{&xView_, &yView_};
};

using CurveList = std::vector<std::unique_ptr<MstarCurve>>;
// These lists own the curves whose bare pointers the plots receive, so a plot has to go before its
// list is cleared.
CurveList signalCurves, mstarCurves, lncCurves, mwappCurves;

// The two intervals as shaded bands: views of elements 1 and 2.
CVector meniscusBand, bottomBand;

// Adds one group of curves (one per scan) to the plot.
void AddGroup(CWINPlot& plot, CurveList& list, MstarArrays& x, MstarArrays& y, int style,
              platform::Rgb color) {
    // A scan without points still gets its curve, because skipping it would shift the index of
    // every later curve.
    for (int i = 1; i <= nScans; ++i) {
        list.push_back(std::make_unique<MstarCurve>(x, y, i));
        plot.AddCurve(list.back()->Curve());
        const int index = plot.nCurves - 1;
        // Style 0 leaves the curve with the style AddCurve gave it.
        if (style != 0) {
            plot.SetCurveStyle(index, style);
        }
        plot.SetCurveColor(index, color);
    }
}

// The bottom band serves both the signal plot and the M* plot, and both builders call this;
// attaching again to the same fixed arrays changes nothing.
void AttachBands() {
    meniscusBand.Attach(vMeniscusExtrapRange.data(), 2, 1);
    bottomBand.Attach(vBottomExtrapRange.data(), 2, 1);
}

// Curve (group g, scan i) drawn over the 1-based points first..last of the
// scan, kept inside 1..n(i).
void SetRange(CWINPlot* plot, int group, int i, int first, int last) {
    if (!plot) {
        return;
    }
    first = std::max(first, 1);
    last = std::min(last, pnMstarPoints[i]);
    // Groups and scans count from 1, curves and plot points from 0. With 3 scans, group 2 of scan
    // 1 is curve (2 - 1) * 3 + 1 - 1 = 3, and points 6..99 are passed as 5..98.
    plot->SetCurvePointRange((group - 1) * nScans + i - 1, first - 1, last - 1);
}

// Smallest and largest value of the arrays over their ranges; an empty
// range adds nothing.
struct Extremes {
    float min = 1e8f;
    float max = -1e8f;
    // Tells an untouched object from one that holds values; the starting min and max lie the wrong
    // way round and must not reach an axis.
    bool any = false;
    void Add(float v) {
        min = std::min(min, v);
        max = std::max(max, v);
        any = true;
    }
    // Callers may pass ends outside the row, such as l - w - 1 for a narrow window. Both ends are
    // clamped here, and an empty row gives last = -1, so the loop does not run.
    void Add(const std::vector<float>& a, int first, int last) {
        first = std::max(first, 1);
        last = std::min(last, static_cast<int>(a.size()) - 1);
        for (int k = first; k <= last; ++k) {
            Add(a[k]);
        }
    }
};

// y range with margins of the fraction above the largest and below the
// smallest value.
void SetMarginRanges(CWINPlot* plot, float xmin, float xmax, const Extremes& y, float margin) {
    if (!plot) {
        return;
    }
    // Without values only the x axis is set, and the y axis keeps what it had.
    if (!y.any) {
        plot->SetXRange(xmin, xmax);
        return;
    }
    // The lower margin is measured from the top already raised. Values 0 to 10 with margin 0.05
    // give a top of 10.5 and a bottom of -0.525.
    const float top = y.max + margin * (y.max - y.min);
    const float bottom = y.min - margin * (top - y.min);
    plot->SetRanges(xmin, xmax, bottom, top);
}

void SetSignalPlotRanges() {
    Extremes y;
    for (int i = 1; i <= nScans; ++i) {
        // Both positions are 0-based while the arrays are 1-based. With p = 4 and q = 99 the
        // nearest points are elements 5 and 100; the data count towards the y range over 5..98,
        // and the fit is drawn over 6..99, just inside the two ends.
        const int p = piMstarMeniscus[i];
        const int q = piMstarBottom[i];
        y.Add(ppMstarSignal[i], p + 1, q - 1);
        if (bCofMSmoothing) {
            y.Add(ppMstarFit[i], p + 1, piMstarLast[i] - 1);
            SetRange(pMstarSignalPlot, 3, i, p + 2, q);
        } else {
            // Only the two end points of the extrapolation curve count towards the y range.
            y.Add(ppMeniscusExtrapS[i][1]);
            y.Add(ppMeniscusExtrapS[i][kMstarPlotCurvePoints]);
        }
    }
    SetMarginRanges(pMstarSignalPlot, Meniscus.fValue - 0.01f, Bottom.fValue + 0.01f, y, 0.05f);
}

// The limits are worked out by hand instead of through SetMarginRanges because the top is capped
// and the bottom is held at zero or above before margins are added. With values from 20 to 100 and
// a largest Mwavg of 50, the top is cut to 75 and raised to 77.75, and the bottom drops to about
// 17.1.
void SetMstarPlotRange() {
    Extremes y;
    float largestMwavg = -1e8f;
    for (int i = 1; i <= nScans; ++i) {
        const int f = piMstarFirst[i];
        const int l = piMstarLast[i];
        // The loop runs even without a plot, since SetRange tolerates a null pointer; the plot
        // itself is tested after it.
        SetRange(pMstarPlot.get(), 1, i, f + 1, l);
        y.Add(ppMstar[i], f + 1, l - 1);
        if (bCofMSmoothing) {
            y.Add(ppMstarOfFit[i], f + 1, piMstarBottom[i] - 1);
            SetRange(pMstarPlot.get(), 2, i, piMstarMeniscus[i] + 2, piMstarBottom[i]);
        } else {
            y.Add(ppBottomExtrapM[i][kMstarPlotCurvePoints]);
        }
        largestMwavg = std::max(largestMwavg, pMstarMwavg[i]);
    }
    const float xmin = Meniscus.fValue - 0.01f;
    const float xmax = Bottom.fValue + 0.01f;
    if (!pMstarPlot) {
        return;
    }
    if (!y.any) {
        pMstarPlot->SetXRange(xmin, xmax);
        return;
    }
    float top = y.max;
    float bottom = y.min;
    // A wild M* near the meniscus would squeeze the curve: the top is held
    // at one and a half times the largest Mwavg.
    if (top > 1.5f * largestMwavg) {
        top = 1.5f * largestMwavg;
    }
    bottom = std::max(bottom, 0.0f);
    top += 0.05f * (top - bottom);
    // A bottom held at zero gets no margin, so the axis then starts exactly at 0.
    if (bottom > 0.0f) {
        bottom -= 0.05f * (top - bottom);
    }
    pMstarPlot->SetRanges(xmin, xmax, bottom, top);
}

void SetLncPlotRanges() {
    Extremes y;
    for (int i = 1; i <= nScans; ++i) {
        const int f = piMstarFirst[i];
        const int l = piMstarLast[i];
        SetRange(pLncPlot.get(), 1, i, f + 1, l);
        y.Add(ppLnc[i], f + 1, l - 1);
        if (bCofMSmoothing) {
            SetRange(pLncPlot.get(), 2, i, piMstarMeniscus[i] + 2, piMstarBottom[i]);
        } else {
            // The smoothed curve is drawn iLncSmoothWidth points short of the window at either
            // end. With f = 10, l = 200 and a width of 20 it covers points 31..180.
            SetRange(pLncPlot.get(), 2, i, f + iLncSmoothWidth + 1, l - iLncSmoothWidth);
        }
    }
    // The abscissa of this plot is r squared, so the axis limits are squared too.
    const float rm = Meniscus.fValue;
    const float rb = Bottom.fValue;
    SetMarginRanges(pLncPlot.get(), rm * rm, rb * rb, y, 0.05f);
}

void SetMwappPlotRanges() {
    // Both smoothings cost points at the ends of the window, so their half-widths add up. Widths
    // of 20 and 10 start the curve at f + 31 and end it at l - 30.
    const int w = iLncSmoothWidth + iMwSmoothWidth;
    Extremes y;
    float largestSignal = 0.0f;
    for (int i = 1; i <= nScans; ++i) {
        const int f = piMstarFirst[i];
        const int l = piMstarLast[i];
        SetRange(pMwappPlot.get(), 1, i, f + w + 1, l - w);
        if (bCofMSmoothing) {
            SetRange(pMwappPlot.get(), 2, i, piMstarMeniscus[i] + 2, piMstarBottom[i]);
        }
        y.Add(ppMwappLnc[i], f + w + 1, l - w - 1);
        // The inner max keeps the upper limit at 1 or more, as std::clamp requires the lower limit
        // not to exceed the upper.
        const int end = std::clamp(l - w - 1, 1, std::max(pnMstarPoints[i], 1));
        // A scan without points has only element 0 in its row, so reading element 1 would run past
        // the end.
        if (pnMstarPoints[i] >= 1) {
            largestSignal = std::max(largestSignal, ppMstarSignal[i][end]);
        }
    }
    if (!pMwappPlot) {
        return;
    }
    // Against the signal the axis runs from 0 to 1.1 times the largest signal found at the
    // right-hand end of the scans' counted ranges; against the radius it runs from meniscus to
    // bottom.
    const float xmin = bMwappVsSignal ? 0.0f : Meniscus.fValue;
    const float xmax = bMwappVsSignal ? 1.1f * largestSignal : Bottom.fValue;
    SetMarginRanges(pMwappPlot.get(), xmin, xmax, y, 0.3f);
}

void SetTexts(CWINPlot& plot, const char* x, const char* y) {
    plot.SetXLabel(x);
    plot.SetYLabel(y);
}

}  // namespace

bool BuildMstarSignalPlot() {
    // Entering again while shown: the data plot is put back before it is
    // displaced once more.
    if (pMstarSignalPlot) {
        FreeMstarSignalPlot();
    }
    // The working copies are prepared before the main window's slot is touched, so a failure
    // returns with no exchange to undo.
    if (!PrepareMstarData()) {
        return false;
    }
    const float rm = Meniscus.fValue;
    const float rb = Bottom.fValue;
    SetDefaultMstarIntervals();
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= kMstarPlotCurvePoints; ++j) {
            // There are 99 steps between 100 points, so j = 1 falls on the meniscus and j = 100 on
            // the bottom. From 6.00 to 6.99 cm the step is 0.01 cm.
            ppBaselineCurveX[i][j] =
                rm + static_cast<float>(j - 1) * (rb - rm) / (kMstarPlotCurvePoints - 1);
            ppBaselineCurveY[i][j] = MstarBaseline(i);
        }
        ppA0MarkerX[i][1] = rm;
        // The right end lies well past the x limit of Bottom + 0.01 that SetSignalPlotRanges sets,
        // so the marker reaches the edge of the plot.
        ppA0MarkerX[i][2] = 2.0f * rb;
        ppMwavgMarkerX[i][1] = rb;
    }
    auto plot = std::make_unique<CWINPlot>();
    plot->Place(50, 75, 450, 450);
    AddGroup(*plot, signalCurves, ppMstarRadius, ppMstarSignal, -1, platform::rgb(0, 0, 0));
    AddGroup(*plot, signalCurves, ppBaselineCurveX, ppBaselineCurveY, 14,
             platform::rgb(150, 200, 250));
    // Either way group 3 comes next, but only with smoothing on is it the fit; SetSignalPlotRanges
    // limits group 3 under the same flag, so the flag must not change without a rebuild.
    if (bCofMSmoothing) {
        AddGroup(*plot, signalCurves, ppMstarRadius, ppMstarFit, -1, platform::rgb(255, 0, 0));
    } else {
        AddGroup(*plot, signalCurves, ppMeniscusExtrapR, ppMeniscusExtrapS, -1,
                 platform::rgb(255, 0, 0));
        AddGroup(*plot, signalCurves, ppA0MarkerX, ppA0MarkerY, 1, platform::rgb(255, 0, 0));
    }
    AttachBands();
    plot->AddShadedBand(&meniscusBand);
    plot->AddShadedBand(&bottomBand);
    SetTexts(*plot, "radius (cm)", bInterferenceData ? "signal (fringes)" : "signal (OD)");
    plot->nSymbolSize = 3;
    // The bare pointer is taken before ownership moves into the main window's slot below.
    pMstarSignalPlot = plot.get();
    pMstarSavedDataPlot = std::move(CurrentPlots.pDataPlot);
    iMstarSavedPlotTop = CurrentPlots.iPlotTop;
    iMstarSavedDataPlotBottom = CurrentPlots.iDataPlotBottom;
    // The flag, not the saved pointer, records that an exchange took place, because the slot may
    // have been empty and the saved pointer null.
    bMstarDataPlotSaved = true;
    CurrentPlots.pDataPlot = std::move(plot);
    CurrentPlots.iPlotTop = 50;
    CurrentPlots.iDataPlotBottom = 450;
    return true;
}

void BuildMstarPlot() {
    // Releasing first empties mstarCurves, so that a rebuild does not add to the curves of the
    // previous plot.
    FreeMstarPlot();
    pMstarPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pMstarPlot;
    plot.Place(525, 75, 925, 450);
    AddGroup(plot, mstarCurves, ppMstarRadius, ppMstar, -1, platform::rgb(100, 0, 0));
    if (bCofMSmoothing) {
        AddGroup(plot, mstarCurves, ppMstarRadius, ppMstarOfFit, 0, platform::rgb(255, 0, 0));
    } else {
        AddGroup(plot, mstarCurves, ppBottomExtrapR, ppBottomExtrapM, -1, platform::rgb(255, 0, 0));
    }
    AddGroup(plot, mstarCurves, ppMwavgMarkerX, ppMwavgMarkerY, 1, platform::rgb(255, 0, 0));
    AttachBands();
    plot.AddShadedBand(&bottomBand);
    SetTexts(plot, "radius (cm)", "M* (kDa)");
    plot.nSymbolSize = 3;
}

void BuildLncPlot() {
    FreeLncPlot();
    pLncPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pLncPlot;
    plot.Place(50, 550, 450, 975);
    AddGroup(plot, lncCurves, ppRSquared, ppLnc, -1,
             bCofMSmoothing ? platform::rgb(0, 0, 0) : platform::rgb(175, 175, 255));
    if (bCofMSmoothing) {
        AddGroup(plot, lncCurves, ppRSquared, ppLncOfFit, -1, platform::rgb(255, 50, 50));
    } else {
        AddGroup(plot, lncCurves, ppRSquared, ppLncSmoothed, -1, platform::rgb(0, 200, 0));
        AddGroup(plot, lncCurves, ppRSquared, ppLncLine, 14, platform::rgb(100, 100, 200));
        for (int i = 1; i <= nScans; ++i) {
            // The straight line is group 3, which exists only without smoothing. Its range is set
            // here because SetLncPlotRanges handles groups 1 and 2 only.
            SetRange(&plot, 3, i, piMstarFirst[i] + 1, piMstarLast[i]);
        }
    }
    SetTexts(plot, "r^2(cm^2)", "ln(signal-baseline)");
}

void BuildMwappPlot() {
    FreeMwappPlot();
    pMwappPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pMwappPlot;
    plot.Place(525, 550, 925, 975);
    // The table is chosen when the curves are made and each curve keeps its address, so a change
    // of abscissa or form needs a rebuild; attaching again would keep the old choice.
    MstarArrays& x = bMwappVsSignal ? ppMstarSignal : ppMstarRadius;
    AddGroup(plot, mwappCurves, x, bMwappFromDcDr ? ppMwappDcDr : ppMwappLnc, -1,
             platform::rgb(0, 100, 0));
    if (bCofMSmoothing) {
        // Against the signal, the fit's Mwapp is plotted over the fitted signal, not the measured
        // one.
        AddGroup(plot, mwappCurves, bMwappVsSignal ? ppMstarFit : ppMstarRadius, ppMwappOfFit, -1,
                 platform::rgb(255, 50, 50));
    }
    const char* form =
        bMwappFromDcDr ? "[=(1/k)*{(1/2)(1/(c*r))*(dc/dr)}] (kDa)" : "[=(1/k)*dlnc/dr^2] (kDa)";
    plot.SetXLabel(bMwappVsSignal ? "total signal" : "radius (cm)");
    plot.SetYLabel(std::string(bMwappVsSignal ? "Mwapp(c) " : "Mwapp(r) ") + form);
}

void FreeMstarSignalPlot() {
    // The slot is emptied only if it still holds this plot; a different plot placed there
    // meanwhile is not destroyed by this step.
    if (pMstarSignalPlot && CurrentPlots.pDataPlot.get() == pMstarSignalPlot) {
        CurrentPlots.pDataPlot.reset();
    }
    pMstarSignalPlot = nullptr;
    signalCurves.clear();
    if (bMstarDataPlotSaved) {
        CurrentPlots.pDataPlot = std::move(pMstarSavedDataPlot);
        CurrentPlots.iPlotTop = iMstarSavedPlotTop;
        CurrentPlots.iDataPlotBottom = iMstarSavedDataPlotBottom;
        bMstarDataPlotSaved = false;
    }
    // This also empties the arrays that the M*, ln c and Mwapp plots view. Those plots must be
    // released, or their views attached again, before they are next painted.
    FreeMstarData();
}

void FreeMstarPlot() {
    pMstarPlot.reset();
    mstarCurves.clear();
}

void FreeLncPlot() {
    pLncPlot.reset();
    lncCurves.clear();
}

void FreeMwappPlot() {
    pMwappPlot.reset();
    mwappCurves.clear();
}

// The shaded bands are left out because they view fixed arrays that are never re-created. On first
// entry the lists are empty and nothing happens.
void ReattachMstarViews() {
    for (CurveList* list : {&signalCurves, &mstarCurves, &lncCurves, &mwappCurves}) {
        for (const std::unique_ptr<MstarCurve>& curve : *list) {
            curve->Attach();
        }
    }
}

// Needs the per-scan tables sized for nScans and filled with current results, because they are
// indexed before any plot is tested for null.
void SetMstarPlotRanges() {
    SetSignalPlotRanges();
    SetMstarPlotRange();
    SetLncPlotRanges();
    SetMwappPlotRanges();
}
