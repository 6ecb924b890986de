// Recorded drawing: replay scaled into a rectangle, and recording through a
// logical mapping.
#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace platform {
namespace {

// Collects copies of the operations of one type in recording order, so index 0 in the tests is the
// first of its kind. get_if gives null for any other type held by the variant, and those
// operations are skipped.
template <class T>
std::vector<T> opsOf(const Metafile& m) {
    std::vector<T> found;
    for (const DrawOp& op : m.ops()) {
        if (const T* t = std::get_if<T>(&op)) {
            found.push_back(*t);
        }
    }
    return found;
}

// The picture's extent of 1400 x 1000 is the base of the scale factors in the tests that replay
// it: a destination 700 wide gives 0.5 across. Its coordinates are chosen so that halving them
// leaves whole numbers.
std::shared_ptr<const Metafile> plotPicture() {
    MetafileRecorder plot({0, 0, 1400, 1000});
    plot.setPen({.color = 0xff, .width = 4});
    plot.setFont({.height = 30});
    plot.moveTo({0, 0});
    plot.lineTo({1400, 1000});
    plot.textOut({700, 500}, "s (S)");
    const Point corners[] = {{100, 100}, {1300, 900}};
    plot.polyline(corners);
    plot.rectangle({200, 100, 400, 300});
    // A second pen of width 0 is recorded after the drawing so that the replay has a width which
    // scaling must leave at 0.
    plot.setPen({.width = 0});
    return plot.close();
}

TEST(MetafileReplay, ScalesEveryCoordinateIntoTheDestination) {
    const auto picture = plotPicture();
    MetafileRecorder target({0, 0, 1000, 1000});
    target.play(*picture, {100, 200, 800, 700});  // 700 x 500: factors 0.5 and 0.5
    const auto shown = target.close();

    ASSERT_EQ(opsOf<op::MoveTo>(*shown).size(), 1u);
    EXPECT_EQ(opsOf<op::MoveTo>(*shown)[0].p, (Point{100, 200}));
    EXPECT_EQ(opsOf<op::LineTo>(*shown)[0].p, (Point{800, 700}));
    // Scaled first and then moved to the destination's corner: 700 * 0.5 + 100 = 450 across and
    // 500 * 0.5 + 200 = 450 down.
    EXPECT_EQ(opsOf<op::TextOut>(*shown)[0].p, (Point{450, 450}));
    EXPECT_EQ(opsOf<op::TextOut>(*shown)[0].text, "s (S)");
    EXPECT_EQ(opsOf<op::Polyline>(*shown)[0].points, (std::vector<Point>{{150, 250}, {750, 650}}));
    // Both corners go through the same transform: left 200 becomes 200, top 100 becomes 250, right
    // 400 becomes 300 and bottom 300 becomes 350.
    EXPECT_EQ(opsOf<op::Rectangle>(*shown)[0].r, (Rect{200, 250, 300, 350}));
    EXPECT_EQ(opsOf<op::SetFont>(*shown)[0].font.height, 15);
    const auto pens = opsOf<op::SetPen>(*shown);
    ASSERT_EQ(pens.size(), 2u);
    // Sizes are scaled but not shifted by the destination's corner: width 4 becomes 2, as font
    // height 30 becomes 15 above.
    EXPECT_EQ(pens[0].pen.width, 2);
    EXPECT_EQ(pens[0].pen.color, 0xffu);
    EXPECT_EQ(pens[1].pen.width, 0);  // one pixel stays one pixel

    // The replay leaves the target's state as it found it.
    EXPECT_TRUE(std::holds_alternative<op::Save>(shown->ops().front()));
    EXPECT_TRUE(std::holds_alternative<op::Restore>(shown->ops().back()));
}

TEST(MetafileReplay, UnequalFactorsScaleFontsByTheVerticalOne) {
    const auto picture = plotPicture();
    MetafileRecorder target({0, 0, 1400, 1000});
    target.play(*picture, {0, 0, 700, 2000});  // x 0.5, y 2
    const auto shown = target.close();
    EXPECT_EQ(opsOf<op::LineTo>(*shown)[0].p, (Point{700, 2000}));
    // Height 30 times the vertical factor 2 is 60; the horizontal factor would have given 15.
    EXPECT_EQ(opsOf<op::SetFont>(*shown)[0].font.height, 60);
    // The mean is the arithmetic one: (0.5 + 2) / 2 = 1.25, and 4 * 1.25 = 5. A geometric mean
    // would be 1 and leave the width at 4.
    EXPECT_EQ(opsOf<op::SetPen>(*shown)[0].pen.width, 5);  // mean of the factors
}

// The operations that carry rectangles, point lists, clips and bitmaps, at
// half scale; once replayed into a pixel canvas and once replayed into a
// canvas whose mapping doubles them back.
TEST(MetafileReplay, CarriesShapesClipsAndBitmapsThroughBothTransforms) {
    MetafileRecorder plot({0, 0, 1400, 1000});
    plot.setClip(Rect{100, 100, 1300, 900});
    const Point triangle[] = {{0, 0}, {1400, 0}, {700, 1000}};
    plot.polygon(triangle);
    plot.fillRect({200, 200, 400, 400}, 0x00ff00);
    plot.ellipse({600, 600, 800, 1000});
    plot.setPixel({1000, 500}, 0xff0000);
    const Rect textClip{0, 800, 1400, 1000};
    plot.textOut({700, 900}, "r (cm)", &textClip);
    Bitmap bitmap(2, 1, 0x123456);
    // The two pixels differ, so a replay that lost or swapped them would fail the comparison
    // below.
    bitmap.at(1, 0) = 0x654321;
    plot.drawBitmap(bitmap, {1200, 0, 1400, 200});
    const auto picture = plot.close();

    // This target has no mapping set, so what it records is the picture at half scale.
    MetafileRecorder pixels({0, 0, 700, 500});
    pixels.play(*picture, {0, 0, 700, 500});
    MetafileRecorder mapped({0, 0, 1400, 1000});
    // The mapping takes 700 x 500 logical units to 1400 x 1000 pixels, a factor of 2. Together
    // with the replay's 0.5 the original coordinates come back: the clip's right edge goes from
    // 1300 to 650 and to 1300 again.
    mapped.setMapping({MapMode::Anisotropic, {0, 0}, {700, 500}, {0, 0}, {1400, 1000}});
    mapped.play(*picture, {0, 0, 700, 500});

    // One set of expected values serves both canvases. They are written at half scale, and scale
    // multiplies them by 1 for the plain canvas and by 2 for the mapped one.
    const struct {
        const char* canvas;
        std::shared_ptr<const Metafile> shown;
        int scale;
    } cases[] = {{"pixels", pixels.close(), 1}, {"mapped", mapped.close(), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvas);
        const auto at = [&](Point p) { return Point{p.x * c.scale, p.y * c.scale}; };
        // A Rect holds four edges, not a corner and a size, so each of them is multiplied.
        const auto in = [&](Rect r) {
            return Rect{r.left * c.scale, r.top * c.scale, r.right * c.scale, r.bottom * c.scale};
        };
        ASSERT_EQ(opsOf<op::SetClip>(*c.shown).size(), 1u);
        EXPECT_EQ(opsOf<op::SetClip>(*c.shown)[0].rect, in({50, 50, 650, 450}));
        EXPECT_EQ(opsOf<op::Polygon>(*c.shown)[0].points,
                  (std::vector<Point>{at({0, 0}), at({700, 0}), at({350, 500})}));
        EXPECT_EQ(opsOf<op::FillRect>(*c.shown)[0].r, in({100, 100, 200, 200}));
        EXPECT_EQ(opsOf<op::FillRect>(*c.shown)[0].color, 0x00ff00u);
        EXPECT_EQ(opsOf<op::Ellipse>(*c.shown)[0].r, in({300, 300, 400, 500}));
        EXPECT_EQ(opsOf<op::SetPixel>(*c.shown)[0].p, at({500, 250}));
        EXPECT_EQ(opsOf<op::SetPixel>(*c.shown)[0].color, 0xff0000u);
        const auto texts = opsOf<op::TextOut>(*c.shown);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].p, at({350, 450}));
        EXPECT_EQ(texts[0].text, "r (cm)");
        EXPECT_EQ(texts[0].clip, in({0, 400, 700, 500}));
        const auto bitmaps = opsOf<op::DrawBitmap>(*c.shown);
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_EQ(bitmaps[0].dest, in({600, 0, 700, 100}));
        // The destination rectangle is what gets scaled; the bitmap keeps its own two pixels in
        // both replays.
        EXPECT_EQ(bitmaps[0].bitmap.pixels, (std::vector<Rgb>{0x123456, 0x654321}));
    }
    // The picture replayed is left as it was recorded.
    EXPECT_EQ(opsOf<op::Polygon>(*picture)[0].points, (std::vector<Point>(triangle, triangle + 3)));
    EXPECT_EQ(opsOf<op::TextOut>(*picture)[0].text, "r (cm)");
}

TEST(MetafileReplay, EmptyExtentDrawsNothing) {
    // A picture of width 0 has no horizontal factor, since the destination's width would be
    // divided by 0. The replay then records nothing at all, not even the Save and Restore that
    // otherwise surround it.
    const Metafile empty({op::LineTo{{5, 5}}}, {0, 0, 0, 100});
    MetafileRecorder target({0, 0, 100, 100});
    target.play(empty, {0, 0, 100, 100});
    EXPECT_TRUE(target.close()->ops().empty());
}

TEST(MetafileRecorder, RecordsThroughTheMappingAndRestoresIt) {
    MetafileRecorder window({0, 0, 700, 500});
    // The mapping is part of the saved state, so the restore below brings back plain pixels.
    // Without this pair the second line would be halved to (5, 5).
    window.save();
    window.setMapping({MapMode::Anisotropic, {0, 0}, {1400, 1000}, {0, 0}, {700, 500}});
    // The recording holds device coordinates, not the logical ones passed in: 1400 * 700 / 1400 =
    // 700 and 1000 * 500 / 1000 = 500.
    window.lineTo({1400, 1000});
    window.restore();
    window.lineTo({10, 10});
    const auto drawn = window.close();
    const auto lines = opsOf<op::LineTo>(*drawn);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].p, (Point{700, 500}));
    EXPECT_EQ(lines[1].p, (Point{10, 10}));
    EXPECT_EQ(window.mapping().mode, MapMode::Pixels);
    // The one save was already matched by its restore, so there is no state left to return to and
    // the call throws.
    EXPECT_THROW(window.restore(), std::logic_error);
    EXPECT_TRUE(window.close()->ops().empty());  // close starts a new recording
}

TEST(MetafileRecorder, TextExtentEstimatesFromTheFontHeight) {
    MetafileRecorder page({0, 0, 1400, 1000});
    page.setFont({.height = 20});
    // Each character is taken as half the font height wide: four characters at height 20 give 4 *
    // 10 = 40, and the height is the font's own.
    EXPECT_EQ(page.textExtent("abcd"), (Size{40, 20}));
    EXPECT_EQ(page.deviceSize(), (Size{1400, 1000}));
}

TEST(Mapping, IsotropicKeepsTheAspectAndCentres) {
    struct Case {
        Mapping mapping;
        Point logical;
        Point device;
    };
    // Each row gives a mapping, a logical point and the device point expected. In the third row a
    // negative vertical extent with its origin at 1000 turns the axis upwards, so logical 0 lies
    // at device 1000. In the last row the far corner shows the centring: 1000 * 0.5 + 250 = 750.
    const Case cases[] = {
        {{MapMode::Pixels, {0, 0}, {1, 1}, {0, 0}, {1, 1}}, {7, 9}, {7, 9}},
        {{MapMode::Anisotropic, {0, 0}, {1400, 1000}, {0, 0}, {700, 1000}},
         {1400, 500},
         {700, 500}},
        {{MapMode::Anisotropic, {0, 0}, {1400, 1000}, {0, 1000}, {1400, -1000}}, {0, 0}, {0, 1000}},
        // 1400 x 1000 into 700 x 1000: scale 0.5, 250 pixels free above and below.
        {{MapMode::Isotropic, {0, 0}, {1400, 1000}, {0, 0}, {700, 1000}}, {0, 0}, {0, 250}},
        {{MapMode::Isotropic, {0, 0}, {1400, 1000}, {0, 0}, {700, 1000}}, {1400, 1000}, {700, 750}},
    };
    for (const Case& c : cases) {
        const Point got = deviceTransform(c.mapping).apply(c.logical);
        EXPECT_EQ(got, c.device) << c.logical.x << "," << c.logical.y;
    }
}

}  // namespace
}  // namespace platform
