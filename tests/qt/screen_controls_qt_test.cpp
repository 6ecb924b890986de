// Screen buttons and the progress line on the real window: the pixels they
// colour, the window area they give back exactly, and a picture of a row of
// buttons with a marker and a half-done line for a person to look at.
#include <QImage>

#include "plot/progress_line.h"
#include "plot/screen_button.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;

// Tests here compare whole pictures of the client area, so each starts from the same known state:
// a 900 pixel wide client covered in stripes.
class ScreenControlsQt : public QtFixture {
  protected:
    void SetUp() override {
        QtFixture::SetUp();
        showWindow();
        window().frame().resize(900, 640);
        // The new size arrives through the event loop. Painting earlier would stripe the old area,
        // and the pixel positions worked out from a width of 900 would be wrong.
        ASSERT_TRUE(processEventsUntil([&] { return window().client().width() == 900; }));
        // A striped background, so that a restored area can only match by
        // being put back pixel for pixel.
        std::unique_ptr<platform::Canvas> dc = window().clientCanvas();
        const platform::Size size = window().clientSize();
        for (int x = 0; x < size.cx; x += 3) {
            // Neighbouring stripes differ in colour, from (40, 180, 90) at x = 0 to (43, 177, 111)
            // at x = 3. Red stays at 239 or less, so no stripe counts as pure red.
            dc->fillRect({x, 0, x + 3, size.cy},
                         platform::rgb(40 + x % 200, 180 - x % 150, 90 + (x * 7) % 160));
        }
    }

    QImage shown() {
        // Pending paint events have to run first, or the picture could lack what was just drawn.
        QCoreApplication::processEvents();
        return window().client().grab().toImage();
    }

    static int countPixels(const QImage& image, QRgb color, QRect area) {
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence the <=. The
        // area must lie within the image.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += image.pixel(x, y) == color;
            }
        }
        return n;
    }
};

TEST_F(ScreenControlsQt, HalfALineColoursHalfItsPixelsAndHideRestoresTheWindow) {
    const QImage before = shown();
    CProgressLine line;
    line.Place(window(), 10, 10);
    EXPECT_EQ(shown(), before) << "nothing shows at 0";

    line.Advance(0.5f, window());
    const QImage half = shown();
    // Half the line is 50 red pixels in each of the four rows around y = 10. Counting over 200
    // columns also catches red beyond the line's end.
    for (const int y : {9, 10, 11, 12}) {
        EXPECT_EQ(countPixels(half, qRgb(255, 0, 0), QRect(0, y, 200, 1)), 50) << "row " << y;
    }
    EXPECT_EQ(half.pixel(80, 10), qRgb(200, 200, 200)) << "the track beyond the value";
    EXPECT_EQ(half.pixel(10, 13), before.pixel(10, 13)) << "four rows only";

    line.Hide(window());
    EXPECT_EQ(shown(), before);
}

TEST_F(ScreenControlsQt, AButtonsSavedBackgroundGoesBackExactly) {
    CScreenButton button;
    button.SetRect(100, 140, 140, 420);
    button.SetTexts("select range", 12, "integrate", 9);
    button.Render();
    const QImage before = shown();
    // The background has to be saved before Show, or the button itself would be put back.
    button.SaveBackground(window());
    button.Show(window());
    // Without this check a Show that draws nothing would pass the comparison below.
    EXPECT_NE(shown(), before);
    button.RestoreBackground(window());
    EXPECT_EQ(shown(), before);
}

TEST_F(ScreenControlsQt, PictureOfButtonsAMarkerAndAProgressLine) {
    // A white panel to show the buttons on, as the plots' background is.
    window().clientCanvas()->fillRect({0, 0, 900, 340}, platform::rgb(255, 255, 255));

    CScreenButton plain;
    // The order is top, left, bottom, right, on a scale of 1400 by 1000 for the whole client.
    plain.SetRect(60, 60, 100, 320);
    plain.SetTexts("remove TI and RI", 16, "TI and RI removed", 17);
    plain.Render();
    plain.Show(window());

    CScreenButton on;
    on.SetRect(60, 360, 100, 620);
    on.SetTexts("select range", 12, "integrate", 9);
    on.SetBoldText();
    on.Render();
    on.Toggle();
    on.Show(window());

    CScreenButton legend;
    legend.SetRect(60, 660, 100, 920);
    legend.SetTexts("scan 12.ra1", 11, "", 0);
    legend.bOutlined = 1;
    legend.crFace = platform::rgb(0, 150, 0);
    legend.crText = 0;
    legend.SetBoldText();
    legend.SetBaselineText();
    legend.Render();
    legend.Show(window());

    CScreenButton hidden;
    hidden.SetRect(60, 960, 100, 1220);
    hidden.bHidden = 1;
    hidden.Render();
    hidden.Show(window());

    // Unlike the buttons' rectangles, the marker's place is in client pixels: with radius 4 around
    // y = 250 the ring crosses y = 246.
    legend.DrawMarker(window(), 300, 250, 4, platform::rgb(255, 0, 0), platform::rgb(0, 150, 0));

    CProgressLine line;
    line.Place(window(), 10, 10);
    line.Advance(0.5f, window());

    const QImage picture = shown();
    EXPECT_EQ(picture.pixel(300, 246), qRgb(255, 0, 0)) << "the marker's ring";
    EXPECT_EQ(picture.pixel(300, 250), qRgb(255, 255, 255)) << "its white centre";
    // The hidden button's corner scales to 960 * 900 / 1400 = 617 and 60 * 640 / 1000 = 38. Four
    // pixels further in, 20 x 10 pixels must all still be the panel's white.
    const QRect hiddenArea(int(960 * 900 / 1400.0) + 4, int(60 * 640 / 1000.0) + 4, 20, 10);
    EXPECT_EQ(countPixels(picture, qRgb(255, 255, 255), hiddenArea), 200) << "nothing hidden";
    EXPECT_TRUE(saveScreenshot(picture, "screen_buttons_and_progress_line.png"));
}

}  // namespace
