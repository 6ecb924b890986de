// Overlay metafiles recorded in a plot's mapping (pixel x = 104 + x, pixel
// y = 475 - y), and the ad-hoc plot that owns its curves.
#include <gtest/gtest.h>

#include "numerics/arrays.h"
#include "plot/adhoc_plot.h"
#include "plot/plot_symbols.h"
#include "plot/winplot.h"
#include "plot_test_support.h"

using platform::Point;

namespace {

// Builds overlay pictures of curves that the plot itself does not hold and checks the recorded
// paths, circles and pens. The fixture gives the plot a base curve and fixed ranges, because the
// overlays are drawn through the plot's own mapping. The ad-hoc tests instead follow arrays made
// by Filled into a CAdHocPlot, which takes them over when AddCurve returns a slot and leaves them
// with the caller when it returns -1.
class Overlay : public ::testing::Test {
  protected:
    void SetUp() override {
        DashPhase = false;
        plot_.Place(50, 75, 475, 975);
        // A plot without curves has a zero mapping, so a base curve must be present for the ranges
        // to map onto pixels.
        plot_.AddCurve(base_.get());
        plot_.SetRanges(0, 1260, 0, 425);
    }
    // Declared before plot_ and hence destroyed after it, so the curve outlives the plot that
    // refers to it.
    TestCurve base_{{0, 1260}, {0, 425}};
    CWINPlot plot_;
};

TEST_F(Overlay, NoneWhenLastIsBeforeFirst) {
    TestCurve curve({0, 10}, {0, 10});
    EXPECT_EQ(plot_.MakeCurveRangeMetafile(*curve, 2, 1, 0, -1, 0), nullptr);
    const platform::Rgb table[] = {0};
    EXPECT_EQ(plot_.MakeColoredCurveMetafile(*curve, 2, 1, table, -1, 0), nullptr);
    // The range 1..2 is valid here; the empty colour table alone gives the null.
    EXPECT_EQ(plot_.MakeColoredCurveMetafile(*curve, 1, 2, {}, -1, 0), nullptr);
}

TEST_F(Overlay, LineBreaksAtPointsOutsideAndJoinsFromTheMinimum) {
    // Only -0.5 lies outside; the 0 sits on the minimum and still ends a segment. Both joins to
    // the third point drop out, leaving points 1 to 2 and 4 to 5.
    TestCurve curve({0, 10, 20, 30, 40}, {10, 0, -0.5f, 10, 20});
    const PlotMetafile m = plot_.MakeCurveMetafile(*curve, platform::rgb(0, 0, 255), -1, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->extent(), (platform::Rect{0, 0, 1400, 1000}));
    const std::vector<Segment> expected = {{{104, 465}, {114, 475}}, {{134, 465}, {144, 455}}};
    EXPECT_EQ(SegmentsOf(PathOf(*m)), expected);
    EXPECT_EQ(plot_.nSymbolSize, 10);  // the plot keeps its own size
}

TEST_F(Overlay, CurveEntirelyOutsideRecordsOnlyTheFirstMove) {
    TestCurve curve({0, 10}, {500, 600});
    const PlotMetafile m = plot_.MakeCurveMetafile(*curve, 0, -1, 0);
    // A step with false is a move. It goes to 475 - 500 = -25 without regard to the plot area, and
    // the second point adds neither a move nor a line.
    const std::vector<PathStep> expected = {{false, {104, -25}}};
    EXPECT_EQ(PathOf(*m), expected);
}

TEST_F(Overlay, CirclesUnconnectedUnlessConnecting) {
    TestCurve curve({0, 10}, {10, 20});
    EXPECT_TRUE(SegmentsOf(PathOf(*plot_.MakeCurveMetafile(*curve, 0, 2, 1))).empty());
    EXPECT_EQ(OpsOf<platform::op::Ellipse>(*plot_.MakeCurveMetafile(*curve, 0, 2, 1)).size(), 2u);
    plot_.ToggleConnectPoints();
    EXPECT_EQ(SegmentsOf(PathOf(*plot_.MakeCurveMetafile(*curve, 0, 2, 1))).size(), 1u);
}

TEST_F(Overlay, BackwardJoinsCanBeSuppressed) {
    TestCurve curve({0, 20, 10}, {10, 10, 10});
    EXPECT_EQ(SegmentsOf(PathOf(*plot_.MakeCurveMetafile(*curve, 0, -1, 0))).size(), 2u);
    // The join from x = 20 back to x = 10 is dropped, while the one from 0 to 20 stays.
    plot_.bNoBackwardJoin = 1;
    EXPECT_EQ(SegmentsOf(PathOf(*plot_.MakeCurveMetafile(*curve, 0, -1, 0))).size(), 1u);
}

TEST_F(Overlay, RangeStartingNearTheEndStartsAtTheFirstPoint) {
    TestCurve curve({0, 10, 20, 30}, {10, 10, 10, 10});
    // Points count from 1 here. Starting at 3 of 4 falls back to point 1, so three segments come
    // out instead of one; starting at 2 of 4 is taken as given and joins points 2 and 3, at pixels
    // 114 and 124.
    const auto segments = SegmentsOf(PathOf(*plot_.MakeCurveRangeMetafile(*curve, 3, 4, 0, -1, 0)));
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments.front().a, (Point{104, 465}));
    const auto middle = SegmentsOf(PathOf(*plot_.MakeCurveRangeMetafile(*curve, 2, 3, 0, -1, 0)));
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_EQ(middle.front(), (Segment{{114, 465}, {124, 465}}));
}

TEST_F(Overlay, PerPointColoursClampToTheTable) {
    TestCurve curve({0, 10, 20, 30}, {10, 10, 10, 10});
    const platform::Rgb table[] = {platform::rgb(1, 0, 0), platform::rgb(2, 0, 0)};
    const PlotMetafile m = plot_.MakeColoredCurveMetafile(*curve, 1, 4, table, -1, 0);
    ASSERT_NE(m, nullptr);
    std::vector<platform::Rgb> colors;
    for (const auto& p : OpsOf<platform::op::SetPen>(*m)) {
        colors.push_back(p.pen.color);
    }
    // The first pen is the starting one, the other four belong to the points. Points 1 and 2 take
    // entries 0 and 1; points 3 and 4 would need entries 2 and 3 and get the last one instead of
    // reading past the table.
    const std::vector<platform::Rgb> expected = {table[0], table[0], table[1], table[1], table[1]};
    EXPECT_EQ(colors, expected);
}

TEST_F(Overlay, ArraysAreViewedAndTinyValuesZeroed) {
    // Element 0 is unused, as the arrays count from 1; a count of 3 therefore needs four elements.
    float x[] = {0, 0, 10, 20};
    float y[] = {0, 1e-31f, 10, 20};
    const PlotMetafile m = plot_.MakeArraysMetafile(x, y, 3, 0, -1, 0);
    ASSERT_NE(m, nullptr);
    // The zero is written into the caller's own array, so a caller must not expect such tiny
    // values to survive.
    EXPECT_EQ(y[1], 0.0f);
    EXPECT_EQ(SegmentsOf(PathOf(*m)).size(), 2u);
    const double dx[] = {0, 0, 10}, dy[] = {0, 5, 15};
    const auto segments = SegmentsOf(PathOf(*plot_.MakeDoubleArraysMetafile(dx, dy, 2, 0, -1, 0)));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0], (Segment{{104, 470}, {114, 460}}));
}

// Returns an array with valid indices 1..n holding value + 1 to value + n, so Filled(2, 7) ends in
// 9. The caller owns it until a plot accepts it, and must otherwise release it with free_vector
// and the same bounds.
float* Filled(int n, float value) {
    float* v = vector(1, n);
    for (int i = 1; i <= n; ++i) {
        v[i] = value + i;
    }
    return v;
}

TEST(AdHocPlot, CurvesGoToSuccessiveSlotsAndTinyValuesReadBackAsZero) {
    CAdHocPlot adhoc;
    float* x = Filled(3, 0);
    float* y = Filled(3, 0);
    y[2] = 1e-35f;
    EXPECT_EQ(adhoc.AddCurve(3, x, y), 0);
    EXPECT_EQ(adhoc.AddCurve(3, Filled(3, 1), Filled(3, 2)), 1);
    EXPECT_EQ(adhoc.pPlot->nCurves, 2);
    // At counts from 0, so At(1) is the tiny y[2].
    EXPECT_EQ(adhoc.pPlot->ppCurves[0]->Y()->At(1), 0.0f);
}

TEST(AdHocPlot, TheHundredAndFirstCurveIsRefusedAndItsArraysStayTheCallers) {
    CAdHocPlot adhoc;
    // Fills every slot. The accepted arrays now belong to the plot and are not freed here.
    for (int k = 0; k < CAdHocPlot::nCapacity; ++k) {
        ASSERT_EQ(adhoc.AddCurve(2, Filled(2, k), Filled(2, 0)), k);
    }
    float* x = Filled(2, 7);
    float* y = Filled(2, 8);
    EXPECT_EQ(adhoc.AddCurve(2, x, y), -1);
    EXPECT_EQ(adhoc.pPlot->nCurves, 100);
    // Reads the array after the refusal: 7 + 2 = 9 shows that it was left intact, which is why the
    // test frees both itself.
    EXPECT_EQ(x[2], 9.0f);
    free_vector(x, 1, 2);
    free_vector(y, 1, 2);
    EXPECT_EQ(adhoc.AddCurve(0, nullptr, nullptr), -1);
}

}  // namespace
