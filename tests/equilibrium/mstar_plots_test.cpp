// The four plots of the M* display: frames, curve styles and colours, axis
// texts, point ranges and the held top of the M* axis.
#include <gtest/gtest.h>

#include <string>

#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_plots.h"
#include "mstar_fixture.h"

namespace {

// Checks the plots of the M* display as the user would get them: placement, curve order, texts,
// drawn point ranges and axis limits. A test loads profiles with LoadEq and calls Enter before it
// looks at the global plots. To test a change, it then alters a global setting or a computed value
// and calls the function that has to carry the change into the plot. Curves lie in groups of
// nScans, so a curve's position follows from its group and its scan.
class MstarPlots : public MstarFixture {};

struct CurveCase {
    const char* plot;
    const CWINPlot* (*get)();
    int group;  // 1-based group of nScans curves
    int style;
    platform::Rgb color;
};

// Returned without get(), unlike the three below, which unwrap an owning pointer.
const CWINPlot* SignalPlot() {
    return pMstarSignalPlot;
}
const CWINPlot* MstarPlot() {
    return pMstarPlot.get();
}
const CWINPlot* LncPlot() {
    return pLncPlot.get();
}
const CWINPlot* MwappPlot() {
    return pMwappPlot.get();
}

TEST_F(MstarPlots, FramesStylesAndColours) {
    LoadEq({EqProfile{}, EqProfile{}});
    Enter();
    struct Frame {
        const CWINPlot* plot;
        int top, left, bottom, right;
    };
    // The numbers go in the order top, left, bottom, right. They pass through Place on a scratch
    // plot, so the comparison holds whatever Place makes of them.
    for (const Frame& f :
         {Frame{SignalPlot(), 50, 75, 450, 450}, Frame{MstarPlot(), 525, 75, 925, 450},
          Frame{LncPlot(), 50, 550, 450, 975}, Frame{MwappPlot(), 525, 550, 925, 975}}) {
        ASSERT_NE(f.plot, nullptr);
        CWINPlot placed;
        placed.Place(f.top, f.left, f.bottom, f.right);
        EXPECT_EQ(f.plot->nTop, placed.nTop);
        EXPECT_EQ(f.plot->nLeft, placed.nLeft);
        EXPECT_EQ(f.plot->nBottom, placed.nBottom);
        EXPECT_EQ(f.plot->nRight, placed.nRight);
    }
    const CurveCase cases[] = {
        {"signal: data", SignalPlot, 1, -1, platform::rgb(0, 0, 0)},
        {"signal: baseline", SignalPlot, 2, 14, platform::rgb(150, 200, 250)},
        {"signal: meniscus extrapolation", SignalPlot, 3, -1, platform::rgb(255, 0, 0)},
        {"signal: A0 marker", SignalPlot, 4, 1, platform::rgb(255, 0, 0)},
        {"M*: data", MstarPlot, 1, -1, platform::rgb(100, 0, 0)},
        {"M*: bottom extrapolation", MstarPlot, 2, -1, platform::rgb(255, 0, 0)},
        {"M*: Mwavg marker", MstarPlot, 3, 1, platform::rgb(255, 0, 0)},
        {"ln c: data", LncPlot, 1, -1, platform::rgb(175, 175, 255)},
        {"ln c: smoothed", LncPlot, 2, -1, platform::rgb(0, 200, 0)},
        {"ln c: line", LncPlot, 3, 14, platform::rgb(100, 100, 200)},
        {"Mwapp", MwappPlot, 1, -1, platform::rgb(0, 100, 0)},
    };
    for (const CurveCase& c : cases) {
        const CWINPlot& plot = *c.get();
        for (int i = 1; i <= nScans; ++i) {
            // Groups and scans count from 1, curves from 0. With two scans, group 3 of scan 2 is
            // curve (3 - 1) * 2 + 2 - 1 = 5.
            const int index = (c.group - 1) * nScans + i - 1;
            // Has to stop the test here, since the two checks below read the curve at this index.
            ASSERT_LT(index, plot.nCurves) << c.plot;
            EXPECT_EQ(plot.GetCurveStyle(index), c.style) << c.plot << " scan " << i;
            EXPECT_EQ(plot.GetCurveColor(index), c.color) << c.plot << " scan " << i;
        }
    }
    EXPECT_EQ(SignalPlot()->nCurves, 4 * nScans);
    EXPECT_EQ(SignalPlot()->ppShadedBands.size(), 2u);
    EXPECT_EQ(SignalPlot()->szXLabel, "radius (cm)");
    EXPECT_EQ(SignalPlot()->szYLabel, "signal (OD)");
    EXPECT_EQ(MstarPlot()->szYLabel, "M* (kDa)");
    EXPECT_EQ(LncPlot()->szXLabel, "r^2(cm^2)");
    EXPECT_EQ(LncPlot()->szYLabel, "ln(signal-baseline)");
}

TEST_F(MstarPlots, MwappAxisTextsFollowFormAndAbscissa) {
    LoadEq({EqProfile{}});
    Enter();
    struct TextCase {
        std::uint8_t vsSignal, fromDcDr;
        const char* x;
        const char* y;
    };
    const TextCase cases[] = {
        {1, 1, "total signal", "Mwapp(c) [=(1/k)*{(1/2)(1/(c*r))*(dc/dr)}] (kDa)"},
        {1, 0, "total signal", "Mwapp(c) [=(1/k)*dlnc/dr^2] (kDa)"},
        {0, 1, "radius (cm)", "Mwapp(r) [=(1/k)*{(1/2)(1/(c*r))*(dc/dr)}] (kDa)"},
        {0, 0, "radius (cm)", "Mwapp(r) [=(1/k)*dlnc/dr^2] (kDa)"},
    };
    for (const TextCase& c : cases) {
        // The first flag picks the x text and the c or r in Mwapp(...), the second picks the
        // formula. The texts are checked after BuildMwappPlot has run again with the new flags.
        bMwappVsSignal = c.vsSignal;
        bMwappFromDcDr = c.fromDcDr;
        BuildMwappPlot();
        EXPECT_EQ(pMwappPlot->szXLabel, c.x);
        EXPECT_EQ(pMwappPlot->szYLabel, c.y);
    }
}

// Point ranges of the smoothed ln c and Mwapp curves leave out the
// smoothing widths; ranges stay inside the scan when the window is short.
TEST_F(MstarPlots, PointRangesLeaveOutTheSmoothingWidths) {
    LoadEq({EqProfile{}});
    Enter();
    const int f = piMstarFirst[1];
    const int l = piMstarLast[1];
    const int w1 = iLncSmoothWidth;
    const int w2 = iMwSmoothWidth;
    // 0-based positions: 1-based F + w1 + 1 .. L - w1.
    EXPECT_EQ(pLncPlot->piRangeFirst[1], f + w1);
    // With F = 10, L = 100 and w1 = 5, the 1-based points 16 to 95 become the positions 15 to 94.
    EXPECT_EQ(pLncPlot->piRangeLast[1], l - w1 - 1);
    EXPECT_EQ(pLncPlot->piRangeFirst[0], f);
    // Mwapp loses both widths at each end, one for the smoothing of ln c and one for its own.
    EXPECT_EQ(pMwappPlot->piRangeFirst[0], f + w1 + w2);
    EXPECT_EQ(pMwappPlot->piRangeLast[0], l - w1 - w2 - 1);
    // Wider than the whole fitting window, so trimming it from both ends would cross the limits
    // and run out of the scan. Only the array bounds are checked then.
    iLncSmoothWidth = 400;
    ComputeMstarResults();
    EXPECT_GE(pMwappPlot->piRangeFirst[0], 0);
    EXPECT_LT(pMwappPlot->piRangeLast[0], pnMstarPoints[1]);
}

// A wild M* value does not squeeze the curve: the top is held at 1.5 times
// the largest Mwavg (plus the margin).
TEST_F(MstarPlots, MstarTopIsHeldAtOneAndAHalfTimesTheLargestMwavg) {
    LoadEq({EqProfile{}});
    Enter();
    ppMstar[1][piMstarFirst[1] + 3] = 1e6f;
    // Called alone, so that the planted value reaches the range setting without a new computation.
    // For an Mwavg of 100 the top must lie above 150 and at most at about 157.5.
    SetMstarPlotRanges();
    const float held = 1.5f * pMstarMwavg[1];
    EXPECT_GT(pMstarPlot->fYMax, held);
    EXPECT_LE(pMstarPlot->fYMax, 1.05f * held + 1e-3f);
    EXPECT_GE(pMstarPlot->fYMin, 0.0f);
}

}  // namespace
