// Hit tests, picking and dragging of marker lines with the confirm/cancel
// decision, and applying the moved line, driven through the window's queue.
#include <cmath>
#include <limits>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "state/model_params.h"
#include "tests/app/plot_mouse_fixture.h"

namespace plot_mouse_test {
namespace {

// Both bands are probed a row on either side of their edges. The data band takes in its end rows
// 50 and 475, while the distribution band of a window 1000 pixels high begins after row 598 and
// runs to the last row.
TEST_F(PlotMouseTest, HitTestsOfTheBandsAndOfScanPoints) {
    struct Case {
        int y;
        bool inData;
    };
    for (const Case c : {Case{49, false}, Case{50, true}, Case{51, true}, Case{474, true},
                         Case{475, true}, Case{476, false}}) {
        EXPECT_EQ(window->IsInDataPlot(0, c.y), c.inData ? 1 : 0) << c.y;
    }
    EXPECT_FALSE(InDistributionBand(598, 1000));
    EXPECT_TRUE(InDistributionBand(599, 1000));
    EXPECT_TRUE(InDistributionBand(1000, 1000));
    // Not while the data are hidden.
    CurrentPlots.bShowData = 0;
    EXPECT_EQ(window->IsInDataPlot(0, 300), 0);
    CurrentPlots.bShowData = 1;

    // A point of scan 1, in logical units; tolerances of 3.
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    // The cast drops the fraction, so px can lie up to a pixel left of the drawn point. The offset
    // of 2 used below still stays under the tolerance of 3 with that pixel added.
    const int px = static_cast<int>(ppRadius[1][40] * plot.fXScale + plot.fXOffset);
    const int py = static_cast<int>(ppData[1][40] * plot.fYScale + plot.fYOffset);
    EXPECT_TRUE(HitScanPoint(1, px + 2, py, 3, 3));
    EXPECT_EQ(iPickedPoint, 40);
    // Exactly tx away misses (strict bounds); so does a far-left pointer,
    // which ends the search at the first point.
    EXPECT_FALSE(HitScanPoint(1, px + 3 + 1000, py + 1000, 3, 3));
    // A miss resets the index left by the hit on point 40. Points count from 1, so 0 stands for no
    // point.
    EXPECT_EQ(iPickedPoint, 0);
    const int p1x = static_cast<int>(ppRadius[1][1] * plot.fXScale + plot.fXOffset);
    const int p1y = static_cast<int>(ppData[1][1] * plot.fYScale + plot.fYOffset);
    // Point 1 is used because no point lies to its left that could be hit instead: 3 pixels away
    // misses and 2 pixels away hits.
    EXPECT_FALSE(HitScanPoint(1, p1x - 3, p1y, 3, 3));
    EXPECT_TRUE(HitScanPoint(1, p1x - 2, p1y, 3, 3));
    EXPECT_FALSE(HitScanPoint(1, p1x, p1y + 3, 3, 3));
    EXPECT_FALSE(HitScanPoint(1, 0, p1y, 3, 3));
}

// Each offset goes through a whole press and release on the bottom line. An offset that picks
// leaves a decision open after the release, and Esc drops it, so the next offset starts from the
// same line position.
TEST_F(PlotMouseTest, APressPicksOnlyWithinOnePixelOfADrawnLine) {
    struct Case {
        int offset;
        bool picks;
    };
    for (const Case c :
         {Case{0, true}, Case{1, true}, Case{-1, true}, Case{2, false}, Case{-2, false}}) {
        const int x = X(Bottom.fValue) + c.offset;
        Press(x, 300);
        EXPECT_EQ(bLineDragActive, c.picks) << c.offset;
        EXPECT_EQ(LinePicks[LineBottom].bPicked, c.picks) << c.offset;
        Release(x, 300);
        if (bLineDecisionPending) {
            Char(27);
        }
        EXPECT_FALSE(bLineDecisionPending);
        EXPECT_EQ(PickedLine(), -1);
    }
    // The picks at offsets 0, 1 and -1 all ended in Esc, so none of them may have moved the line.
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.15f);
    // Outside the data plot's band nothing is picked.
    Press(X(Bottom.fValue), 480);
    EXPECT_FALSE(bLineDragActive);
}

// Lines are set so close together that one press is within a pixel of two of them, which leaves
// the choice to the pick order alone.
TEST_F(PlotMouseTest, TheEarlierInPickOrderWinsAndUndrawnLinesAreNotPicked) {
    // Left limit one pixel right of the meniscus, right limit one left of the
    // bottom: the fitting limits win.
    FitLeftLim = ValueAt(X(Meniscus.fValue) + 1);
    FitRightLim = ValueAt(X(Bottom.fValue) - 1);
    // The pointer is exactly on the meniscus and one pixel off the limit, yet the limit is picked:
    // the order decides, not the distance.
    Press(X(Meniscus.fValue), 300);
    EXPECT_TRUE(LinePicks[LineLeftFitLimit].bPicked);
    EXPECT_FALSE(LinePicks[LineMeniscus].bPicked);
    Release(X(Meniscus.fValue), 300);
    Char(27);
    Press(X(Bottom.fValue), 300);
    EXPECT_TRUE(LinePicks[LineRightFitLimit].bPicked);
    Release(X(Bottom.fValue), 300);
    Char(27);

    // The reference meniscus (0.1 cm left of the meniscus) is not drawn while
    // the buffer model is off, so a press there picks nothing.
    Meniscus.fValue = 6.15f;
    // With the meniscus at 6.15 the reference line falls at 6.05, and the left limit at 6.2 is
    // 0.15 cm from it. A limit left beside the reference line would be picked in its place.
    FitLeftLim = 6.2f;
    const int reference = X(Meniscus.fValue - 0.1f);
    Press(reference, 300);
    EXPECT_FALSE(bLineDragActive);
    BufferSedParams.bBufferMismatchOn = 1;
    BufferSedParams.bMeniscusMismatch = 1;
    Press(reference, 300);
    EXPECT_TRUE(LinePicks[LineReferenceMeniscus].bPicked);
    Release(reference, 300);
    Char(27);
    // Light-scattering data show only the fitting limits.
    FitRightLim = 7.0f;
    bDlsData = 1;
    Press(X(Bottom.fValue), 300);
    EXPECT_FALSE(bLineDragActive);
    Press(X(FitRightLim), 300);
    EXPECT_TRUE(LinePicks[LineRightFitLimit].bPicked);
}

TEST_F(PlotMouseTest, APressDuringADecisionOnlyCancelsIt) {
    const int to = X(Bottom.fValue) - 30;
    Drag(X(Bottom.fValue), to);
    ASSERT_TRUE(bLineDecisionPending);
    ASSERT_TRUE(pConfirmButton);
    // Even a press on another line only cancels.
    Press(X(FitLeftLim), 300);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(bLineDragActive);
    EXPECT_EQ(PickedLine(), -1);
    EXPECT_FALSE(pConfirmButton);
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.15f);
    EXPECT_FALSE(bDataChanged);
    // The next press picks.
    Press(X(FitLeftLim), 300);
    EXPECT_TRUE(LinePicks[LineLeftFitLimit].bPicked);
}

TEST_F(PlotMouseTest, DuringARunOrFitTheMouseOnlyStopsIt) {
    // The first pass sets the flag of a run, the second that of a fit; both must turn the mouse
    // into a stop signal.
    for (const int which : {0, 1}) {
        (which == 0 ? window->bRunInProgress : window->bFitInProgress) = 1;
        for (const Msg kind : {Msg::LButtonDown, Msg::LButtonUp, Msg::MouseMove, Msg::RButtonDown,
                               Msg::RButtonUp, Msg::LButtonDblClk, Msg::RButtonDblClk}) {
            // Cleared before each message, so that every kind has to raise the flag itself and
            // cannot pass on the one before it.
            bAbortComputation = 0;
            // The pointer is on the meniscus, where a left press would otherwise begin a drag.
            Post(kind, X(Meniscus.fValue), 300);
            EXPECT_TRUE(bAbortComputation) << int(kind);
            EXPECT_FALSE(bLineDragActive);
            EXPECT_FALSE(bLineDecisionPending);
            EXPECT_FALSE(window->bXorActive);
            EXPECT_FALSE(MarkerLines.bCursorMarkerOn);
        }
        window->bRunInProgress = window->bFitInProgress = 0;
    }
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.05f);
    EXPECT_TRUE(session.transcript().empty());
}

TEST_F(PlotMouseTest, TheCursorLineFollowsAndTheDecisionStandsBesideTheRelease) {
    const int from = X(Meniscus.fValue);
    Press(from, 300);
    ASSERT_TRUE(bLineDragActive);
    EXPECT_TRUE(MarkerLines.bCursorMarkerOn);
    EXPECT_EQ(iLastCursorX, from);
    shown().clearDirectDrawing();
    const int to = from - 25;
    Move(to, 300, platform::ModLButton);
    EXPECT_EQ(iLastCursorX, to);
    EXPECT_EQ(xPendingLine, to);
    // The old inverting line is drawn again (removed), then the new one.
    const auto drawn = window_paint_test::Describe(shown().directDrawing());
    // Inverting the same pixels twice restores them, so the old line has to be drawn at its old
    // place before the new one. In another order or with a step left out, a stale line would stay
    // on the plot.
    EXPECT_TRUE(window_paint_test::ContainsRun(
        drawn,
        {"invert", "move " + std::to_string(from) + ",50", "line " + std::to_string(from) + ",475",
         "move " + std::to_string(to) + ",50", "line " + std::to_string(to) + ",475"}));
    // A drag is not limited: the line may leave the plot.
    Move(3, 300, platform::ModLButton);
    EXPECT_EQ(xPendingLine, 3);
    Move(to, 300, platform::ModLButton);
    // The release is 20 rows below the drag, which shows that the buttons take their height from
    // the release and not from the last move.
    Release(to, 320);
    EXPECT_FALSE(bLineDragActive);
    ASSERT_TRUE(bLineDecisionPending);
    ASSERT_TRUE(pConfirmButton && pDecisionCancelButton);
    EXPECT_EQ(pConfirmButton->szText, "confirm");
    EXPECT_EQ(pDecisionCancelButton->szText, "cancel");
    // Right of the release (at 1400 x 1000 pixels, logical units are pixels);
    // the confirm button above y, cancel below.
    EXPECT_EQ(pConfirmButton->iLeft, to + 1);
    EXPECT_EQ(pConfirmButton->iBottom, 319);
    EXPECT_EQ(pDecisionCancelButton->iTop, 320);
    EXPECT_EQ(pDecisionCancelButton->iBottom, 338);
    // Nothing applied yet.
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.05f);

    // The confirm applies the line and replaces the pair of buttons by the offer's pair, so the
    // pointers have to be read again afterwards.
    PressButton(*pConfirmButton);
    EXPECT_FLOAT_EQ(Meniscus.fValue, ValueAt(to));
    EXPECT_TRUE(bDataChanged);
    EXPECT_FALSE(MarkerLines.bCursorMarkerOn);
    // The offer to move the range along stands where the pair stood.
    ASSERT_TRUE(pConfirmButton && pDecisionCancelButton);
    EXPECT_EQ(pConfirmButton->szText, "move fit limits, too?");
    EXPECT_EQ(pDecisionCancelButton->szText, "cancel");
    EXPECT_EQ(pConfirmButton->iBottom, 319);
    EXPECT_EQ(pDecisionCancelButton->iTop, 320);
    EXPECT_TRUE(bLineDecisionPending);
    EXPECT_TRUE(bMeniscusRangeShiftOffered);
    // Kept before the second confirm, so that the range is compared with the value that was on
    // offer.
    const float shiftedLow = fShiftedRangeLow;
    PressButton(*pConfirmButton);
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMin, shiftedLow);
    EXPECT_FALSE(bLineDecisionPending);
    EXPECT_FALSE(pConfirmButton);
}

TEST_F(PlotMouseTest, ADecisionPairNearTheRightEdgeStandsLeftOfTheRelease) {
    // At 1400 pixels logical x 1250 is window x 1250.
    for (const int xRelease : {1249, 1250}) {
        // Up to 1249 the pair stands right of the release and from 1250 on left of it, with one
        // pixel between them in both cases.
        window->ShowLineDecisionButtons(xRelease, 400);
        ASSERT_TRUE(pConfirmButton);
        if (xRelease == 1249) {
            EXPECT_EQ(pConfirmButton->iLeft, xRelease + 1);
        } else {
            EXPECT_EQ(pConfirmButton->iRight, xRelease - 1);
        }
        window->DeleteLineDecisionButtons();
    }
}

// One commit of a picked line at x, from the given geometry.
struct Geometry {
    // The order of the fields matters: the cases and CurrentMarkerGeometry fill them by position.
    // All are radii in cm.
    float meniscus, bottom, left, right, menLow, menHigh, botLow, botHigh;
};

// Only stores the values. It neither puts them in order nor updates the fit indices or the
// parameter vector; that is left to ApplyDraggedLine.
void SetGeometry(const Geometry& g) {
    Meniscus.fValue = g.meniscus;
    Bottom.fValue = g.bottom;
    FitLeftLim = g.left;
    FitRightLim = g.right;
    FitControl.fMeniscusMin = g.menLow;
    FitControl.fMeniscusMax = g.menHigh;
    FitControl.fBottomMin = g.botLow;
    FitControl.fBottomMax = g.botHigh;
}

Geometry CurrentMarkerGeometry() {
    return {Meniscus.fValue,       Bottom.fValue,           FitLeftLim,
            FitRightLim,           FitControl.fMeniscusMin, FitControl.fMeniscusMax,
            FitControl.fBottomMin, FitControl.fBottomMax};
}

// The line and its position are set directly instead of by the mouse, which allows exact radii and
// even a position that is not a number. ApplyDraggedLine(true) commits the move and
// ApplyDraggedLine(false) cancels what is pending.
TEST_F(PlotMouseTest, ApplyingAMovedLineKeepsTheGeometryInOrder) {
    // In order from the left: meniscus range 5.93 to 5.97 around the meniscus 5.95, fitting limits
    // 6.0 and 7.0, bottom range 7.12 to 7.18 around the bottom 7.15.
    const Geometry base{5.95f, 7.15f, 6.0f, 7.0f, 5.93f, 5.97f, 7.12f, 7.18f};
    struct Case {
        const char* name;
        int kind;
        float x;
        Geometry expected;
    };
    // A range widens to take in its moved line: the meniscus at 5.90 sets the low end to 5.90, but
    // at 5.98 the high end goes 0.002 beyond it, to 5.982. A fitting limit that is overtaken is
    // put 0.01 inside: the meniscus at 6.02 gives 6.03, the bottom at 6.9 gives 6.89. Crossed ends
    // are exchanged: a left limit at 7.05 beyond 7.0 leaves 7.0 to 7.05. A line left outside its
    // range is pulled to the nearer end, as the meniscus from 5.95 to 5.97 when the range becomes
    // 5.97 to 5.99.
    const Case cases[] = {
        {"meniscus below its range",
         LineMeniscus,
         5.90f,
         {5.90f, 7.15f, 6.0f, 7.0f, 5.90f, 5.97f, 7.12f, 7.18f}},
        {"meniscus above its range",
         LineMeniscus,
         5.98f,
         {5.98f, 7.15f, 6.0f, 7.0f, 5.93f, 5.982f, 7.12f, 7.18f}},
        {"meniscus beyond the left limit",
         LineMeniscus,
         6.02f,
         {6.02f, 7.15f, 6.03f, 7.0f, 5.93f, 6.022f, 7.12f, 7.18f}},
        {"bottom above its range",
         LineBottom,
         7.19f,
         {5.95f, 7.19f, 6.0f, 7.0f, 5.93f, 5.97f, 7.12f, 7.19f}},
        {"bottom inside the fit range",
         LineBottom,
         6.9f,
         {5.95f, 6.9f, 6.0f, 6.89f, 5.93f, 5.97f, 6.9f, 7.18f}},
        {"left limit across the right",
         LineLeftFitLimit,
         7.05f,
         {5.95f, 7.15f, 7.0f, 7.05f, 5.93f, 5.97f, 7.12f, 7.18f}},
        {"right limit beside the left",
         LineRightFitLimit,
         6.05f,
         {5.95f, 7.15f, 6.0f, 6.05f, 5.93f, 5.97f, 7.12f, 7.18f}},
        {"range low across its high",
         LineMeniscusRangeLow,
         5.99f,
         {5.97f, 7.15f, 6.0f, 7.0f, 5.97f, 5.99f, 7.12f, 7.18f}},
        {"bottom range high below the bottom",
         LineBottomRangeHigh,
         7.13f,
         {5.95f, 7.13f, 6.0f, 7.0f, 5.93f, 5.97f, 7.12f, 7.13f}},
        // Mended: a meniscus at or beyond the bottom, or a position that is
        // not a number, changes nothing.
        {"meniscus beyond the bottom", LineMeniscus, 7.2f, base},
        {"meniscus at the bottom", LineMeniscus, 7.15f, base},
        {"bottom before the meniscus", LineBottom, 5.9f, base},
        {"not a number", LineMeniscus, std::numeric_limits<float>::quiet_NaN(), base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGeometry(base);
        LinePicks[c.kind].bPicked = true;
        MarkerLines.fCursorMarkerPos = c.x;
        bDataChanged = 0;
        window->ApplyDraggedLine(true);
        const Geometry g = CurrentMarkerGeometry();
        // The tolerance absorbs float rounding, a few 1e-7 at these radii, and is still far below
        // the smallest margin tested, 0.002.
        EXPECT_NEAR(g.meniscus, c.expected.meniscus, 1e-5);
        EXPECT_NEAR(g.bottom, c.expected.bottom, 1e-5);
        EXPECT_NEAR(g.left, c.expected.left, 1e-5);
        EXPECT_NEAR(g.right, c.expected.right, 1e-5);
        EXPECT_NEAR(g.menLow, c.expected.menLow, 1e-5);
        EXPECT_NEAR(g.menHigh, c.expected.menHigh, 1e-5);
        EXPECT_NEAR(g.botLow, c.expected.botLow, 1e-5);
        EXPECT_NEAR(g.botHigh, c.expected.botHigh, 1e-5);
        // The pick and the cursor position are cleared for the refused moves too, so no later
        // commit can act on them.
        EXPECT_EQ(PickedLine(), -1);
        EXPECT_FLOAT_EQ(MarkerLines.fCursorMarkerPos, 0.0f);
        // Drop any offer before the next case.
        window->ApplyDraggedLine(false);
    }
    // The first case's offer: the range moves by the same 0.05 cm.
    SetGeometry(base);
    LinePicks[LineMeniscus].bPicked = true;
    MarkerLines.fCursorMarkerPos = 5.90f;
    window->ApplyDraggedLine(true);
    EXPECT_TRUE(bMeniscusRangeShiftOffered);
    EXPECT_TRUE(bLineDecisionPending);
    // No line is picked any more; the same call now accepts the pending offer.
    window->ApplyDraggedLine(true);
    // The shift starts from the range as it was before the commit widened it: 5.93 - 0.05 = 5.88
    // and 5.97 - 0.05 = 5.92. From the widened low end 5.90 it would have come to 5.85.
    EXPECT_NEAR(FitControl.fMeniscusMin, 5.88f, 1e-5);
    EXPECT_NEAR(FitControl.fMeniscusMax, 5.92f, 1e-5);
    EXPECT_FALSE(bMeniscusRangeShiftOffered);
    EXPECT_FALSE(bLineDecisionPending);
}

TEST_F(PlotMouseTest, ACommitReachesTheFitIndicesAndTheParameterVectorACancelChangesNothing) {
    const Geometry before = CurrentMarkerGeometry();
    const int firstBefore = piFitFirst[1];
    LinePicks[LineLeftFitLimit].bPicked = true;
    MarkerLines.fCursorMarkerPos = 6.3f;
    // The same line and position are first cancelled and then committed, so the argument alone
    // accounts for the difference.
    window->ApplyDraggedLine(false);
    EXPECT_EQ(CurrentMarkerGeometry().left, before.left);
    EXPECT_EQ(piFitFirst[1], firstBefore);
    EXPECT_FALSE(bDataChanged);
    EXPECT_EQ(PickedLine(), -1);

    LinePicks[LineLeftFitLimit].bPicked = true;
    MarkerLines.fCursorMarkerPos = 6.3f;
    window->ApplyDraggedLine(true);
    EXPECT_FLOAT_EQ(FitLeftLim, 6.3f);
    EXPECT_TRUE(bDataChanged);
    for (int s = 1; s <= nScans; ++s) {
        // The first fitted point of each scan is the first at or beyond the limit, with 1e-5
        // allowed for rounding. The next check reads the point before it, so the limit must lie
        // beyond the first point of the scan.
        EXPECT_GE(ppRadius[s][piFitFirst[s]], 6.3f - 1e-5f);
        EXPECT_LT(ppRadius[s][piFitFirst[s] - 1], 6.3f);
    }
    LinePicks[LineBottom].bPicked = true;
    MarkerLines.fCursorMarkerPos = 7.1f;
    window->ApplyDraggedLine(true);
    // Elements 13 and 14 of the parameter vector hold the meniscus and the bottom, and both must
    // agree with the lines after the commit, although only the bottom was moved.
    EXPECT_FLOAT_EQ(ModelParams.pValue[13], Meniscus.fValue);
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 7.1f);
}

}  // namespace
}  // namespace plot_mouse_test
