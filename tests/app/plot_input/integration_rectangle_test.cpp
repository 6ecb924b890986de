// The integration button of the distribution plot and the range drawn with
// the right mouse button: where the button stands, arming, cancelling with a
// second press or Esc, the rectangle spanning the plot's height with the live
// highlight of the selected part, and the integration on release with its
// report, clipboard row and full scale afterwards; the commands 456, 457,
// 460 and 589 of the plot.
#include <sstream>
#include <string>

#include "app/commands/integrate_range.h"
#include "app/plot_input/distribution_rectangle.h"
#include "app/window/distribution_segment.h"
#include "data/data_set.h"
#include "state/preference_settings.h"
#include "tests/app/distribution_commands_fixture.h"

namespace plot_mouse_test {
namespace {

using platform::headless::Event;

class IntegrationRectangleTest : public DistributionCommandsTest {
  protected:
    void DragRange(float s1, float s2, int y0 = 800, int y1 = 700) {
        Post(Msg::RButtonDown, DistX(s1), y0, platform::ModRButton);
        Move(DistX(s2), y1, platform::ModRButton);
        Post(Msg::RButtonUp, DistX(s2), y1);
    }
    std::vector<Event> Boxes() { return session.events(Event::Kind::Box); }
};

TEST_F(IntegrationRectangleTest, TheButtonStandsAboveTheRightEndOfThePlot) {
    ASSERT_TRUE(pIntegrateButton);
    const CScreenButton& b = *pIntegrateButton;
    EXPECT_EQ(b.iLeft, 1275);
    EXPECT_EQ(b.iRight, 1355);
    EXPECT_EQ(b.iTop, 601);
    EXPECT_EQ(b.iBottom, 628);
    EXPECT_EQ(b.szText, "integrate");
    EXPECT_EQ(b.szOnText, "select range");
    EXPECT_EQ(b.iType, CScreenButton::ToggleButton);
    // It lives with the plot.
    ClearDistributionPlot();
    EXPECT_FALSE(pIntegrateButton);
    ShowDistributionPlot();
    EXPECT_TRUE(pIntegrateButton);
}

// On a laptop's smaller window the button keeps at least the logical size it
// has at 1400 x 1000 (its label is scaled with the plots), so that "select
// range" is cut neither at the top nor at the sides; it still ends at the
// plot's right edge, just above the plot.
TEST_F(IntegrationRectangleTest, TheButtonKeepsItsSizeOnASmallWindow) {
    const int width = nClientWidth, height = nClientHeight;
    DeleteIntegrateButton();
    nClientWidth = 1024;
    nClientHeight = 700;
    CreateIntegrateButton();
    ASSERT_TRUE(pIntegrateButton);
    const CScreenButton& b = *pIntegrateButton;
    EXPECT_GE(b.iBottom - b.iTop, 628 - 601);
    EXPECT_GE(b.iRight - b.iLeft, 1355 - 1275);
    EXPECT_EQ(b.iRight, 1355);
    EXPECT_EQ(b.iBottom, 628);
    DeleteIntegrateButton();
    nClientWidth = width;
    nClientHeight = height;
    CreateIntegrateButton();
}

TEST_F(IntegrationRectangleTest, APressArmsTheRangeAndASecondOneOrEscCancels) {
    bWizardMessages = 1;
    PressButton(*pIntegrateButton);
    EXPECT_TRUE(pIntegrateButton->bOn);
    EXPECT_TRUE(bIntegrationRangeRequested);
    EXPECT_TRUE(bDistRectangleMode);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "determine the range by drawing a rectangle while the right mouse button is down");
    EXPECT_EQ(boxes[0].caption, "SELECT INTEGRATION RANGE");
    EXPECT_EQ(shown().cursor(), platform::Cursor::Cross);

    PressButton(*pIntegrateButton);
    EXPECT_FALSE(pIntegrateButton->bOn);
    EXPECT_FALSE(bIntegrationRangeRequested || bDistRectangleMode || bZoomDistOnRelease);
    EXPECT_EQ(shown().cursor(), platform::Cursor::Arrow);
    EXPECT_EQ(Boxes().size(), 1u);

    // Without wizard messages nothing is said; Esc disarms.
    bWizardMessages = 0;
    Command(456);
    EXPECT_TRUE(pIntegrateButton->bOn);
    EXPECT_TRUE(bIntegrationRangeRequested);
    EXPECT_EQ(Boxes().size(), 1u);
    Char(27);
    EXPECT_FALSE(pIntegrateButton->bOn);
    EXPECT_FALSE(bIntegrationRangeRequested || bDistRectangleMode);
}

TEST_F(IntegrationRectangleTest, TheRectangleSpansThePlotAndHighlightsTheSelection) {
    bWizardMessages = 0;
    Command(456);
    Post(Msg::RButtonDown, DistX(1.5f), 800, platform::ModRButton);
    EXPECT_EQ(RubberBand.y0, 950);
    Move(DistX(4.0f), 700, platform::ModRButton);
    EXPECT_EQ(RubberBand.y, 630);
    shown().clearDirectDrawing();
    Move(DistX(5.0f), 700, platform::ModRButton);
    // Three parts of the curve: the previous selection and the swept extent
    // plain in black, the new selection in red.
    const auto drawings = shown().directDrawing();
    ASSERT_EQ(drawings.size(), 3u);
    const auto usesPen = [&](const platform::Metafile& m, platform::Rgb color) {
        const std::string pen = "pen " + std::to_string(color) + " ";
        for (const std::string& line : window_paint_test::Describe(m)) {
            if (line.rfind(pen, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(usesPen(*drawings[0], platform::rgb(0, 0, 0)));
    EXPECT_TRUE(usesPen(*drawings[1], platform::rgb(0, 0, 0)));
    EXPECT_TRUE(usesPen(*drawings[2], platform::rgb(255, 0, 0)));
    Post(Msg::RButtonUp, DistX(5.0f), 700);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "INTEGRATE DISTRIBUTION");
    EXPECT_EQ(boxes[0].text.rfind("Integral from 1.4", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("sw transformed to 20,w conditions = "), std::string::npos);
    // The clipboard row: c and sw of the first peak.
    const auto copies = session.events(Event::Kind::ClipboardText);
    ASSERT_EQ(copies.size(), 1u);
    std::istringstream row(copies[0].text);
    float c = 0, sw = 0;
    ASSERT_TRUE(row >> c >> sw);
    EXPECT_NEAR(c, 0.4f, 0.004f);
    EXPECT_NEAR(sw, 3.0f, 0.01f);
    EXPECT_FALSE(pIntegrateButton->bOn);
    EXPECT_FALSE(bIntegrationRangeRequested || bDistRectangleMode || bZoomDistOnRelease);
    // The plot is shown at full scale after the report.
    EXPECT_FLOAT_EQ(dist().fXMin, ContiArrays[0][1]);
    EXPECT_FLOAT_EQ(dist().fXMax, ContiArrays[0][kPoints]);
}

TEST_F(IntegrationRectangleTest, OverATwoDimensionalMapTheRectangleFollowsThePointer) {
    bIntegrationRangeRequested = true;
    bModelCsFf0 = 1;
    EXPECT_EQ(DistributionRectangleY(812, iDistPlotBottom, 1000.0f), 812);
    bModelCsFf0 = 0;
    EXPECT_EQ(DistributionRectangleY(812, iDistPlotBottom, 1000.0f), 950);
    EXPECT_EQ(DistributionRectangleY(812, iDistPlotTop, 500.0f), 315);
    bIntegrationRangeRequested = false;
    EXPECT_EQ(DistributionRectangleY(812, iDistPlotBottom, 1000.0f), 812);
}

TEST_F(IntegrationRectangleTest, AZoomRectangleStaysAZoom) {
    Command(457);
    EXPECT_TRUE(bZoomDistOnRelease);
    EXPECT_TRUE(bDistRectangleMode);
    EXPECT_FALSE(bIntegrationRangeRequested);
    DragRange(2.0f, 8.0f);
    EXPECT_TRUE(Boxes().size() <= 1u);
    EXPECT_TRUE(session.events(Event::Kind::ClipboardText).empty());
    EXPECT_NEAR(dist().fXMin, 2.0f, 0.05f);
    EXPECT_NEAR(dist().fXMax, 8.0f, 0.05f);
}

TEST_F(IntegrationRectangleTest, TheCommandsRefuseWhatTheyCannotWorkOn) {
    bWizardMessages = 0;
    struct Refusal {
        const char* what;
        std::uint8_t* flag;
    };
    const Refusal refusals[] = {{"light scattering", &bDlsData},
                                {"Stokes radii", &bDistributionInStokesRadii},
                                {"transformed", &bDistributionTransformed},
                                {"van Holde-Weischet", &bModelVanHoldeWeischet}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        *r.flag = 1;
        Command(456);
        *r.flag = 0;
        EXPECT_FALSE(pIntegrateButton->bOn);
        EXPECT_FALSE(bIntegrationRangeRequested);
    }
    // 456 makes the button of a plot that has none before acting.
    DeleteIntegrateButton();
    Command(456);
    ASSERT_TRUE(pIntegrateButton);
    EXPECT_TRUE(pIntegrateButton->bOn);
    EXPECT_TRUE(bIntegrationRangeRequested);
}

TEST_F(IntegrationRectangleTest, TheRunningIntegralAndTheMassReplot) {
    Command(460);
    // The running integral of two peaks of areas 0.4 and 0.6 ends at 1.
    EXPECT_NEAR(ContiArrays[1][kPoints], 1.0f, 0.005f);
    EXPECT_NEAR(ContiArrays[1][1], 0.0f, 1e-6f);
    Command(589);
    EXPECT_TRUE(bCofMTransformed);
    EXPECT_TRUE(pContiDistPlot);
}

}  // namespace
}  // namespace plot_mouse_test
