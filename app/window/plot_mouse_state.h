// The state the mouse and keyboard handlers of the plots share: which marker
// line is picked and where its cursor line stands, the decision that waits
// after a release, the offer to shift a variation range with the meniscus or
// bottom, the right-button rectangle, the scan-point read-out and the
// coordinate conversions between window pixels and plot values. Window
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plot/distribution_plot.h"

class CWINPlot;

// The pickable marker lines of the data plot.
enum MarkerLineKind : int {
    LineMeniscus,
    LineReferenceMeniscus,
    LineBottom,
    LineLeftFitLimit,
    LineRightFitLimit,
    LineMeniscusRangeLow,
    LineMeniscusRangeHigh,
    LineBottomRangeLow,
    LineBottomRangeHigh,
    kMarkerLineKinds
};

struct LinePick {
    bool bPicked = false;
    int xWindow = 0;  // the line's window x at the last press or hover test
};
extern std::array<LinePick, kMarkerLineKinds> LinePicks;

// A line is hit when the pointer is less than this many pixels from it.
inline constexpr int nLineHitTolerance = 2;
// Pixels by which a scan point may lie off the pointer (x and y).
inline constexpr int nPointHitTolerance = 3;

extern bool bLineDragActive;       // the left button holds a picked line
extern bool bLineDecisionPending;  // a released line waits for confirm or cancel
extern int xPendingLine;           // window x of the cursor line (0: none)
extern bool bLineDecidedByKey;     // a key typed during the slide decided the line
extern bool bHoverCleared;         // the plain markers were redrawn after a hover

// The range bounds moved with the meniscus (or bottom) just committed, and
// which of the two offers stands.
extern float fShiftedRangeLow;
extern float fShiftedRangeHigh;
extern bool bMeniscusRangeShiftOffered;
extern bool bBottomRangeShiftOffered;
extern bool bOfferRangeShift;  // only while the offer's buttons are made

// The point the last scan-point test found (0: none), and the read-out lines
// written at window (10, 50) and (10, 70).
extern int iPickedPoint;
extern std::string szReadoutLine1;
extern std::string szReadoutLine2;

// The right-button rectangle in window pixels.
struct RubberBandRecord {
    int x0 = 0, y0 = 0;        // anchor
    int x = 0, y = 0;          // current corner
    int xPrev = 0, yPrev = 0;  // corner of the outline last drawn
    int xMax = 0, xMin = 0;    // extent the corner reached
};
extern RubberBandRecord RubberBand;
extern bool bRubberBandActive;      // the mouse is captured for a rectangle
extern bool bRubberBandInDataPlot;  // it started in the data plot
extern bool bRubberBandInDistPlot;  // it started in the distribution plot
// A rectangle was accepted: stepping back the zoom restores x and y.
extern bool bZoomWithYRange;
// A rectangle is armed in the distribution plot, and its release zooms that
// plot to the rectangle's s range.
extern bool bDistRectangleMode;
extern bool bZoomDistOnRelease;
// The scan-name labels follow the pointer (command 210).
extern bool bMouseReadout;

// Window pixels to the plot's logical units (0 while the scale is not
// positive, as before the first paint), and to the plot's x and y values.
int LogicalXOfWindow(int x, float plotScale);
int LogicalYOfWindow(int y, float plotScaleY);
float WindowToPlotX(const CWINPlot& plot, int x, float plotScale);
float WindowToPlotY(const CWINPlot& plot, int y, float plotScaleY);

// Whether window y lies inside the data plot's band (both ends strict, the
// quotient y / height taken in single precision), and below 95 % of the top
// of the distribution plot's band, for a client height in pixels.
bool InDataPlotBand(int y, int clientHeight);
bool InDistributionBand(int y, int clientHeight);

// Whether a point of scan s lies within (tx, ty) logical units of (lx, ly),
// all four bounds strict, in the data plot (signal) or the residual plot
// (residuals); sets iPickedPoint to the point found or 0. The search ends
// where the scan's points lie more than nPointHitTolerance right of lx.
bool HitScanPoint(int s, int lx, int ly, int tx, int ty);
bool HitScanPointInResiduals(int s, int lx, int ly, int tx, int ty);
// The display position (1..nScans) of the scan with a point under window
// (x, y), searched in the data plot and then the residual plot; 0 when none.
// iPickedPoint holds the point.
int FindScanPointAt(int x, int y, float plotScale, float plotScaleY);

// Back to the start state (no pick, no decision, no rectangle, read-out on);
// for a new window.
void ResetPlotMouseState();
