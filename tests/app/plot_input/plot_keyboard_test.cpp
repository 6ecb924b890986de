// The keyboard and the double clicks on the plots: keyboard placements of the
// meniscus, bottom, reference meniscus and fitting limits, the arrow keys,
// Enter, Tab and Esc, and the zoom back of the right double click.
#include <cstdio>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "numerics/key_polling.h"
#include "numerics/sound_cues.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/plot_mouse_fixture.h"

namespace plot_mouse_test {
namespace {

using platform::headless::Event;

// The left button's own flag is included because that button is down during the double click.
// OR-ing kCtrl with ModShift therefore gives Ctrl and Shift together.
constexpr unsigned kCtrl = platform::ModLButton | platform::ModCtrl;
constexpr unsigned kShift = platform::ModLButton | platform::ModShift;

// Four decimals and four trailing blanks, so 6.5 becomes "6.5000    ". The blanks count, since the
// readout is compared as a whole string.
std::string Format4(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%1.4f    ", value);
    return text;
}

// Matches the complete drawing operation, position 10,50 included, so the same number written
// elsewhere does not count.
bool WroteText(const std::vector<std::string>& drawn, const std::string& text) {
    for (const std::string& line : drawn) {
        if (line == "text 10,50 " + text) {
            return true;
        }
    }
    return false;
}

class PlotKeyboardTest : public PlotMouseTest {
  protected:
    // Posts the double click message alone, without the press and release of a first click.
    void DoubleClick(int x, unsigned flags, int y = 300) { Post(Msg::LButtonDblClk, x, y, flags); }
};

TEST_F(PlotKeyboardTest, ArrowsMoveTheCursorOfAPlacementAndWriteItsRadius) {
    // With the cursor off the arrows do nothing but note the key.
    bKeyInterrupt = 0;
    Key(platform::KeyRight);
    EXPECT_TRUE(bKeyInterrupt);
    EXPECT_FLOAT_EQ(MarkerLines.fCursorMarkerPos, 0.0f);
    EXPECT_EQ(iLastCursorX, 0);

    const int x = X(6.5f);
    DoubleClick(x, platform::ModLButton);
    ASSERT_TRUE(MarkerLines.bCursorMarkerOn);
    const float start = MarkerLines.fCursorMarkerPos;
    shown().clearDirectDrawing();
    // Two steps right and one left, each 0.0003: the marker passes start + 0.0003 and start +
    // 0.0006 and ends at start + 0.0003.
    Key(platform::KeyRight);
    Key(platform::KeyRight);
    Key(platform::KeyLeft);
    EXPECT_NEAR(MarkerLines.fCursorMarkerPos, start + 0.0003f, 1e-6);
    EXPECT_EQ(szReadoutLine1, Format4(MarkerLines.fCursorMarkerPos));
    const auto drawn = window_paint_test::Describe(shown().directDrawing());
    // The farthest position is gone from szReadoutLine1 by now, so the recorded drawing has to
    // show that the steps in between were written too.
    EXPECT_TRUE(WroteText(drawn, Format4(start + 0.0006f)));
    EXPECT_EQ(iLastCursorX, X(MarkerLines.fCursorMarkerPos));
    // A run in progress only stops on a key.
    window->bRunInProgress = 1;
    // Cleared first so that the flag seen below can only come from this key. The marker staying at
    // start + 0.0003 shows that the key was not also taken as a step.
    bAbortComputation = 0;
    Key(platform::KeyRight);
    EXPECT_TRUE(bAbortComputation);
    EXPECT_NEAR(MarkerLines.fCursorMarkerPos, start + 0.0003f, 1e-6);
}

TEST_F(PlotKeyboardTest, DoubleClicksStartThePlacementTheModifiersSay) {
    struct Case {
        const char* name;
        unsigned flags;
        float meniscus;
        int picked;
        bool cursorOn;
    };
    // The click is at 6.5. With the meniscus at 6.05 and the bottom at 7.15 the distances are 0.45
    // and 0.65, so Ctrl picks the meniscus. The left fitting limit at 6.10 is likewise nearer than
    // the right one at 7.00.
    const Case cases[] = {
        {"Ctrl: meniscus or bottom", kCtrl, 6.05f, LineMeniscus, true},
        {"Shift: reference meniscus", kShift, 6.05f, LineReferenceMeniscus, true},
        {"Shift without a meniscus", kShift, 0.0f, LineReferenceMeniscus, false},
        {"plain: a fitting limit", platform::ModLButton, 6.05f, LineLeftFitLimit, true},
        {"Ctrl and Shift: a fitting limit", kCtrl | platform::ModShift, 6.05f, LineLeftFitLimit,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meniscus.fValue = c.meniscus;
        const int x = X(6.5f);
        DoubleClick(x, c.flags);
        EXPECT_TRUE(LinePicks[c.picked].bPicked);
        EXPECT_EQ(MarkerLines.bCursorMarkerOn != 0, c.cursorOn);
        EXPECT_EQ(MarkerLines.bHideMeniscus != 0, c.picked == LineMeniscus);
        EXPECT_EQ(MarkerLines.bHideLeftLimit != 0, c.picked == LineLeftFitLimit);
        // Without a meniscus the reference line is still picked, but no cursor replaces it, so it
        // must not be hidden. The position, the buttons and the pending decision are expected in
        // that case as well.
        EXPECT_EQ(MarkerLines.bHideReferenceMeniscus != 0,
                  c.picked == LineReferenceMeniscus && c.cursorOn);
        EXPECT_NEAR(MarkerLines.fCursorMarkerPos, ValueAt(x), 1e-6);
        EXPECT_TRUE(bLineDecisionPending);
        EXPECT_TRUE(pConfirmButton && pDecisionCancelButton);
        EXPECT_EQ(szReadoutLine1, Format4(MarkerLines.fCursorMarkerPos));
        // Esc has to undo the whole placement, because the next case starts from the state left
        // here.
        Char(27);
        EXPECT_FALSE(MarkerLines.bCursorMarkerOn);
        EXPECT_FALSE(bLineDecisionPending);
        EXPECT_FALSE(pConfirmButton);
        EXPECT_EQ(PickedLine(), -1);
        EXPECT_FALSE(MarkerLines.bHideMeniscus || MarkerLines.bHideLeftLimit ||
                     MarkerLines.bHideReferenceMeniscus);
    }
    // Cancelled placements leave the stored values alone. The meniscus is not checked here since
    // the loop itself sets it.
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.15f);
    EXPECT_FLOAT_EQ(FitLeftLim, 6.10f);
}

TEST_F(PlotKeyboardTest, EnterAndTabPlaceTheMeniscusOrBottomAsTheCaseSays) {
    // "at" is the radius double-clicked, and "answers" lists the expected questions with the reply
    // to each. An expected value equal to "at" means that this line takes the clicked radius.
    struct Case {
        const char* name;
        float meniscus, bottom, at;
        std::vector<std::pair<const char*, platform::Answer>> answers;
        float expectMeniscus, expectBottom;
        bool refused = false;  // the limits cannot follow: the conflict box
    };
    // The scans span 6.0 to 7.2 cm; the right fitting limit lies at 7.0 cm or
    // left of it.
    const std::vector<Case> cases = {
        {"no meniscus yet: it takes the radius", 0.0f, 7.15f, 6.5f, {}, 6.5f, 7.15f},
        {"the nearer of the two", 6.05f, 7.15f, 6.3f, {}, 6.3f, 7.15f},
        {"the nearer of the two, bottom", 6.05f, 7.15f, 6.9f, {}, 6.05f, 6.9f},
        {"bottom beyond the data, near the end",
         6.05f,
         7.3f,
         7.1f,
         {{"set bottom?", platform::IdYes}},
         6.05f,
         7.1f},
        {"declined bottom, then the meniscus past the right limit",
         6.05f,
         7.3f,
         7.1f,
         {{"set bottom?", platform::IdNo}, {"set meniscus?", platform::IdYes}},
         6.05f,
         7.3f,
         true},
        {"both declined",
         6.05f,
         7.3f,
         7.1f,
         {{"set bottom?", platform::IdNo}, {"set meniscus?", platform::IdNo}},
         6.05f,
         7.3f},
        {"meniscus before the data, near the start",
         5.95f,
         7.15f,
         6.1f,
         {{"set meniscus?", platform::IdYes}},
         6.1f,
         7.15f},
    };
    // Enter is 13 and Tab is 9; both must commit in the same way. The meniscus and bottom are set
    // anew for each case, while the fitting limits carry over from the one before.
    for (const int key : {13, 9}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (key == 13 ? " (Enter)" : " (Tab)"));
            Meniscus.fValue = c.meniscus;
            Bottom.fValue = c.bottom;
            DoubleClick(X(c.at), kCtrl);
            // Read back from the marker because X() gives a whole pixel, whose radius can differ
            // slightly from c.at.
            const float at = MarkerLines.fCursorMarkerPos;
            for (const auto& [question, answer] : c.answers) {
                // Queued before the key is sent, since the boxes come up while Char is being
                // handled.
                session.answer(answer, question);
            }
            bDataChanged = 0;
            session.clearTranscript();
            Char(key);
            // A reply left over would mean that an expected question was never asked.
            EXPECT_EQ(session.pendingAnswers(), 0u);
            EXPECT_EQ(session.shownBox(kFitLimitsConflictText), c.refused)
                << session.transcriptText();
            // Exact comparison works as both numbers come from the same literal. In the first case
            // 6.5 equals 6.5, so the marker's radius is expected; the bottom's 7.15 does not match
            // and stands as written.
            const float m = c.expectMeniscus == c.at ? at : c.expectMeniscus;
            const float b = c.expectBottom == c.at ? at : c.expectBottom;
            EXPECT_FLOAT_EQ(Meniscus.fValue, m);
            EXPECT_FLOAT_EQ(Bottom.fValue, b);
            EXPECT_FALSE(MarkerLines.bCursorMarkerOn);
            EXPECT_FALSE(MarkerLines.bHideMeniscus);
            EXPECT_FALSE(bLineDecisionPending);
            EXPECT_FALSE(window->bModalMessageUp);
            EXPECT_EQ(PickedLine(), -1);
        }
    }
}

TEST_F(PlotKeyboardTest, AFittingLimitPlacedAtOrLeftOfTheMeniscusStandsJustRightOfIt) {
    for (const int key : {13, 9}) {
        // Both limits are reset for each key, as the first pass leaves the right one near 6.8.
        FitLeftLim = 6.10f;
        FitRightLim = 7.00f;
        DoubleClick(X(6.04f), platform::ModLButton);
        Char(key);
        // With a meniscus at 6.05, a click at 6.04 puts the limit at 6.06 instead of at the
        // clicked radius.
        EXPECT_NEAR(FitLeftLim, Meniscus.fValue + 0.01f, 1e-5);
        EXPECT_FLOAT_EQ(FitRightLim, 7.00f);
        // The new limit must also have reached the data: the first fitted point of scan 1 may not
        // lie left of it, apart from rounding.
        EXPECT_GE(ppRadius[1][piFitFirst[1]], FitLeftLim - 1e-5f);
        // The nearer limit takes the radius.
        DoubleClick(X(6.8f), platform::ModLButton);
        // 6.8 is about 0.2 from the right limit at 7.00 and much farther from the left one, so the
        // right limit moves.
        const float at = MarkerLines.fCursorMarkerPos;
        Char(key);
        EXPECT_FLOAT_EQ(FitRightLim, at);
    }
}

TEST_F(PlotKeyboardTest, EnterAndEscDecideADraggedLine) {
    const int to = X(Bottom.fValue) - 40;
    Drag(X(Bottom.fValue), to);
    ASSERT_TRUE(bLineDecisionPending);
    Char(27);
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.15f);
    EXPECT_FALSE(bLineDecisionPending);
    // Esc put the bottom back, so the same drag can be repeated from the same pixel.
    Drag(X(Bottom.fValue), to);
    Char(9);
    EXPECT_FLOAT_EQ(Bottom.fValue, ValueAt(to));
    // The offer stands; Enter takes it.
    EXPECT_TRUE(bBottomRangeShiftOffered);
    // Kept before Enter, so that the range is compared with the value that was on offer.
    const float shiftedHigh = fShiftedRangeHigh;
    Char(13);
    EXPECT_FLOAT_EQ(FitControl.fBottomMax, shiftedHigh);
    EXPECT_FALSE(bLineDecisionPending);
}

TEST_F(PlotKeyboardTest, TheRightDoubleClickStepsTheZoomBack) {
    bPlaySounds = 1;
    CountSoundVariants();
    CWINPlot& plot = *CurrentPlots.pDataPlot;
    // The full range is noted before any zoom, to compare with once the stack is empty again.
    const float fullMin = plot.fXMin;
    const float fullMax = plot.fXMax;
    // At level 0 only the ok sound.
    session.clearTranscript();
    Post(Msg::RButtonDblClk, 600, 300, platform::ModRButton);
    EXPECT_EQ(nZoomLevel, 0);
    EXPECT_EQ(session.events(Event::Kind::Sound).size(), 1u);
    EXPECT_FLOAT_EQ(plot.fXMin, fullMin);
    PushZoomLevel(6.2f, 6.6f, 0.1f, 0.9f);
    PushZoomLevel(6.3f, 6.4f, 0.2f, 0.8f);
    // The plot is set to the ranges of level 2, so the step back has to replace them with those of
    // level 1: 6.2 to 6.6, and 0.9 as the upper y value.
    plot.SetRanges(6.3f, 6.4f, 0.2f, 0.8f);
    bZoomWithYRange = true;
    Post(Msg::RButtonDblClk, 600, 300, platform::ModRButton);
    EXPECT_EQ(nZoomLevel, 1);
    EXPECT_FLOAT_EQ(plot.fXMin, 6.2f);
    EXPECT_FLOAT_EQ(plot.fXMax, 6.6f);
    EXPECT_FLOAT_EQ(plot.fYMax, 0.9f);
    // From level 1 the step leads to level 0, where the full range returns.
    Post(Msg::RButtonDblClk, 600, 300, platform::ModRButton);
    EXPECT_EQ(nZoomLevel, 0);
    EXPECT_FLOAT_EQ(plot.fXMin, fullMin);
    EXPECT_FLOAT_EQ(plot.fXMax, fullMax);
    // The setting is global and would otherwise stay on after this test.
    bPlaySounds = 0;
}

}  // namespace
}  // namespace plot_mouse_test
