// Drawing as recorded: the joins and breaks of a curve's line, the symbols,
// the dashed style, the per-point colours and the whole plot's Draw. The
// plots are placed and fixed so that pixel x = 104 + x and pixel y = 475 - y.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot/plot_symbols.h"
#include "plot/winplot.h"
#include "plot_test_support.h"

using platform::Point;

namespace {

// Draws small hand-made curves and compares the recorded line segments, shapes, pens and texts
// with pixel values worked out beforehand. CurveDrawing records one curve by itself: Plot places
// the window, adds the curve and fixes the ranges, then Recorded runs DrawCurve into a fresh
// metafile, which Segments reduces to line segments. PlotDraw instead goes through Draw and reads
// the metafile that the plot keeps in hMetafile. Plot has to run before Recorded, because the
// curve in slot 0 and the one-unit-per-pixel mapping both come from it.
class CurveDrawing : public ::testing::Test {
  protected:
    // DashPhase lives outside the plot, so a new fixture does not reset it; without this line a
    // dashed test could start in the phase an earlier test left behind.
    void SetUp() override { DashPhase = false; }

    // A plot over the curve with x 0..1260 and y 0..425 onto its pixels.
    void Plot(TestCurve& curve, int style) {
        // The plot area becomes 104..1364 by 50..475, which is 1260 by 425 pixels, so the ranges
        // below give one unit per pixel. SetRanges follows AddCurve so that the fixed window
        // replaces the one scaled to the curve.
        plot_.Place(50, 75, 475, 975);
        plot_.AddCurve(curve.get());
        plot_.SetRanges(0, 1260, 0, 425);
        plot_.SetCurveStyle(0, style);
        // Guards the mapping that the expected pixels rest on. A failed ASSERT returns from this
        // helper only, so the test body still carries on.
        ASSERT_EQ(plot_.PixelX(10), 114);
        ASSERT_EQ(plot_.PixelY(10), 465);
    }

    // The operations DrawCurve records for curve 0.
    std::shared_ptr<const platform::Metafile> Recorded() {
        platform::MetafileRecorder dc(PlotLogicalExtent());
        plot_.DrawCurve(dc, 0);
        return dc.close();
    }

    // The temporary metafile lives until the end of the full expression, long enough for PathOf to
    // read it.
    std::vector<Segment> Segments() { return SegmentsOf(PathOf(*Recorded())); }

    CWINPlot plot_;
};

TEST_F(CurveDrawing, StyleMinusOneJoinsPointsWithoutConnecting) {
    TestCurve curve({0, 10, 20}, {0, 10, 5});
    Plot(curve, -1);
    // Style -1 draws its line although this flag is off; the flag matters for the symbol styles.
    ASSERT_FALSE(plot_.bConnectPoints);
    const std::vector<Segment> expected = {{{104, 475}, {114, 465}}, {{114, 465}, {124, 470}}};
    EXPECT_EQ(Segments(), expected);
}

TEST_F(CurveDrawing, CirclesAreJoinedOnlyWhenConnecting) {
    TestCurve curve({0, 10, 20}, {0, 10, 5});
    Plot(curve, 6);
    plot_.nSymbolSize = 2;
    auto recorded = Recorded();
    EXPECT_TRUE(SegmentsOf(PathOf(*recorded)).empty());
    const auto circles = OpsOf<platform::op::Ellipse>(*recorded);
    ASSERT_EQ(circles.size(), 3u);
    // The middle point (10, 10) lies at pixel (114, 465), and a size of 2 reaches two pixels to
    // each side: 112..116 by 463..467.
    EXPECT_EQ(circles[1].r, (platform::Rect{112, 463, 116, 467}));

    plot_.ToggleConnectPoints();
    EXPECT_EQ(SegmentsOf(PathOf(*Recorded())).size(), 2u);

    plot_.nSymbolSize = 0;  // single pixels
    // Switches the joins off again, so that the path holds nothing but the dots. Each dot is a
    // stroke from (x, y) to (x + 1, y + 1).
    plot_.ToggleConnectPoints();
    const std::vector<Segment> dots = {
        {{104, 475}, {105, 476}}, {{114, 465}, {115, 466}}, {{124, 470}, {125, 471}}};
    EXPECT_EQ(Segments(), dots);
}

struct BreakCase {
    const char* name;
    std::vector<float> xs, ys;
    // Segments that must remain, in drawing order; a point out of range takes the segments on both
    // sides of it along.
    std::vector<Segment> expected;
};

// A value exactly on a limit still belongs to the window. In the first row 500 exceeds 425, so
// both segments touching that point vanish and only the one from (20, 20) to (30, 30) is left, at
// pixels (124, 455) to (134, 445). In the last row a single point remains, which makes no segment.
TEST_F(CurveDrawing, PointsOutsideTheRangesBreakTheLine) {
    const BreakCase cases[] = {
        {"above the maximum", {0, 10, 20, 30}, {10, 500, 20, 30}, {{{124, 455}, {134, 445}}}},
        {"exactly on the minimum is drawn",
         {0, 10, 20},
         {10, 0, 10},
         {{{104, 465}, {114, 475}}, {{114, 475}, {124, 465}}}},
        {"just below the minimum breaks",
         {0, 10, 20, 30},
         {10, -0.001f, 10, 20},
         {{{124, 465}, {134, 455}}}},
        {"exactly on the x maximum is drawn", {1250, 1260}, {10, 20}, {{{1354, 465}, {1364, 455}}}},
        {"beyond the x maximum breaks", {1250, 1260.5f}, {10, 20}, {}},
    };
    for (const BreakCase& c : cases) {
        TestCurve curve(c.xs, c.ys);
        // Empties the slot used by the previous row, so that the new curve becomes curve 0, the
        // one Plot styles and Recorded draws.
        plot_.RemoveAllCurves();
        Plot(curve, -1);
        EXPECT_EQ(Segments(), c.expected) << c.name;
    }
}

// Ordered comparisons with a NaN are false, so a range check written as "below the minimum or
// above the maximum" would let this point through. The test demands the same gap as for a value
// outside.
TEST_F(CurveDrawing, NotANumberIsSkippedLikeAPointOutside) {
    TestCurve curve({0, 10, 20, 30}, {10, std::nanf(""), 20, 30});
    Plot(curve, -1);
    const std::vector<Segment> expected = {{{124, 455}, {134, 445}}};
    EXPECT_EQ(Segments(), expected);
}

TEST_F(CurveDrawing, DashedStyleDrawsDashesHalvesAndDots) {
    // 30 pixels apart: 5-pixel dashes with 5-pixel gaps that stop short of
    // the next point; the first point of the run is a dot, and the last point
    // gets only a dot mark instead of its segment.
    TestCurve far({0, 30, 60}, {100, 100, 100});
    Plot(far, 14);
    // The points lie at x 104, 134 and 164. Dashes start every 10 pixels, at 104, 114 and 124; the
    // next start would be 134, the second point itself. Between 134 and 164 nothing is drawn but
    // the closing dot.
    const std::vector<Segment> dashes = {
        {{104, 375}, {105, 376}},  // dot at the first point
        {{104, 375}, {109, 375}}, {{114, 375}, {119, 375}},
        {{124, 375}, {129, 375}}, {{164, 375}, {165, 376}},  // dot mark at the last point
    };
    EXPECT_EQ(Segments(), dashes);
}

TEST_F(CurveDrawing, DashedStyleShortSegments) {
    // 3 pixels apart: the first half of every segment.
    TestCurve near({0, 3, 6, 9}, {100, 100, 100, 100});
    Plot(near, 14);
    // The points lie at 104, 107, 110 and 113. Half of 3 pixels in whole numbers is 1, hence 104
    // to 105 and 107 to 108. The segment from 110 ends at the last point, so only the dot at 113
    // stands for it.
    const std::vector<Segment> halves = {{{104, 375}, {105, 376}},
                                         {{104, 375}, {105, 375}},
                                         {{107, 375}, {108, 375}},
                                         {{113, 375}, {114, 376}}};
    EXPECT_EQ(Segments(), halves);
}

TEST_F(CurveDrawing, DashedStyleOnePixelApartDotsEverySecondPoint) {
    TestCurve close({0, 1, 2, 3, 4, 5}, {100, 100, 100, 100, 100, 100});
    Plot(close, 14);
    // The six points lie at 104 to 109. The first has its dot, then come 105 and 107, while 106
    // and 108 are passed over; the last point, at 109, gets no mark here, unlike with wider
    // spacing. The row holds for DashPhase starting out false.
    const std::vector<Segment> dots = {
        {{104, 375}, {105, 376}}, {{105, 375}, {106, 376}}, {{107, 375}, {108, 376}}};
    EXPECT_EQ(Segments(), dots);
}

TEST_F(CurveDrawing, PerPointColoursStayInsideTheColourTable) {
    TestCurve curve({0, 10, 20, 30}, {10, 20, 30, 40});
    Plot(curve, 9);
    plot_.nSymbolSize = 1;
    float values[] = {0.0f, 1.0f};
    plot_.SetColorValues(0, values, 1, 0);  // last < first: none
    EXPECT_FALSE(plot_.bColorValues);
    // First and last are inclusive indices, so 0 to 1 gives two values for a curve of four points.
    plot_.SetColorValues(0, values, 0, 1);
    ASSERT_EQ(plot_.nColorValues, 2);
    const auto pens = OpsOf<platform::op::SetPen>(*Recorded());
    std::vector<platform::Rgb> colors;
    for (const auto& p : pens) {
        colors.push_back(p.pen.color);
    }
    const platform::Rgb red = platform::rgb(255, 0, 0);
    // Each coloured symbol selects its own pen and then returns to the curve's red. Only two such
    // pairs appear for four points, because the points past the two values get no pen of their
    // own.
    const std::vector<platform::Rgb> expected = {red,  // curve pen
                                                 CWINPlot::ColorScale(0),
                                                 red,
                                                 CWINPlot::ColorScale(1),
                                                 red,
                                                 0};  // null pen at the end
    EXPECT_EQ(colors, expected);
    EXPECT_EQ(plot_.fColorValuesMax, 1.0f);
}

TEST_F(CurveDrawing, BarsNeedASymbolSizeAndEdges) {
    TestCurve curve({10, 20}, {30, 40});
    Plot(curve, 21);
    plot_.nSymbolSize = 1;
    EXPECT_TRUE(OpsOf<platform::op::Rectangle>(*Recorded()).empty());  // no edges
    // Element 0 is a filler: the edges count from 1, so the first bar spans 5..15 and the second
    // 15..25.
    float left[] = {0, 5, 15}, right[] = {0, 15, 25};
    // The curve has two points. Taking three edges would read index 3, past the end of these
    // arrays.
    plot_.SetCurveBarEdges(0, left, right, 3);  // wrong length: ignored
    EXPECT_TRUE(OpsOf<platform::op::Rectangle>(*Recorded()).empty());
    plot_.SetCurveBarEdges(0, left, right, 2);
    const auto bars = OpsOf<platform::op::Rectangle>(*Recorded());
    ASSERT_EQ(bars.size(), 2u);
    // The edges 5 and 15 map to 109 and 119; the value 30 puts the top at 445, and the bar stands
    // on the plot's bottom at 475.
    EXPECT_EQ(bars[0].r, (platform::Rect{109, 445, 119, 475}));
    plot_.nSymbolSize = 0;
    EXPECT_TRUE(OpsOf<platform::op::Rectangle>(*Recorded()).empty());
}

TEST_F(CurveDrawing, PointRangeAndPolygon) {
    std::vector<float> xs, ys;
    for (int i = 0; i < 30; ++i) {
        xs.push_back(10.0f * i);
        ys.push_back(100);
    }
    TestCurve curve(xs, ys);
    Plot(curve, -1);
    // Indices count from 0 and both ends are included: points 10 to 20 are 11 points, hence 10
    // segments, from x = 100 at pixel 204 to x = 200 at pixel 304.
    plot_.SetCurvePointRange(0, 10, 20);
    const auto segments = Segments();
    ASSERT_EQ(segments.size(), 10u);
    EXPECT_EQ(segments.front().a, (Point{204, 375}));
    EXPECT_EQ(segments.back().b, (Point{304, 375}));

    plot_.SetCurveStyle(0, 20);  // the polygon ignores the range's start
    const auto polygons = OpsOf<platform::op::Polygon>(*Recorded());
    ASSERT_EQ(polygons.size(), 1u);
    // Points 0 to 20 make 21 corners: the range's end still applies.
    EXPECT_EQ(polygons[0].points.size(), 21u);
}

// Only places the plot. Curves and ranges are left to each test, since adding the first curve and
// scaling to it are part of what is checked.
class PlotDraw : public ::testing::Test {
  protected:
    void SetUp() override { plot_.Place(50, 75, 475, 975); }
    CWINPlot plot_;
};

// A refused Draw must leave hMetafile as it was: null before the first picture, and the last
// picture after the curves are gone.
TEST_F(PlotDraw, WithoutCurvesNothingIsRecorded) {
    EXPECT_FALSE(plot_.Draw());
    EXPECT_EQ(plot_.hMetafile, nullptr);

    TestCurve curve({0, 1}, {0, 1});
    plot_.AddCurve(curve.get());
    ASSERT_TRUE(plot_.Draw());
    const PlotMetafile kept = plot_.hMetafile;
    plot_.RemoveAllCurves();
    EXPECT_FALSE(plot_.Draw());
    EXPECT_EQ(plot_.hMetafile, kept);
}

TEST_F(PlotDraw, AddingTheFirstCurveDrawsIt) {
    TestCurve curve({0, 1}, {0, 1});
    plot_.AddCurve(curve.get());
    EXPECT_NE(plot_.hMetafile, nullptr);
    EXPECT_EQ(plot_.hMetafile->extent(), (platform::Rect{0, 0, 1400, 1000}));
}

TEST_F(PlotDraw, APointAboveTheRangeRescalesAndDrawsAgain) {
    TestCurve curve({0, 1, 2}, {0, 1, 2});
    plot_.AddCurve(curve.get());
    // Changes the point in place without telling the plot. The window was scaled to 0..2 when the
    // curve was added, and Draw itself has to notice that 50 no longer fits.
    curve.y()[2] = 50;
    ASSERT_TRUE(plot_.Draw());
    // 50 plus a twentieth of the span 0..50 is 52.5.
    EXPECT_NEAR(plot_.fYMax, 52.5f, 1e-4);

    // With fixed ranges the point at 80 is left outside and the maximum stays 2.
    plot_.SetRanges(0, 2, 0, 2);
    curve.y()[2] = 80;
    ASSERT_TRUE(plot_.Draw());
    EXPECT_EQ(plot_.fYMax, 2);
}

// Compares whole strings, so a search for "0" is not satisfied by "10".
bool MetafileHasText(const platform::Metafile& metafile, const std::string& text) {
    const auto texts = OpsOf<platform::op::TextOut>(metafile);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const platform::op::TextOut& t) { return t.text == text; });
}

TEST_F(PlotDraw, FrameTicksNumbersAndTexts) {
    TestCurve curve({0, 10}, {0, 2});
    plot_.AddCurve(curve.get());
    plot_.SetRanges(0, 10, 0, 2);
    plot_.SetXLabel("radius [cm]");
    plot_.SetYLabel("absorbance [OD]");
    plot_.SetTitle("scans");
    ASSERT_TRUE(plot_.Draw());
    const platform::Metafile& m = *plot_.hMetafile;
    const auto rects = OpsOf<platform::op::Rectangle>(m);
    ASSERT_GE(rects.size(), 2u);
    // Rectangle 0 is the background, so the frame comes second.
    EXPECT_EQ(rects[1].r, (platform::Rect{104, 50, 1364, 475}));  // frame
    // The x axis gives 0, 5 and 10, the y axis 0, 1 and 2; numbers found on both axes are listed
    // once.
    for (const char* number : {"0", "5", "10", "1", "2"}) {
        EXPECT_TRUE(MetafileHasText(m, number)) << number;
    }
    const auto texts = OpsOf<platform::op::TextOut>(m);
    const auto title =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "scans"; });
    ASSERT_NE(title, texts.end());
    // Centred over the plot area: (104 + 1364) / 2 = 734, and 18 is 32 pixels above the top at 50.
    EXPECT_EQ(title->p, (Point{734, 18}));
    const auto xLabel = std::find_if(texts.begin(), texts.end(),
                                     [](const auto& t) { return t.text == "radius [cm]"; });
    ASSERT_NE(xLabel, texts.end());
    EXPECT_EQ(xLabel->p, (Point{734, 501}));
    // The y numbers 0, 1, 2 are 16 wide: the y text stands at 104 - 16 / 2
    // - 8, and the next background covers the numbers.
    const auto yLabel = std::find_if(texts.begin(), texts.end(),
                                     [](const auto& t) { return t.text == "absorbance [OD]"; });
    ASSERT_NE(yLabel, texts.end());
    // The middle of 50..475 is 262.5, cut to 262.
    EXPECT_EQ(yLabel->p, (Point{88, 262}));
    EXPECT_EQ(plot_.rcBackground.left, 104 - 8 - 10 - 16);
    // The left side found by one Draw, 104 - 8 - 10 - 16 = 70, is what the next one paints, so a
    // second Draw is needed to see it in the rectangle.
    ASSERT_TRUE(plot_.Draw());
    EXPECT_EQ(OpsOf<platform::op::Rectangle>(*plot_.hMetafile)[0].r,
              (platform::Rect{70, 42, 1372, 503}));
}

TEST_F(PlotDraw, NoYTicksLeavesOutTheYNumbersAndNarrowsTheBackground) {
    TestCurve curve({0, 10}, {0, 2});
    // Set before AddCurve, because adding the first curve already draws.
    plot_.bNoYTicks = 1;
    plot_.AddCurve(curve.get());
    plot_.SetRanges(0, 10, 0, 2);
    plot_.SetYLabel("y");
    ASSERT_TRUE(plot_.Draw());
    EXPECT_FALSE(MetafileHasText(*plot_.hMetafile, "0.5"));
    // The side margin is 5 pixels instead of 8: 104 - 5 and 1364 + 5.
    EXPECT_EQ(plot_.rcBackground.left, 99);
    EXPECT_EQ(plot_.rcBackground.right, 1369);
    const auto texts = OpsOf<platform::op::TextOut>(*plot_.hMetafile);
    // The y text is recorded last. With no numbers to clear, it stands 8 pixels left of the frame,
    // at 96.
    EXPECT_EQ(texts.back().p, (Point{96, 262}));
}

// The left side comes out at 70, as with visible numbers, so hiding them does not shift the
// background. No title or axis text is set, so an empty text list shows that the numbers are gone.
TEST_F(PlotDraw, HiddenNumbersKeepTheirWidth) {
    TestCurve curve({0, 10}, {0, 2});
    plot_.AddCurve(curve.get());
    plot_.SetRanges(0, 10, 0, 2);
    plot_.HideTickLabels();
    ASSERT_TRUE(plot_.Draw());
    EXPECT_TRUE(OpsOf<platform::op::TextOut>(*plot_.hMetafile).empty());
    EXPECT_EQ(plot_.rcBackground.left, 104 - 8 - 10 - 16);
}

TEST_F(PlotDraw, ColourBarOfAFlatPlotHasTwoCells) {
    TestCurve curve({0, 10}, {0, 2});
    float values[] = {0, 1};
    // Replaces the placement from SetUp with an area only 5 pixels high.
    plot_.Place(100, 75, 105, 975);
    plot_.AddCurve(curve.get());
    plot_.SetColorValues(0, values, 0, 1);
    plot_.bShowColorBar = 1;
    plot_.nColorBarGap = 30;
    ASSERT_TRUE(plot_.Draw());
    const auto brushes = OpsOf<platform::op::SetBrush>(*plot_.hMetafile);
    // Two cells step through the scale by halves, which gives the colours at 1 and 0.5. Hollow
    // brushes are left out because they fill nothing, whatever colour they carry.
    const auto top = std::count_if(brushes.begin(), brushes.end(), [](const auto& b) {
        return b.brush.color == CWINPlot::ColorScale(1.0f) && !b.brush.hollow;
    });
    const auto half = std::count_if(brushes.begin(), brushes.end(), [](const auto& b) {
        return b.brush.color == CWINPlot::ColorScale(0.5f) && !b.brush.hollow;
    });
    EXPECT_GE(top, 1);
    EXPECT_GE(half, 1);
}

}  // namespace
