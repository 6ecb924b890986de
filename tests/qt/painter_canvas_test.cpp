// The QPainter canvas on a plain image: device-context geometry (right and
// bottom edges excluded), mapping, fonts in device pixels, text alignment and
// background, raster inversion, clipping, bitmaps and state saving.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <set>

#include "platform/canvas.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/painter_canvas.h"

namespace {

using namespace platform;
using platform::qt::GuardedImage;
using platform::qt::ImageSurface;
using platform::qt::PainterCanvas;

// The colour reset() fills every image with; ink() takes a pixel of any other colour as drawn.
constexpr Rgb kWhite = 0xffffff;
constexpr Rgb kBlack = 0;

// Sets only the mode and the two extents; whatever else a Mapping holds keeps its default.
Mapping mapping(MapMode mode, Size window, Size viewport) {
    Mapping m;
    m.mode = mode;
    m.windowExt = window;
    m.viewportExt = viewport;
    return m;
}

// The canvas paints through an ImageSurface into the shared image, and at(), ink() and count()
// read that same image directly. The tests therefore mostly judge device pixels, whatever mapping
// is in force.
class PainterCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(40, 30); }
    // Makes a new image and a new canvas, so pen, brush, font, mapping, alignment and current
    // position all start from their defaults. A test that calls it again must set up again
    // whatever it still needs.
    void reset(int width, int height) {
        image = std::make_shared<GuardedImage>();
        image->image = QImage(width, height, QImage::Format_RGB32);
        image->image.fill(Qt::white);
        canvas = std::make_unique<PainterCanvas>(std::make_shared<ImageSurface>(image));
    }
    Rgb at(int x, int y) const { return qt::rgbOf(image->image.pixel(x, y)); }
    // The bounding box of the pixels that are not white.
    QRect ink() const {
        // A default QRect is null, and uniting it with the first drawn pixel gives just that
        // pixel. A blank image therefore returns a null rectangle of width and height 0.
        QRect box;
        for (int y = 0; y < image->image.height(); ++y) {
            for (int x = 0; x < image->image.width(); ++x) {
                if (at(x, y) != kWhite) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }
    int count(Rgb color) const {
        int n = 0;
        for (int y = 0; y < image->image.height(); ++y) {
            for (int x = 0; x < image->image.width(); ++x) {
                n += at(x, y) == color;
            }
        }
        return n;
    }
    void hollow() { canvas->setBrush(Brush{.color = kWhite, .hollow = true}); }

    std::shared_ptr<GuardedImage> image;
    std::unique_ptr<PainterCanvas> canvas;
};

TEST_F(PainterCanvasTest, RectangleOutlineExcludesRightAndBottomEdges) {
    hollow();
    canvas->rectangle({2, 3, 8, 9});
    // QRect built from two points takes both corners as included, so columns 2 to 7 and rows 3 to
    // 8 are expected from the edges 2, 3, 8, 9.
    EXPECT_EQ(ink(), QRect(QPoint(2, 3), QPoint(7, 8)));
    EXPECT_EQ(at(2, 3), kBlack);
    EXPECT_EQ(at(7, 8), kBlack);
    EXPECT_EQ(at(4, 5), kWhite) << "a hollow brush leaves the inside";
}

TEST_F(PainterCanvasTest, SolidBrushFillsTheInside) {
    canvas->setBrush(Brush{.color = rgb(255, 0, 0)});
    canvas->rectangle({2, 2, 10, 10});
    EXPECT_EQ(at(5, 5), rgb(255, 0, 0));
    // The brush fills the inside only; the default black pen still draws the outline over the
    // corner.
    EXPECT_EQ(at(2, 2), kBlack);
}

TEST_F(PainterCanvasTest, FillRectCoversLeftTopUpToRightBottom) {
    canvas->fillRect({5, 6, 9, 8}, rgb(0, 0, 255));
    EXPECT_EQ(ink(), QRect(QPoint(5, 6), QPoint(8, 7)));
    EXPECT_EQ(count(rgb(0, 0, 255)), 4 * 2);
}

TEST_F(PainterCanvasTest, LineToExcludesTheEndPointAndMovesTheCurrentPosition) {
    canvas->moveTo({1, 1});
    canvas->lineTo({6, 1});
    canvas->lineTo({6, 5});
    EXPECT_EQ(at(1, 1), kBlack);
    EXPECT_EQ(at(5, 1), kBlack);
    EXPECT_EQ(at(6, 1), kBlack) << "the second line starts at the first one's end";
    EXPECT_EQ(at(6, 4), kBlack);
    EXPECT_EQ(at(6, 5), kWhite);
    // The first line covers columns 1 to 5 of row 1, the second rows 1 to 4 of column 6. The
    // corner (6, 1) belongs to the second line alone, so no pixel is counted twice.
    EXPECT_EQ(count(kBlack), 5 + 4);
}

TEST_F(PainterCanvasTest, NullPenDrawsNoOutline) {
    canvas->setPen(Pen{.style = PenStyle::Null});
    hollow();
    canvas->rectangle({2, 2, 10, 10});
    canvas->moveTo({0, 0});
    canvas->lineTo({20, 20});
    EXPECT_EQ(count(kBlack), 0);
}

TEST_F(PainterCanvasTest, AnisotropicMappingStretchesEachAxisOnItsOwn) {
    reset(140, 50);
    canvas->setMapping(mapping(MapMode::Anisotropic, {1400, 1000}, {140, 50}));
    canvas->fillRect({200, 200, 400, 600}, kBlack);
    // The scales are 140/1400 = 0.1 across and 50/1000 = 0.05 down. Units 200 to 400 become pixels
    // 20 to 40 and units 200 to 600 become 10 to 30, with the last column and row left out.
    EXPECT_EQ(ink(), QRect(QPoint(20, 10), QPoint(39, 29)));
}

TEST_F(PainterCanvasTest, IsotropicMappingKeepsTheAspectCentred) {
    reset(200, 100);
    canvas->setMapping(mapping(MapMode::Isotropic, {100, 100}, {200, 100}));
    canvas->fillRect({0, 0, 100, 100}, kBlack);
    // The axes would allow 2 pixels per unit across and 1 down; the smaller scale serves both. The
    // drawing is then 100 pixels wide and the spare 100 are split, 50 on each side.
    EXPECT_EQ(ink(), QRect(QPoint(50, 0), QPoint(149, 99)));
}

TEST_F(PainterCanvasTest, FontHeightFollowsTheVerticalScaleOnly) {
    reset(400, 100);
    canvas->setFont(Font{.face = "DejaVu Serif", .height = 20});
    const Size plain = canvas->textExtent("Sedimentation");
    canvas->setMapping(mapping(MapMode::Anisotropic, {1, 1}, {2, 1}));
    const Size stretched = canvas->textExtent("Sedimentation");
    // textExtent answers in logical units. At 2 pixels per unit across, glyphs of unchanged device
    // width measure half as many units; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(stretched.cx * 2, plain.cx, 2) << "glyphs keep their device width";
    EXPECT_EQ(stretched.cy, plain.cy);
    EXPECT_NEAR(plain.cy, 20, 1) << "a positive height is the character cell";
}

// A window shrunk far below the drawing's 1400 x 1000 units still gets text
// of at least 8 pixels to the em, so the cell is taller than that.
TEST_F(PainterCanvasTest, TextKeepsAReadableSizeInASmallWindow) {
    reset(640, 420);
    canvas->setMapping(mapping(MapMode::Anisotropic, {1400, 1000}, {640, 200}));
    canvas->setFont(Font{.height = 16});
    const Size extent = canvas->textExtent("0.004");
    // The vertical scale is 200/1000, so 16 units come to 3.2 pixels. The same factor turns the
    // logical extent back into pixels for the comparison.
    EXPECT_GT(extent.cy * 200 / 1000, 8) << "16 units would be 3 pixels";
    canvas->setMapping(mapping(MapMode::Anisotropic, {1400, 1000}, {1400, 1000}));
    EXPECT_NEAR(canvas->textExtent("0.004").cy, 16, 1) << "larger text keeps its scale";
}

// The plots allot a tick number half the font height per character and place
// the axis texts by that; a digit of any face fits in it.
TEST_F(PainterCanvasTest, DigitsFitInHalfTheirCellHeight) {
    reset(400, 100);
    for (const char* face : {"Times New Roman", "DejaVu Serif", "DejaVu Sans"}) {
        canvas->setFont(Font{.face = face, .height = 16});
        const Size extent = canvas->textExtent("0000000000");
        // For a cell of 16 units, ten digits may take at most 80 units and must take more than 53.
        // The lower bound keeps a face squeezed too narrow from passing.
        EXPECT_LE(extent.cx, 10 * extent.cy / 2) << face;
        EXPECT_GT(extent.cx, 10 * extent.cy / 3) << face << " is still a normal face";
    }
}

// Filled circles of one logical size (the style-6 scan symbols) keep one
// device size wherever the scaled drawing puts them.
TEST_F(PainterCanvasTest, EqualCirclesStayEqualUnderScaling) {
    std::set<int> widths, heights;
    // At about 0.86 pixels per unit a circle 4 units wide is about 3.5 pixels, so rounding each
    // edge by itself would give 3 or 4 depending on x. The steps of 7 and the shift by x % 5 try
    // many fractions of a pixel on both axes.
    for (int x = 10; x < 440; x += 7) {
        // A fresh image for each circle lets ink() measure that circle alone.
        reset(400, 40);
        canvas->setMapping(mapping(MapMode::Anisotropic, {1400, 1000}, {1210, 870}));
        canvas->setPen(Pen{kBlack, 1});
        canvas->setBrush(Brush{kBlack});
        canvas->ellipse({x - 2, 20 - 2 + x % 5, x + 2, 20 + 2 + x % 5});
        widths.insert(ink().width());
        heights.insert(ink().height());
    }
    // A set holds each value once, so a size of 1 means that every circle had the same width.
    EXPECT_EQ(widths.size(), 1u);
    EXPECT_EQ(heights.size(), 1u);
}

TEST_F(PainterCanvasTest, TextAlignmentPlacesTheTextAroundTheReferencePoint) {
    reset(300, 80);
    canvas->setFont(Font{.face = "DejaVu Sans", .height = 20});
    canvas->setTransparentBackground(true);
    canvas->setTextAlign(AlignRight | AlignBottom);
    canvas->textOut({150, 40}, "Mass");
    const QRect rightBottom = ink();
    EXPECT_LE(rightBottom.right(), 150);
    // The ink may stop a little short of the reference point because a glyph has some blank space
    // at its side, hence a range and not an exact column.
    EXPECT_GT(rightBottom.right(), 140);
    EXPECT_LE(rightBottom.bottom(), 40);

    reset(300, 80);
    canvas->setFont(Font{.face = "DejaVu Sans", .height = 20});
    canvas->setTransparentBackground(true);
    canvas->setTextAlign(AlignCenter | AlignTop);
    canvas->textOut({150, 40}, "Mass");
    const QRect centreTop = ink();
    EXPECT_NEAR(centreTop.center().x(), 150, 3);
    EXPECT_GE(centreTop.top(), 40);
}

TEST_F(PainterCanvasTest, UpdateCurrentPositionAdvancesPastTheText) {
    reset(300, 60);
    canvas->setFont(Font{.face = "DejaVu Sans", .height = 20});
    canvas->setTransparentBackground(true);
    const Size extent = canvas->textExtent("abc");
    canvas->setTextAlign(AlignUpdateCP | AlignTop);
    canvas->moveTo({10, 5});
    // With AlignUpdateCP the text starts at the current position (10, 5), and the position then
    // moves right by the text's width.
    canvas->textOut({200, 40}, "abc");
    // A line from the current position down to the bottom shows where it is.
    canvas->lineTo({10 + extent.cx, 59});
    // lineTo leaves out its end point in row 59, so row 58 is the lowest one drawn.
    EXPECT_EQ(at(10 + extent.cx, 58), kBlack);
    EXPECT_LT(ink().right(), 200) << "the point given is ignored";
}

TEST_F(PainterCanvasTest, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    reset(200, 40);
    const Rgb red = rgb(255, 0, 0);
    canvas->setFont(Font{.height = 20});
    canvas->setBackgroundColor(red);
    // No background mode is set here: the test relies on a new canvas being opaque.
    canvas->textOut({5, 5}, "ab");
    EXPECT_GT(count(red), 50);

    reset(200, 40);
    canvas->setFont(Font{.height = 20});
    canvas->setBackgroundColor(red);
    canvas->setTransparentBackground(true);
    canvas->textOut({5, 5}, "ab");
    EXPECT_EQ(count(red), 0);
    EXPECT_GT(count(kBlack), 0);
}

TEST_F(PainterCanvasTest, EscapementRotatesTheTextUpwards) {
    reset(100, 200);
    // The escapement counts tenths of a degree, so 900 is a quarter turn anticlockwise.
    canvas->setFont(Font{.face = "DejaVu Serif", .height = 18, .escapement = 900});
    canvas->setTransparentBackground(true);
    canvas->textOut({50, 150}, "Concentration");
    const QRect box = ink();
    EXPECT_GT(box.height(), 2 * box.width());
    EXPECT_LE(box.bottom(), 150) << "the text runs up from the reference point";
}

TEST_F(PainterCanvasTest, TextClipRectangleCutsTheText) {
    reset(200, 40);
    canvas->setFont(Font{.height = 20});
    canvas->setTransparentBackground(true);
    const Rect clip{0, 0, 12, 40};
    canvas->textOut({2, 5}, "WWWWWW", &clip);
    // The clip's right edge is excluded, so column 11 is the last that may hold ink.
    EXPECT_LT(ink().right(), 12);
}

TEST_F(PainterCanvasTest, ClipKeepsDrawingInsideUntilRemoved) {
    canvas->setClip(Rect{10, 10, 20, 20});
    canvas->fillRect({0, 0, 40, 30}, kBlack);
    EXPECT_EQ(ink(), QRect(QPoint(10, 10), QPoint(19, 19)));
    canvas->setClip(std::nullopt);
    canvas->fillRect({0, 0, 1, 1}, kBlack);
    // This pixel lies outside the former clip, so it turns black only if the clip is really gone.
    EXPECT_EQ(at(0, 0), kBlack);
}

TEST_F(PainterCanvasTest, InvertTwiceRestoresThePicture) {
    canvas->fillRect({0, 0, 20, 30}, rgb(10, 200, 30));
    // A deep copy, which the drawing that follows cannot change.
    const QImage before = image->image.copy();
    canvas->setRasterOp(RasterOp::Invert);
    canvas->setBrush(Brush{.color = kBlack});
    // The figures cross one another on purpose. Inverting is its own inverse and does not depend
    // on order, so a pixel hit several times is also restored, provided the second pass touches
    // exactly the same pixels as the first.
    auto drawFigures = [&] {
        canvas->moveTo({2, 15});
        canvas->lineTo({38, 15});
        canvas->rectangle({5, 5, 30, 25});
        const Point band[] = {{1, 1}, {39, 2}, {20, 28}};
        canvas->polyline(band);
    };
    drawFigures();
    // Column 3 lies on the line but left of the rectangle, so it is inverted once: 255 - 10, 255 -
    // 200 and 255 - 30. Column 35 does the same on the white half.
    EXPECT_EQ(at(3, 15), rgb(245, 55, 225)) << "an inverted pixel is its complement";
    EXPECT_EQ(at(35, 15), rgb(0, 0, 0));
    drawFigures();
    EXPECT_EQ(image->image, before);
}

TEST_F(PainterCanvasTest, PixelsAndBitmapsRoundTrip) {
    canvas->setPixel({3, 4}, rgb(1, 2, 3));
    const Bitmap grabbed = canvas->grab({2, 3, 5, 6});
    ASSERT_EQ(grabbed.width, 3);
    ASSERT_EQ(grabbed.height, 3);
    // The grab starts at (2, 3), so the pixel set at (3, 4) is found at (1, 1) of the bitmap.
    EXPECT_EQ(grabbed.at(1, 1), rgb(1, 2, 3));
    EXPECT_EQ(grabbed.at(0, 0), kWhite);

    Bitmap two(2, 2, kWhite);
    two.at(1, 0) = rgb(0, 0, 255);
    canvas->drawBitmap(two, {20, 10, 24, 14});
    // Drawn at twice its size, each bitmap pixel fills a block of 2 x 2. The blue one at (1, 0)
    // takes columns 22 and 23 of rows 10 and 11, and its neighbours must stay pure white, without
    // blending.
    EXPECT_EQ(at(22, 10), rgb(0, 0, 255));
    EXPECT_EQ(at(23, 11), rgb(0, 0, 255));
    EXPECT_EQ(at(21, 11), kWhite);
    EXPECT_EQ(at(22, 12), kWhite);
}

TEST_F(PainterCanvasTest, RestoreBringsBackPenMappingAndCurrentPosition) {
    canvas->moveTo({1, 1});
    canvas->save();
    canvas->setPen(Pen{.color = rgb(255, 0, 0)});
    canvas->setMapping(mapping(MapMode::Anisotropic, {1, 1}, {2, 2}));
    canvas->moveTo({10, 10});
    canvas->restore();
    EXPECT_EQ(canvas->mapping().mode, MapMode::Pixels);
    // Drawn after restore() without a new moveTo, this line shows all three at once: it starts at
    // the saved (1, 1), is black and is not scaled by 2.
    canvas->lineTo({1, 5});
    EXPECT_EQ(at(1, 1), kBlack);
    EXPECT_EQ(at(1, 4), kBlack);
    EXPECT_EQ(count(rgb(255, 0, 0)), 0);
}

TEST_F(PainterCanvasTest, RecordedPictureReplaysScaledIntoTheTarget) {
    MetafileRecorder recorder(Rect{0, 0, 1400, 1000});
    recorder.fillRect({700, 500, 1400, 1000}, kBlack);
    const auto picture = recorder.close();
    canvas->play(*picture, Rect{0, 0, 28, 20});
    // The recorder's 1400 x 1000 bounds are fitted into 28 x 20, a factor of 1/50, so the corner
    // (700, 500) lands on (14, 10).
    EXPECT_EQ(ink(), QRect(QPoint(14, 10), QPoint(27, 19)));
}

}  // namespace
