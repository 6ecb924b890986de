// The right-button rectangle that zooms the data plot, the zoom stack and Full
// Range, the slide of a released line with mouse sliding on, and the hover
// highlight of the marker lines.
#include <algorithm>
#include <string>
#include <vector>

#include "numerics/key_polling.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/plot_mouse_fixture.h"

namespace plot_mouse_test {
namespace {

using platform::headless::Event;

class RubberBandTest : public PlotMouseTest {
  protected:
    // A right-button rectangle from (x0, y0) to (x1, y1), moved there first.
    void Rectangle(int x0, int y0, int x1, int y1) {
        Post(Msg::RButtonDown, x0, y0, platform::ModRButton);
        Move(x1, y1, platform::ModRButton);
        Post(Msg::RButtonUp, x1, y1);
    }
    CWINPlot& plot() { return *CurrentPlots.pDataPlot; }
};

TEST_F(RubberBandTest, ARectangleWiderThanTenPixelsZoomsTheDataPlot) {
    const float fullMin = plot().fXMin;
    Rectangle(400, 150, 410, 300);
    EXPECT_EQ(nZoomLevel, 0);
    EXPECT_FLOAT_EQ(plot().fXMin, fullMin);
    EXPECT_FALSE(shown().mouseCaptured());
    EXPECT_FALSE(window->bXorActive);

    const float x0 = ValueAt(400), x1 = ValueAt(411);
    const float yTop = WindowToPlotY(plot(), 150, 1000.0f);
    const float yBottom = WindowToPlotY(plot(), 300, 1000.0f);
    Post(Msg::RButtonDown, 411, 300, platform::ModRButton);
    EXPECT_TRUE(shown().mouseCaptured());
    EXPECT_EQ(shown().cursor(), platform::Cursor::Cross);
    shown().clearDirectDrawing();
    Move(400, 150, platform::ModRButton);
    Post(Msg::RButtonUp, 400, 150);
    // The outline was drawn inverted, and drawn again to remove it.
    const auto drawn = window_paint_test::Describe(shown().directDrawing());
    EXPECT_EQ(window_paint_test::CountRuns(
                  drawn, {"invert", "polyline 411,300 411,150 400,150 400,300 411,300"}),
              2);
    EXPECT_EQ(nZoomLevel, 1);
    EXPECT_FLOAT_EQ(fZoomXMin[1], x0);
    EXPECT_FLOAT_EQ(fZoomXMax[1], x1);
    EXPECT_FLOAT_EQ(fZoomYMin[1], yBottom);
    EXPECT_FLOAT_EQ(fZoomYMax[1], yTop);
    EXPECT_FLOAT_EQ(plot().fXMin, x0);
    EXPECT_FLOAT_EQ(plot().fXMax, x1);
    EXPECT_TRUE(bZoomWithYRange);
    EXPECT_FALSE(shown().mouseCaptured());
    EXPECT_EQ(shown().cursor(), platform::Cursor::Arrow);
    EXPECT_FALSE(window->hXorDC);

    // Full Range empties the stack.
    Command(208);
    EXPECT_EQ(nZoomLevel, 0);
    EXPECT_FLOAT_EQ(plot().fXMin, fullMin);
}

TEST_F(RubberBandTest, TenZoomsStayAtLevelNine) {
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Paint());
        Rectangle(300 + 10 * i, 100, 1200 - 10 * i, 400);
    }
    EXPECT_EQ(nZoomLevel, 9);
    EXPECT_FLOAT_EQ(plot().fXMin, fZoomXMin[9]);
    EXPECT_FLOAT_EQ(plot().fXMax, fZoomXMax[9]);
}

TEST_F(RubberBandTest, OutsideBothPlotsThereIsNoOutlineAndNoCapture) {
    shown().clearDirectDrawing();
    Post(Msg::RButtonDown, 500, 510, platform::ModRButton);
    EXPECT_TRUE(window->bXorActive);
    EXPECT_FALSE(bRubberBandActive);
    EXPECT_FALSE(shown().mouseCaptured());
    Move(700, 300, platform::ModRButton);
    Post(Msg::RButtonUp, 700, 300);
    EXPECT_FALSE(window->bXorActive);
    EXPECT_EQ(nZoomLevel, 0);
    for (const std::string& line : window_paint_test::Describe(shown().directDrawing())) {
        EXPECT_EQ(line.rfind("polyline", 0), std::string::npos) << line;
    }
}

TEST_F(RubberBandTest, AZoomKeepsAPendingLineAndDropsOnlyAMeniscusOffer) {
    const int from = X(Bottom.fValue);
    Drag(from, from - 30);
    ASSERT_TRUE(bLineDecisionPending);
    const float pending = MarkerLines.fCursorMarkerPos;
    Rectangle(600, 100, 1300, 400);
    ASSERT_EQ(nZoomLevel, 1);
    EXPECT_TRUE(bLineDecisionPending);
    EXPECT_FLOAT_EQ(MarkerLines.fCursorMarkerPos, pending);
    EXPECT_EQ(xPendingLine, ScreenXOfPlotValue(plot(), pending, 1400.0f));
    // The commit applies the value, not the pixel.
    Char(13);
    EXPECT_FLOAT_EQ(Bottom.fValue, pending);
    // A right release leaves the bottom's offer standing ...
    ASSERT_TRUE(bBottomRangeShiftOffered);
    Post(Msg::RButtonDown, 200, 510, platform::ModRButton);
    Post(Msg::RButtonUp, 200, 510);
    EXPECT_TRUE(bBottomRangeShiftOffered);
    EXPECT_TRUE(bLineDecisionPending);
    Char(27);
    // ... and drops the meniscus's.
    Command(208);
    ASSERT_TRUE(Paint());
    Drag(X(Meniscus.fValue), X(Meniscus.fValue) + 10);
    Char(13);
    ASSERT_TRUE(bMeniscusRangeShiftOffered);
    const float low = FitControl.fMeniscusMin;
    Post(Msg::RButtonDown, 200, 510, platform::ModRButton);
    Post(Msg::RButtonUp, 200, 510);
    EXPECT_FALSE(bMeniscusRangeShiftOffered);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMin, low);
}

TEST_F(RubberBandTest, MouseSlidingIsSwitchedInThreeSteps) {
    const char* expected[] = {"switching on mouse sliding", "toggling mouse bouncing",
                              "switching off mouse sliding"};
    const std::uint8_t off[] = {0, 0, 1};
    const std::uint8_t bouncing[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        session.clearTranscript();
        Command(837);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, expected[i]);
        EXPECT_EQ(boxes[0].caption, "MOUSE SLIDING");
        EXPECT_EQ(bMouseSlidingOff, off[i]);
        EXPECT_EQ(bMouseBouncing, bouncing[i]);
    }
}

class SlideTest : public RubberBandTest {
  protected:
    // Presses on the meniscus and moves it right at 3000 pixels per second
    // (30 pixels every 10 ms of the virtual clock); the release is posted
    // with whatever follows it in the queue.
    void FastDrag(const std::vector<Message>& afterRelease = {}) {
        int x = X(Meniscus.fValue);
        Press(x, 300);
        for (int i = 0; i < 6; ++i) {
            session.advanceClock(10);
            x += 30;
            Move(x, 300, platform::ModLButton);
        }
        session.advanceClock(10);
        x += 30;
        Message up;
        up.kind = Msg::LButtonUp;
        up.pt = {x, 300};
        session.post(up);
        for (const Message& m : afterRelease) {
            session.post(m);
        }
        released = x;
        session.dispatchPending(*window);
    }
    static std::vector<Message> Typed(int code) {
        Message down, ch, up;
        down.kind = Msg::KeyDown;
        down.code = code;
        ch.kind = Msg::Char;
        ch.code = code;
        up.kind = Msg::KeyUp;
        up.code = code;
        return {down, ch, up};
    }
    int released = 0;
};

TEST_F(SlideTest, OffTheLineStaysWhereItWasReleased) {
    FastDrag();
    EXPECT_EQ(xPendingLine, released);
    EXPECT_TRUE(bLineDecisionPending);
}

TEST_F(SlideTest, AFastReleaseSlidesAndSettlesAtItsBound) {
    bMouseSlidingOff = 0;
    FastDrag();
    // The meniscus slides towards the bottom range's lower bound.
    const int wall = X(FitControl.fBottomMin);
    EXPECT_LE(std::abs(xPendingLine - wall), 3) << xPendingLine << " " << wall;
    EXPECT_GT(xPendingLine, released + 100);
    EXPECT_TRUE(bLineDecisionPending);
    EXPECT_TRUE(pConfirmButton);
    EXPECT_FLOAT_EQ(MarkerLines.fCursorMarkerPos, ValueAt(xPendingLine));
    EXPECT_EQ(iLastCursorX, xPendingLine);
}

TEST_F(SlideTest, KeysDuringTheSlideDecideTheLine) {
    bMouseSlidingOff = 0;
    // Enter commits where the slide stood; the meniscus offer stays pending.
    FastDrag(Typed(13));
    EXPECT_NEAR(Meniscus.fValue, ValueAt(released), 1e-6);
    EXPECT_TRUE(bMeniscusRangeShiftOffered);
    EXPECT_TRUE(bLineDecisionPending);
    ASSERT_TRUE(pConfirmButton);
    EXPECT_EQ(pConfirmButton->szText, "move fit limits, too?");
    // A press now drops the offer instead of applying it to another line.
    Press(X(FitLeftLim), 300);
    EXPECT_FALSE(bMeniscusRangeShiftOffered);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(bLineDragActive);
    const float meniscus = Meniscus.fValue;

    // Esc cancels.
    FastDrag(Typed(27));
    EXPECT_FLOAT_EQ(Meniscus.fValue, meniscus);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(pConfirmButton);
    // Another key only ends the slide; the decision waits.
    FastDrag(Typed('a'));
    EXPECT_EQ(xPendingLine, released);
    EXPECT_TRUE(bLineDecisionPending);
    EXPECT_FLOAT_EQ(Meniscus.fValue, meniscus);
}

TEST_F(RubberBandTest, HoveringHighlightsALineOnceAndLeavingRestoresIt) {
    shown().clearDirectDrawing();
    Move(X(Meniscus.fValue) + 1, 300);
    EXPECT_EQ(shown().cursor(), platform::Cursor::SizeWE);
    const auto drawn = window_paint_test::Describe(shown().directDrawing());
    const std::string dashPen = "pen " + std::to_string(platform::rgb(180, 0, 0)) + " 0";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), dashPen), 1);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& l) { return l.rfind("line ", 0) == 0; }),
              30);
    // The bottom in its own colour.
    shown().clearDirectDrawing();
    Move(X(Bottom.fValue), 300);
    const auto bottom = window_paint_test::Describe(shown().directDrawing());
    EXPECT_EQ(std::count(bottom.begin(), bottom.end(),
                         "pen " + std::to_string(platform::rgb(180, 180, 255)) + " 0"),
              1);
    // Leaving restores the arrow and the plain lines, once.
    shown().clearDirectDrawing();
    Move(700, 300);
    EXPECT_EQ(shown().cursor(), platform::Cursor::Arrow);
    EXPECT_FALSE(shown().directDrawing().empty());
    shown().clearDirectDrawing();
    Move(705, 300);
    EXPECT_TRUE(shown().directDrawing().empty());
}

}  // namespace
}  // namespace plot_mouse_test
