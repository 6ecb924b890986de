// Marker lines in the M* display of equilibrium data: the cursor spans the
// signal plot's band, a release applies the line at once without buttons,
// the lines drawn again over the display are only the meniscus and the
// bottom, and leaving the display ends a decision still pending in it.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/window/marker_drag.h"
#include "app/window/mstar_window.h"
#include "app/window/window_buttons.h"
#include "data/file_list.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_state.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/two_species_scan.h"

namespace window_paint_test {
namespace {

using platform::Msg;

class MstarDragTest : public WindowPaintTest {
  protected:
    void SetUp() override {
        WindowPaintTest::SetUp();
        InstallEquilibriumHooks();
        const std::vector<std::string> paths{WriteTwoSpeciesScan(folder + "eq1.ra1", 1000, 1.0),
                                             WriteTwoSpeciesScan(folder + "eq2.ra1", 2000, 0.5)};
        bEquilibriumData = 1;
        LoadAllData(window.get(), SelectionFromPaths(paths));
        ASSERT_EQ(nScans, 2);
        Meniscus.fValue = 6.90f;
        Bottom.fValue = 7.20f;
        FitLeftLim = 6.92f;
        FitRightLim = 7.18f;
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
        window->DispatchCommand(896);
        ASSERT_TRUE(bMstarView);
        ASSERT_TRUE(Paint());
    }
    void TearDown() override {
        LeaveMstarDisplay();
        DeleteAllWindowButtons();
        ResetPlotMouseState();
        FreeFileList();
        MstarHooks = MstarHookTable{};
        bEquilibriumData = 0;
        WindowPaintTest::TearDown();
    }
    void Post(Msg kind, int x, int y) {
        platform::Message m;
        m.kind = kind;
        m.pt = {x, y};
        session.post(m);
        session.dispatchPending(*window);
    }
    int X(float value) { return ScreenX(value, {1400, 1000}); }
    float ValueAt(int x) { return WindowToPlotX(*CurrentPlots.pDataPlot, x, 1400.0f); }
};

TEST_F(MstarDragTest, AReleaseAppliesTheLineAtOnceWithoutButtons) {
    const int from = X(FitRightLim);
    shown().clearDirectDrawing();
    Post(Msg::LButtonDown, from, 200);
    ASSERT_TRUE(LinePicks[LineRightFitLimit].bPicked);
    // The cursor line spans the signal plot's band, 50 to 450.
    EXPECT_TRUE(ContainsRun(
        Describe(shown().directDrawing()),
        {"move " + std::to_string(from) + ",50", "line " + std::to_string(from) + ",450"}));
    const int to = from - 15;
    Post(Msg::MouseMove, to, 200);
    bDataChanged = 0;
    const float released = ValueAt(to);
    const int lastBefore = piMstarLast[1];
    const int invalidated = shown().invalidateCount();
    Post(Msg::LButtonUp, to, 200);
    EXPECT_FLOAT_EQ(FitRightLim, released);
    // The display's results follow the new window at once, and it is painted
    // again.
    EXPECT_LT(piMstarLast[1], lastBefore);
    EXPECT_LE(ppMstarRadius[1][piMstarLast[1]], FitRightLim);
    EXPECT_GT(ppMstarRadius[1][piMstarLast[1] + 1], FitRightLim);
    EXPECT_GT(shown().invalidateCount(), invalidated);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(pConfirmButton || pDecisionCancelButton);
    EXPECT_TRUE(bDataChanged);
    EXPECT_TRUE(bMstarView);
}

TEST_F(MstarDragTest, TheRangeBoundsAreNeitherDrawnNorPicked) {
    FitControl.fMeniscusMin = 6.88f;
    FitControl.fMeniscusMax = 6.91f;
    FitControl.fBottomMin = 7.19f;
    FitControl.fBottomMax = 7.21f;
    for (const float bound : {6.91f, 7.19f}) {
        SCOPED_TRACE(bound);
        Post(Msg::LButtonDown, X(bound), 200);
        EXPECT_FALSE(bLineDragActive);
        EXPECT_EQ(PickedLine(), -1);
        Post(Msg::LButtonUp, X(bound), 200);
        EXPECT_FALSE(bLineDecisionPending);
        // The pointer over one neither highlights it nor changes the cursor.
        shown().clearDirectDrawing();
        Post(Msg::MouseMove, X(bound), 200);
        EXPECT_NE(shown().cursor(), platform::Cursor::SizeWE);
    }
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.91f);
    EXPECT_FLOAT_EQ(FitControl.fBottomMin, 7.19f);
}

// The vertical strokes drawn at window column x: a move to it followed by a
// line along it.
int StrokesAt(const std::vector<std::string>& ops, int x) {
    const std::string move = "move " + std::to_string(x) + ",";
    const std::string line = "line " + std::to_string(x) + ",";
    int strokes = 0;
    for (std::size_t k = 0; k + 1 < ops.size(); ++k) {
        if (ops[k].rfind(move, 0) == 0 && ops[k + 1].rfind(line, 0) == 0) {
            ++strokes;
        }
    }
    return strokes;
}

// The pointer leaving a line it was over, and a meniscus dropped beyond the
// bottom and put back, draw the marker lines again: over the M* display
// these are the meniscus and the bottom, never the data plot's fitting
// limits or the dashed range lines.
TEST_F(MstarDragTest, LinesDrawnAgainAreOnlyTheMeniscusAndBottom) {
    FitControl.fMeniscusMin = 6.88f;
    FitControl.fMeniscusMax = 6.91f;
    FitControl.fBottomMin = 7.19f;
    FitControl.fBottomMax = 7.21f;
    const float meniscus = Meniscus.fValue;
    const int between = X(0.5f * (FitLeftLim + FitRightLim));
    // The display draws its own fitting limits when it is drawn again after
    // the put-back; the pointer's leaving draws none.
    const struct {
        const char* name;
        std::function<void()> act;
        bool limitsByDisplay;
    } cases[] = {
        {"the pointer leaves the meniscus",
         [&] {
             Post(Msg::MouseMove, X(Meniscus.fValue), 200);
             ASSERT_EQ(shown().cursor(), platform::Cursor::SizeWE);
             shown().clearDirectDrawing();
             Post(Msg::MouseMove, between, 200);
         },
         false},
        {"a meniscus beyond the bottom is put back",
         [&] {
             Post(Msg::LButtonDown, X(Meniscus.fValue), 200);
             ASSERT_TRUE(LinePicks[LineMeniscus].bPicked);
             Post(Msg::MouseMove, X(7.205f), 200);
             shown().clearDirectDrawing();
             Post(Msg::LButtonUp, X(7.205f), 200);
             EXPECT_FLOAT_EQ(Meniscus.fValue, meniscus);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        const std::vector<std::string> ops = Describe(shown().directDrawing());
        EXPECT_GT(StrokesAt(ops, X(Meniscus.fValue)), 0);
        EXPECT_GT(StrokesAt(ops, X(Bottom.fValue)), 0);
        for (const float range : {6.88f, 6.91f, 7.19f, 7.21f}) {
            EXPECT_EQ(StrokesAt(ops, X(range)), 0) << "a range line at " << range;
        }
        if (!c.limitsByDisplay) {
            for (const float limit : {FitLeftLim, FitRightLim}) {
                EXPECT_EQ(StrokesAt(ops, X(limit)), 0) << "a fitting limit at " << limit;
            }
        }
        EXPECT_TRUE(bMstarView);
    }
}

TEST_F(MstarDragTest, LeavingTheDisplayEndsAPendingOffer) {
    const int from = X(Bottom.fValue);
    Post(Msg::LButtonDown, from, 200);
    ASSERT_TRUE(LinePicks[LineBottom].bPicked);
    Post(Msg::MouseMove, from - 10, 200);
    // The value before the display redraws itself with its new scales.
    const float released = ValueAt(from - 10);
    Post(Msg::LButtonUp, from - 10, 200);
    EXPECT_FLOAT_EQ(Bottom.fValue, released);
    // The offer waits without buttons.
    EXPECT_TRUE(bBottomRangeShiftOffered);
    EXPECT_TRUE(bLineDecisionPending);
    EXPECT_FALSE(pConfirmButton);
    platform::Message esc;
    esc.kind = Msg::Char;
    esc.code = 27;
    session.post(esc);
    session.dispatchPending(*window);
    EXPECT_FALSE(bMstarView);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(bBottomRangeShiftOffered);
    EXPECT_EQ(PickedLine(), -1);
}

}  // namespace
}  // namespace window_paint_test
