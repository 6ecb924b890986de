// Where a window position lies: inside the data plot's band or the
// distribution plot's, on which scan point, and at which plot value; with the
// shared state of the plots' mouse and keyboard handlers.
#include <cmath>

#include "app/window/plot_mouse_state.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "plot/winplot.h"

std::array<LinePick, kMarkerLineKinds> LinePicks;
bool bLineDragActive = false;
bool bLineDecisionPending = false;
int xPendingLine = 0;
bool bLineDecidedByKey = false;
bool bHoverCleared = false;
float fShiftedRangeLow = 0.0f;
float fShiftedRangeHigh = 0.0f;
bool bMeniscusRangeShiftOffered = false;
bool bBottomRangeShiftOffered = false;
bool bOfferRangeShift = false;
// One-based index of the point last hit, set by the hit tests below; 0 means that the last test
// found none.
int iPickedPoint = 0;
std::string szReadoutLine1;
std::string szReadoutLine2;
RubberBandRecord RubberBand;
bool bRubberBandActive = false;
bool bRubberBandInDataPlot = false;
bool bRubberBandInDistPlot = false;
bool bZoomWithYRange = false;
bool bDistRectangleMode = false;
bool bZoomDistOnRelease = false;
bool bMouseReadout = true;

// Every variable defined above gets its starting value again here, so a new one needs its line
// here too.
void ResetPlotMouseState() {
    LinePicks = {};
    bLineDragActive = bLineDecisionPending = bLineDecidedByKey = bHoverCleared = false;
    xPendingLine = 0;
    fShiftedRangeLow = fShiftedRangeHigh = 0.0f;
    bMeniscusRangeShiftOffered = bBottomRangeShiftOffered = bOfferRangeShift = false;
    iPickedPoint = 0;
    szReadoutLine1.clear();
    szReadoutLine2.clear();
    RubberBand = {};
    bRubberBandActive = bRubberBandInDataPlot = bRubberBandInDistPlot = false;
    bZoomWithYRange = bDistRectangleMode = bZoomDistOnRelease = false;
    bMouseReadout = true;
}

// The plot's logical width is 1400 units, so with plotScale 700 the window position 350 becomes
// 350 * 1400 / 700 = 700. Fractions are cut off, and a scale of zero or less gives 0 instead of a
// division by zero.
int LogicalXOfWindow(int x, float plotScale) {
    return plotScale > 0 ? static_cast<int>(x * 1400.0 / plotScale) : 0;
}

int LogicalYOfWindow(int y, float plotScaleY) {
    return plotScaleY > 0 ? static_cast<int>(y * 1000.0 / plotScaleY) : 0;
}

// Inverts the mapping value * scale + offset that HitPointOfPlot uses: with offset 100 and scale
// 200, logical 500 gives (500 - 100) / 200 = 2. The scale must not be zero.
float WindowToPlotX(const CWINPlot& plot, int x, float plotScale) {
    return (static_cast<float>(LogicalXOfWindow(x, plotScale)) - plot.fXOffset) / plot.fXScale;
}

float WindowToPlotY(const CWINPlot& plot, int y, float plotScaleY) {
    return (static_cast<float>(LogicalYOfWindow(y, plotScaleY)) - plot.fYOffset) / plot.fYScale;
}

bool InDataPlotBand(int y, int clientHeight) {
    if (clientHeight <= 0) {
        return false;
    }
    // The band limits are thousandths of the client height: y 100 in a height of 500 is 200. Both
    // limits themselves lie outside the band.
    const float f = static_cast<float>(y) / static_cast<float>(clientHeight);
    const double perMille = 1000.0 * f;
    return CurrentPlots.iPlotTop < perMille && perMille < CurrentPlots.iDataPlotBottom;
}

bool InDistributionBand(int y, int clientHeight) {
    // The factor 0.95 lets the band begin a little above the plot: with iDistPlotTop 600 and a
    // height of 500 the limit is 285 instead of 300. There is no lower limit.
    const int limit = static_cast<int>(std::floor(clientHeight * iDistPlotTop * 0.95 * 0.001));
    return limit < y;
}

namespace {

bool HitPointOfPlot(const CWINPlot& plot, int s, const float* values, int lx, int ly, int tx,
                    int ty) {
    iPickedPoint = 0;
    if (s < 1 || s > nScans || !ppRadius[s] || !values) {
        return false;
    }
    for (int i = 1; i <= pnPoints[s]; ++i) {
        const int px = static_cast<int>(ppRadius[s][i] * plot.fXScale + plot.fXOffset);
        const int py = static_cast<int>(values[i] * plot.fYScale + plot.fYOffset);
        // The first point whose box holds the position wins, not the nearest one. The edges are
        // excluded: with px 500 and tx 3, lx may be 498 to 502.
        if (px - tx < lx && lx < px + tx && py - ty < ly && ly < py + ty) {
            iPickedPoint = i;
            return true;
        }
        // Stopping early relies on radii that ascend along the scan.
        if (px - nPointHitTolerance > lx) {
            return false;
        }
    }
    return false;
}

}  // namespace

bool HitScanPoint(int s, int lx, int ly, int tx, int ty) {
    iPickedPoint = 0;
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    // The range check must stand before ppData[s], which is indexed only when it holds.
    return plot && s >= 1 && s <= nScans && HitPointOfPlot(*plot, s, ppData[s], lx, ly, tx, ty);
}

bool HitScanPointInResiduals(int s, int lx, int ly, int tx, int ty) {
    iPickedPoint = 0;
    const CWINPlot* plot = CurrentPlots.pResidualPlot.get();
    return plot && s >= 1 && s <= nScans &&
           HitPointOfPlot(*plot, s, ppResiduals[s], lx, ly, tx, ty);
}

// Returns a position in piScanOrder, not a scan number, or 0 for no hit; iPickedPoint then holds
// the point. The data plot is searched before the residuals.
int FindScanPointAt(int x, int y, float plotScale, float plotScaleY) {
    const int lx = LogicalXOfWindow(x, plotScale);
    const int ly = LogicalYOfWindow(y, plotScaleY);
    // The pixel tolerance is converted for each axis separately, because the two scales can
    // differ.
    const int tx = LogicalXOfWindow(nPointHitTolerance, plotScale);
    const int ty = LogicalYOfWindow(nPointHitTolerance, plotScaleY);
    if (CurrentPlots.pDataPlot) {
        for (int i = 1; i <= nScans; ++i) {
            if (HitScanPoint(piScanOrder[i], lx, ly, tx, ty)) {
                return i;
            }
        }
    }
    if (CurrentPlots.pResidualPlot) {
        for (int i = 1; i <= nScans; ++i) {
            if (HitScanPointInResiduals(piScanOrder[i], lx, ly, tx, ty)) {
                return i;
            }
        }
    }
    return 0;
}
