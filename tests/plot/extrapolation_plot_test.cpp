/*
 * Checks the plot that extends s values measured at a few times to infinite time, using 1/sqrt(t)
 * as x so that infinite time lies at x = 0. The tests fit the lines themselves, pass intercepts
 * and slopes to the plot builder, and read back both the curves and the table of plotted values.
 * The plot and its table are global, so the fixture frees them after each test.
 */
#include "plot/extrapolation_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/straight_line.h"
#include "plot/scan_colors.h"

namespace {

struct SAppPlotTest : ::testing::Test {
    void TearDown() override { FreeGsExtrapolationArrays(); }
};

// Two time points and three fractions; each line fitted through its two
// points must pass through both and end at its intercept at x = 0.
TEST_F(SAppPlotTest, LinesRunThroughTwoTimePointsToInfiniteTime) {
    // Chosen for round x values: 1/sqrt(2500) = 0.02 and 1/sqrt(10000) = 0.01.
    const float t[] = {0, 2500.0f, 10000.0f};
    const float row1[] = {0, 3.0f, 4.0f, 5.0f};
    const float row2[] = {0, 3.5f, 4.2f, 5.0f};
    const float* s[] = {nullptr, row1, row2};
    float intercepts[4];
    float slopes[4];
    // The first fraction has s = 3.0 at 0.02 and 3.5 at 0.01, hence slope -50 and intercept 4.0.
    for (int j = 1; j <= 3; ++j) {
        const float x[] = {0, 1.0f / 50.0f, 1.0f / 100.0f};
        const float y[] = {0, s[1][j], s[2][j]};
        const StraightLine line = FitStraightLine(x, y, 2);
        intercepts[j] = line.intercept;
        slopes[j] = line.slope;
    }
    BuildSAppPlot(t, s, 2, intercepts, slopes, 3);
    ASSERT_TRUE(pExtrapolationPlot);
    // One symbol curve per time point comes first, then one line per fraction, so index 4 is the
    // last line.
    EXPECT_EQ(pExtrapolationPlot->nCurves, 2 + 3);
    EXPECT_EQ(pExtrapolationPlot->GetCurveColor(0), ScanColor(1));
    EXPECT_EQ(pExtrapolationPlot->GetCurveColor(1), ScanColor(2));
    EXPECT_EQ(pExtrapolationPlot->GetCurveStyle(0), 2);
    EXPECT_EQ(pExtrapolationPlot->GetCurveStyle(4), -1);
    EXPECT_TRUE(pExtrapolationPlot->hMetafile);

    const SAppPlotValues& v = SAppPlotTable();
    ASSERT_EQ(v.m, 2);
    EXPECT_FLOAT_EQ(v.x[1], 0.02f);
    // Row m + 1 holds the end at infinite time.
    EXPECT_FLOAT_EQ(v.x[3], 0.0f);
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(v.line(1, j), s[1][j], 1e-5f);
        EXPECT_NEAR(v.line(2, j), s[2][j], 1e-5f);
        EXPECT_FLOAT_EQ(v.line(3, j), intercepts[j]);
    }
    // The third fraction's s does not change: a flat line at its s.
    EXPECT_NEAR(slopes[3], 0.0f, 1e-4f);
    EXPECT_NEAR(intercepts[3], 5.0f, 1e-5f);
}

TEST_F(SAppPlotTest, FreeingRemovesThePlotAndNothingIsBuiltWithoutPoints) {
    const float t[] = {0, 100.0f};
    const float row[] = {0, 1.0f};
    const float* s[] = {nullptr, row};
    const float a[] = {0, 1.0f};
    const float b[] = {0, 0.0f};
    BuildSAppPlot(t, s, 1, a, b, 1);
    ASSERT_TRUE(pExtrapolationPlot);
    FreeGsExtrapolationArrays();
    EXPECT_FALSE(pExtrapolationPlot);
    EXPECT_EQ(SAppPlotTable().m, 0);
    BuildSAppPlot(t, s, 0, a, b, 1);
    EXPECT_FALSE(pExtrapolationPlot);
}

}  // namespace
