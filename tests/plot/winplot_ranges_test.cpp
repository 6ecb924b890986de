// Placement, autoscale, fixed ranges and the pixel mapping, against values
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/winplot.h"
#include "plot_test_support.h"

namespace {

// Checks how a plot turns its placement and its curves' values into a value window and a pixel
// mapping. Where curves are involved, the plot is placed first and the curve added next, which
// scales the window at once. Later calls fix, move or release that window, and the results are
// read from the public fields and through PixelX and PixelY. Edges are cut to whole pixels, not
// rounded: 75 x 1.4f falls just short of 105 and becomes 104.
TEST(PlotPlace, StretchesXByTheAspectFactorAndSetsTheBackground) {
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    EXPECT_EQ(plot.nLeft, 104);
    EXPECT_EQ(plot.nRight, 1364);
    EXPECT_EQ(plot.nTop, 50);
    EXPECT_EQ(plot.nBottom, 475);
    // The background reaches 8 pixels beyond the area on the left, right and top, and 28 below it.
    EXPECT_EQ(plot.rcBackground.left, 96);
    EXPECT_EQ(plot.rcBackground.lower, 503);
    EXPECT_EQ(plot.rcBackground.right, 1372);
    EXPECT_EQ(plot.rcBackground.upper, 42);

    plot.bNoYTicks = 1;
    plot.Place(550, 785, 950, 975);
    EXPECT_EQ(plot.nLeft, 1098);  // 785 x 1.4f = 1098.99998
    // With bNoYTicks the side margins shrink to 5 pixels: 1098 - 5 and 1364 + 5.
    EXPECT_EQ(plot.rcBackground.left, 1093);
    EXPECT_EQ(plot.rcBackground.right, 1369);
}

struct AutoScaleCase {
    const char* name;
    std::vector<float> ys;
    // Whether the y axis is switched to start at 0 before the curve is added.
    bool fromZero;
    float yMin, yMax;
};

TEST(PlotAutoScale, YRangeTable) {
    // The top margin comes first, a twentieth of the span; the bottom margin is then a twentieth
    // of the widened span. For 2..10 the top is 10 + 0.4 = 10.4 and the bottom 2 - 0.05 x 8.4 =
    // 1.58. Equal values are first widened by one each way: 4..6 gives 6.1 and 4 - 0.05 x 2.1 =
    // 3.895.
    const AutoScaleCase cases[] = {
        {"all equal to 5", {5, 5, 5}, false, 3.895f, 6.1f},
        {"2..10 from zero", {2, 6, 10}, true, 0.0f, 10.5f},
        {"2..10", {2, 6, 10}, false, 1.58f, 10.4f},
        {"-3..7 gets no bottom margin", {-3, 0, 7}, false, -3.0f, 7.5f},
        {"bottom margin stops at 0", {0.01f, 5, 10}, false, 0.0f, 10.49950f},
    };
    for (const AutoScaleCase& c : cases) {
        TestCurve curve({1, 2, 3}, c.ys);
        CWINPlot plot;
        if (c.fromZero) {
            // Toggled before AddCurve, because that call does the scaling.
            plot.ToggleYFromZero();
        }
        plot.Place(50, 75, 475, 975);
        plot.AddCurve(curve.get());
        EXPECT_NEAR(plot.fYMin, c.yMin, 1e-5) << c.name;
        EXPECT_NEAR(plot.fYMax, c.yMax, 1e-5) << c.name;
    }
}

TEST(PlotAutoScale, XRangeGetsFivePercentEachSideAndMapsOntoThePlotArea) {
    TestCurve curve({0, 5, 10}, {1, 2, 3});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    EXPECT_FLOAT_EQ(plot.fXMin, -0.5f);
    EXPECT_FLOAT_EQ(plot.fXMax, 10.5f);
    EXPECT_EQ(plot.PixelX(plot.fXMin), 104);
    // One pixel of tolerance, since float rounding can push the far edge to the neighbouring
    // pixel.
    EXPECT_NEAR(plot.PixelX(plot.fXMax), 1364, 1);
    EXPECT_EQ(plot.PixelY(plot.fYMin), 475);
    EXPECT_NEAR(plot.PixelY(plot.fYMax), 50, 1);
    // Pixel y grows downwards while values grow upwards, hence the negative scale.
    EXPECT_LT(plot.fYScale, 0);
}

TEST(PlotAutoScale, PointRangeLimitsTheContributingPoints) {
    std::vector<float> xs, ys;
    for (int i = 0; i < 50; ++i) {
        xs.push_back(static_cast<float>(i));
        // Points 10 to 20 carry 11..21 and all others 1000, so a single point from outside the
        // range would show up in the maximum.
        ys.push_back(i < 10 || i > 20 ? 1000.0f : 1.0f + i);
    }
    TestCurve curve(xs, ys);
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    plot.SetCurvePointRange(0, 10, 20);
    plot.Rescale();
    EXPECT_FLOAT_EQ(plot.fXMin, 10 - 0.5f);
    EXPECT_FLOAT_EQ(plot.fXMax, 20 + 0.5f);
    EXPECT_NEAR(plot.fYMax, 21 + 0.05 * 10, 1e-4);

    // Ends beyond the curve are clamped to its first and last index, 0 and 49.
    plot.SetCurvePointRange(0, -5, 1000);
    EXPECT_EQ(plot.piRangeFirst[0], 0);
    EXPECT_EQ(plot.piRangeLast[0], 49);
}

TEST(PlotAutoScale, NoCurvesGiveUnitRangesAndAZeroMapping) {
    TestCurve curve({0, 1}, {0, 1});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    plot.SetRanges(0, 2, 0, 2);
    // The ranges fixed before gave a non-zero mapping, so the zeros below come from removing the
    // last curve.
    plot.RemoveLastCurve();
    EXPECT_EQ(plot.fXScale, 0);
    EXPECT_EQ(plot.fYOffset, 0);
    plot.AutoScale();
    EXPECT_EQ(plot.fXMin, -1);
    EXPECT_EQ(plot.fXMax, 1);
    EXPECT_EQ(plot.fYMin, -1);
    EXPECT_EQ(plot.fYMax, 1);
    // The unit window comes without a mapping: the scale stays 0 while there is no curve.
    EXPECT_EQ(plot.fXScale, 0);
}

TEST(PlotFixedRanges, SetRangesFixesBothAndCapsAHugeYMax) {
    TestCurve curve({0, 1}, {0, 1});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    plot.SetRanges(0, 10, -2, 2e10f);
    EXPECT_TRUE(plot.bXRangeFixed);
    EXPECT_TRUE(plot.bYRangeFixed);
    // The huge maximum is replaced by 1, while the minimum of -2 is kept, as the last check shows.
    EXPECT_EQ(plot.fYMax, 1.0f);
    EXPECT_EQ(plot.PixelX(10), 1364);
    EXPECT_EQ(plot.PixelY(-2), 475);
}

TEST(PlotFixedRanges, DegenerateOrReversedWindows) {
    TestCurve curve({0, 1}, {0, 1});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    // Kept to show that none of the refused calls below touches the window or the mapping.
    const float xMin = plot.fXMin, xMax = plot.fXMax, scale = plot.fXScale;

    plot.SetRanges(3, 3, 0, 1);  // empty x span: nothing changes
    // The x limits are valid here, yet they are not taken over either: the window is accepted as a
    // whole or not at all.
    plot.SetRanges(0, 1, 2, 2);  // empty y span
    plot.SetRanges(0, std::nanf(""), 0, 1);
    plot.SetXRange(4, 4);
    plot.SetXRangeAutoY(4, 4);
    EXPECT_EQ(plot.fXMin, xMin);
    EXPECT_EQ(plot.fXMax, xMax);
    EXPECT_EQ(plot.fXScale, scale);
    EXPECT_FALSE(plot.bXRangeFixed);

    // Reversed limits are taken as the window they span.
    plot.SetRanges(5, 1, 8, 2);
    EXPECT_EQ(plot.fXMin, 1);
    EXPECT_EQ(plot.fXMax, 5);
    EXPECT_EQ(plot.fYMin, 2);
    EXPECT_EQ(plot.fYMax, 8);
    // Putting the limits in order keeps the axes from being mirrored: x still runs to the right
    // and y upwards.
    EXPECT_GT(plot.fXScale, 0);
    EXPECT_LT(plot.fYScale, 0);

    plot.SetXRange(9, 3);
    EXPECT_EQ(plot.fXMin, 3);
    EXPECT_EQ(plot.fXMax, 9);
}

TEST(PlotFixedRanges, SetXRangeKeepsY) {
    TestCurve curve({0, 1, 2}, {0, 4, 1});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    const float yScale = plot.fYScale, yOffset = plot.fYOffset;
    plot.SetXRange(0.5f, 1.5f);
    EXPECT_TRUE(plot.bXRangeFixed);
    // The y mapping must be left untouched and not merely come out close, hence the exact
    // comparisons.
    EXPECT_EQ(plot.fYScale, yScale);
    EXPECT_EQ(plot.fYOffset, yOffset);
    EXPECT_EQ(plot.PixelX(0.5f), 104);
    EXPECT_TRUE(plot.bScalesChanged);
}

TEST(PlotFixedRanges, SetXRangeAutoYFitsYToThePointsInside) {
    // The window 0.5..3.5 holds 2, 3 and 5; the 9 and the -7 lie outside it and must not count.
    TestCurve a({0, 1, 2, 3, 4}, {9, 2, 3, 5, -7});
    TestCurve b({10, 11}, {100, 200});  // no point inside: counts 0
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(a.get());
    plot.AddCurve(b.get());
    plot.SetXRangeAutoY(0.5f, 3.5f);
    EXPECT_TRUE(plot.bXRangeFixed);
    EXPECT_FALSE(plot.bYRangeFixed);
    // min(2, 0) to 5, and a twentieth of the span beyond each end, so that
    // the points stand clear of the frame.
    EXPECT_FLOAT_EQ(plot.fYMin, -0.25f);
    EXPECT_FLOAT_EQ(plot.fYMax, 5.25f);
    // Without the second curve its 0 no longer pulls the minimum down. The widened 4..6 gets a
    // twentieth of 2 at each end, giving 3.9 and 6.1; both ends use the same span, unlike in the
    // autoscale table.
    plot.RemoveLastCurve();
    plot.SetXRangeAutoY(2.5f, 3.5f);  // one point: 5..5 widened by one
    EXPECT_FLOAT_EQ(plot.fYMin, 3.9f);
    EXPECT_FLOAT_EQ(plot.fYMax, 6.1f);
}

TEST(PlotFixedRanges, FullScaleReleasesFixedRanges) {
    TestCurve curve({0, 10}, {0, 10});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    plot.SetRanges(2, 3, 2, 3);
    plot.FullScale();
    EXPECT_FALSE(plot.bXRangeFixed);
    // Back to the curve's 0..10 with a twentieth of the span added below.
    EXPECT_FLOAT_EQ(plot.fXMin, -0.5f);
}

TEST(PlotFixedRanges, ReplacingAPlotWithFixedRangesMovesItsMapping) {
    TestCurve curve({0, 10}, {0, 10});
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    plot.AddCurve(curve.get());
    plot.SetRanges(0, 10, 0, 10);
    // Only the placement changes; the fixed window 0..10 now has to run from pixel 950 up to 550.
    plot.Place(550, 75, 950, 975);
    EXPECT_EQ(plot.PixelY(0), 950);
    EXPECT_EQ(plot.PixelY(10), 550);
}

TEST(PlotColorScaleRange, OrderedEndsAndValueAtHeight) {
    CWINPlot plot;
    plot.Place(50, 75, 475, 975);
    // Before a scale range is set, the answer is 0.
    EXPECT_EQ(plot.ColorScaleValueAt(100), 0);
    plot.SetColorScaleRange(2, 1);
    EXPECT_EQ(plot.fColorScaleMin, 1);
    EXPECT_EQ(plot.fColorScaleMax, 2);
    // The scale runs up the plot area: its bottom gives the minimum, its top the maximum.
    EXPECT_FLOAT_EQ(plot.ColorScaleValueAt(475), 1);
    EXPECT_FLOAT_EQ(plot.ColorScaleValueAt(50), 2);
    // Equal ends leave no span to interpolate over and clear the range set before.
    plot.SetColorScaleRange(3, 3);
    EXPECT_FALSE(plot.bColorScaleRange);
    EXPECT_EQ(plot.fColorScaleMax, 0);
}

}  // namespace
