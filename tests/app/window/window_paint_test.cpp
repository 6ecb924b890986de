// Painting the main window as recorded by the headless window: what an empty
// window paints, the stored plot pictures replayed into the client area, the
// marker lines and their rules, the inverting cursor line and rubber band,
// declined and nested paints, and the replays outside painting.
#include "tests/app/window_paint_fixture.h"

#include "app/commands/solution_commands.h"
#include "app/hooks/run_engines.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace window_paint_test;
using platform::Point;
using platform::Rgb;
using platform::Size;

// An empty window is the exception to the rule that a paint without erasure is declined: with no
// plots loaded, Paint(false) succeeds, draws nothing and leaves the invalidate count as it was.
TEST_F(WindowPaintTest, WithoutPlotsNothingIsDrawn) {
    ASSERT_TRUE(Paint(true));
    EXPECT_TRUE(shown().lastPaint()->ops().empty());
    const int requests = shown().invalidateCount();
    ASSERT_TRUE(Paint(false));
    EXPECT_TRUE(shown().lastPaint()->ops().empty());
    EXPECT_EQ(shown().invalidateCount(), requests) << "no repaint is asked for an empty window";
}

TEST_F(WindowPaintTest, LoadingBuildsThePlotsThroughTheHooks) {
    LoadThreeScans();
    EXPECT_EQ(CurrentPlots.pDataPlot->nCurves, 3);
    ASSERT_TRUE(CurrentPlots.pResidualPlot);
    EXPECT_EQ(CurrentPlots.pResidualPlot->nCurves, 3);
    EXPECT_TRUE(DataPlotMetafile()) << "the load draws the data plot";
    // Freeing the data must also empty both plot pointers, since other code tests them to decide
    // whether there is anything to draw.
    FreeDataSet();
    EXPECT_FALSE(CurrentPlots.pDataPlot) << "freeing the data deletes the plots";
    EXPECT_FALSE(CurrentPlots.pResidualPlot);
}

TEST_F(WindowPaintTest, LoadingForgetsTheFitCurvesOfThePreviousData) {
    // Set before the load, so that a load which left the flag untouched would be caught; a stale 1
    // would let the old fit be drawn over the new scans.
    CurrentPlots.bFitCurvesValid = 1;
    LoadThreeScans();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
}

TEST_F(WindowPaintTest, DataAndResidualPlotsAreReplayedScaledIntoTheClientArea) {
    LoadThreeScans();
    // The width to height ratios are 1.4, 1.75 and 1.0, so a picture scaled by one common factor
    // for both axes cannot match at all three sizes.
    for (const Size client : {Size{1400, 1000}, Size{700, 400}, Size{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(client.cx) + " x " + std::to_string(client.cy));
        shown().setClientSize(client);
        ASSERT_TRUE(Paint());
        const std::vector<std::string> painted = Painted();
        EXPECT_TRUE(ContainsRun(painted, Replayed(*DataPlotMetafile(), client)));
        EXPECT_TRUE(ContainsRun(painted, Replayed(*ResidualPlotMetafile(), client)));
        // A paint leaves the client size behind in the window's two plot scales and in the two
        // globals. Tests that draw markers without painting first set fPlotScaleY themselves.
        EXPECT_EQ(window->fPlotScale, static_cast<float>(client.cx));
        EXPECT_EQ(window->fPlotScaleY, static_cast<float>(client.cy));
        EXPECT_EQ(nClientWidth, client.cx);
        EXPECT_EQ(nClientHeight, client.cy);
    }
}

TEST_F(WindowPaintTest, HiddenDisplaysAreNotReplayed) {
    LoadThreeScans();
    const Size client{1400, 1000};
    CurrentPlots.bShowData = 0;
    ASSERT_TRUE(Paint());
    // The stored picture still exists while its display is hidden, and the dereference relies on
    // that: hiding skips the replay and does not delete the metafile.
    EXPECT_FALSE(ContainsRun(Painted(), Replayed(*DataPlotMetafile(), client)));
    EXPECT_TRUE(ContainsRun(Painted(), Replayed(*ResidualPlotMetafile(), client)));
    CurrentPlots.bShowData = 1;
    CurrentPlots.bShowResiduals = 0;
    ASSERT_TRUE(Paint());
    EXPECT_TRUE(ContainsRun(Painted(), Replayed(*DataPlotMetafile(), client)));
    EXPECT_FALSE(ContainsRun(Painted(), Replayed(*ResidualPlotMetafile(), client)));
}

TEST_F(WindowPaintTest, HistogramAndBitmapArePaintedWhenShown) {
    LoadThreeScans();
    bShowResidualsHistogram = 1;
    bShowResidualsBitmap = 1;
    // The layout runs after both flags are set, so that it sees the two extra displays it has to
    // make room for.
    LayoutDataPlots();
    ASSERT_TRUE(Paint());
    ASSERT_TRUE(HistogramPlotMetafile());
    const std::vector<std::string> painted = Painted();
    EXPECT_TRUE(ContainsRun(painted, Replayed(*HistogramPlotMetafile(), {1400, 1000})));
    // The bitmap is checked by count alone: rfind with position 0 matches only lines that begin
    // with the word, and exactly one such line is expected.
    const auto bitmaps = std::count_if(painted.begin(), painted.end(), [](const auto& line) {
        return line.rfind("bitmap ", 0) == 0;
    });
    EXPECT_EQ(bitmaps, 1);
}

TEST_F(WindowPaintTest, PaintWithoutErasureBecomesOneErasingRepaint) {
    LoadThreeScans();
    ASSERT_TRUE(Paint(true));
    const std::vector<std::string> direct = Painted();
    const int requests = shown().invalidateCount();
    // The declined paint returns false and asks for one repaint, which raises the count by exactly
    // one.
    EXPECT_FALSE(Paint(false));
    EXPECT_EQ(shown().invalidateCount(), requests + 1);
    EXPECT_EQ(Painted(), direct) << "the declined paint kept the picture";
    // The pending request lets this paint through although it still comes without erasure;
    // otherwise each repaint would be declined and ask for another. Drawing uses the permission
    // up, so the count stays at requests + 1 and the third call is declined again.
    ASSERT_TRUE(Paint(false)) << "the repaint that was asked for draws";
    EXPECT_EQ(shown().invalidateCount(), requests + 1);
    EXPECT_EQ(Painted(), direct);
    EXPECT_FALSE(Paint(false)) << "the next partial paint is turned into a full one again";
}

TEST_F(WindowPaintTest, PaintDeclinesDuringRunFitAndBoxesAndKeepsThePicture) {
    LoadThreeScans();
    ASSERT_TRUE(Paint());
    const std::vector<std::string> before = Painted();
    const int paints = shown().paintCount();
    // Each flag is raised alone, through a pointer to member, so that each one must be enough by
    // itself to decline the paint.
    for (std::uint8_t TXLAWindow::*busy :
         {&TXLAWindow::bRunInProgress, &TXLAWindow::bFitInProgress, &TXLAWindow::bModalMessageUp}) {
        (*window).*busy = 1;
        // The stored picture is changed while the window is busy. A paint that slipped through
        // would then differ from the one recorded before, instead of passing unnoticed.
        CurrentPlots.pDataPlot->SetXRange(6.5f, 7.0f);
        RedrawDataPlot(false);
        EXPECT_FALSE(Paint());
        EXPECT_EQ(shown().paintCount(), paints);
        EXPECT_EQ(Painted(), before);
        (*window).*busy = 0;
    }
    // This flag is not a member of the window, so it cannot join the loop above and is tried
    // separately.
    bLoadingData = 1;
    EXPECT_FALSE(Paint()) << "a load is under way";
    EXPECT_EQ(Painted(), before);
    bLoadingData = 0;
    ASSERT_TRUE(Paint());
    EXPECT_NE(Painted(), before) << "the changed plot shows once the window is free";
}

// A canvas whose drawing reaches the window's Paint again, as a box shown
// while painting would when it lets the window system repaint.
class ReenteringCanvas : public platform::MetafileRecorder {
  public:
    // Keeps a reference and does not own the window, which must outlive the canvas.
    ReenteringCanvas(TXLAWindow& window) : MetafileRecorder({0, 0, 1400, 1000}), window_(window) {}
    void lineTo(Point p) override {
        // Only the first line drawn starts a nested paint; later ones are just recorded. The
        // nested paint gets a recorder of its own, so nothing it drew could mix with the outer
        // picture.
        if (!reentered) {
            platform::MetafileRecorder inner({0, 0, 1400, 1000});
            reentered = true;
            innerResult = window_.Paint(inner, true, {0, 0, 1400, 1000});
        }
        // The line is still recorded after the nested attempt, so the outer paint carries on as
        // with an ordinary recorder.
        MetafileRecorder::lineTo(p);
    }
    bool reentered = false;
    // Starts as true, the result the test does not want, so that only a nested paint that really
    // declined can turn it to false.
    bool innerResult = true;

  private:
    TXLAWindow& window_;
};

TEST_F(WindowPaintTest, APaintNeverReentersItself) {
    // Plots are needed here: an empty window draws no line, lineTo would not be called and the
    // nested paint would never be tried.
    LoadThreeScans();
    ReenteringCanvas canvas(*window);
    EXPECT_TRUE(window->Paint(canvas, true, {0, 0, 1400, 1000}));
    ASSERT_TRUE(canvas.reentered);
    EXPECT_FALSE(canvas.innerResult);
    EXPECT_TRUE(Paint()) << "the guard is released after the paint";
}

TEST_F(WindowPaintTest, PaintingAsksNoQuestion) {
    LoadThreeScans();
    // No answer is queued in the session, so a box shown while painting would have nobody to
    // answer it; the empty transcript shows that none came up.
    CurrentPlots.bFitCurvesValid = 1;
    ASSERT_NO_THROW(Paint());
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

// One marker line with its rules. Exactly one of param and limit is set in each case, because the
// test takes param's fValue when there is a param and otherwise dereferences limit without a
// check.
struct MarkerCase {
    const char* name;
    FitParam* param;  // or null for a fitting limit
    float* limit;     // or null for meniscus and bottom
    std::uint8_t MarkerLinesRecord::*hidden;
    Rgb color;
    bool drawnForDls;
};

TEST_F(WindowPaintTest, MarkerLinesAreDrawnWhenSetAndNotHidden) {
    LoadThreeScans();
    const MarkerCase cases[] = {
        {"meniscus", &Meniscus, nullptr, &MarkerLinesRecord::bHideMeniscus,
         platform::rgb(255, 0, 0), false},
        {"bottom", &Bottom, nullptr, &MarkerLinesRecord::bHideBottom, platform::rgb(0, 0, 255),
         false},
        {"left limit", nullptr, &FitLeftLim, &MarkerLinesRecord::bHideLeftLimit,
         platform::rgb(0, 255, 0), true},
        {"right limit", nullptr, &FitRightLim, &MarkerLinesRecord::bHideRightLimit,
         platform::rgb(0, 255, 0), true},
    };
    const Size client{1000, 800};
    shown().setClientSize(client);
    // All four positions start at 0, so that only the marker under test can appear. Each case also
    // ends by putting its own value back to 0: the two limits share one green, and a left limit
    // still at 6.6 would make the right limit's line count 2.
    Meniscus.fValue = Bottom.fValue = FitLeftLim = FitRightLim = 0;
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        float& value = c.param ? c.param->fValue : *c.limit;
        value = 6.6f;
        const std::vector<std::string> line = BandLine(ScreenX(6.6f, client), c.color, client);
        ASSERT_TRUE(Paint());
        EXPECT_EQ(CountRuns(Painted(), line), 1);

        MarkerLines.*c.hidden = 1;
        ASSERT_TRUE(Paint());
        EXPECT_EQ(CountRuns(Painted(), line), 0) << "hidden";
        MarkerLines.*c.hidden = 0;

        // Light-scattering data keeps the two fitting limits but leaves out the meniscus and
        // bottom lines, which is what drawnForDls records for each case.
        bDlsData = 1;
        ASSERT_TRUE(Paint());
        EXPECT_EQ(CountRuns(Painted(), line), c.drawnForDls ? 1 : 0) << "light-scattering data";
        bDlsData = 0;

        value = 0;
        ASSERT_TRUE(Paint());
        // The line is looked for where radius 0 would fall on the screen, the place it would take
        // if 0 were treated as a position instead of as unset.
        EXPECT_EQ(CountRuns(Painted(), BandLine(ScreenX(0.0f, client), c.color, client)), 0)
            << "a marker at 0 is not drawn";
    }
}

// The first dash of a variation-range line at pixel x of a 1400 x 1000
// client area (the band 50..475 in 61 equal steps), and the number of dashes
// drawn at x.
std::vector<std::string> FirstDash(int x) {
    // The dash ends at 50 + 425 / 61 = 56.97, which is cut to pixel 56.
    return {"pen " + std::to_string(platform::rgb(200, 200, 200)) + " 0", "copy",
            "move " + Pt({x, 50}), "line " + Pt({x, 56})};
}
// Dashes at x: a move to x followed by a line to x, 6 or 7 pixels long (the
// step of 425 / 61 layout units at this height).
long DashesAt(const std::vector<std::string>& ops, int x) {
    // The comma closes the number, so that looking for x = 10 does not also match a move to 100.
    const std::string move = "move " + std::to_string(x) + ",";
    const std::string line = "line " + std::to_string(x) + ",";
    long n = 0;
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i].rfind(move, 0) == 0 && ops[i + 1].rfind(line, 0) == 0) {
            // What follows the prefix is the y coordinate, so the difference is the length in
            // pixels.
            const int length =
                std::stoi(ops[i + 1].substr(line.size())) - std::stoi(ops[i].substr(move.size()));
            // Each end is cut to a whole pixel separately, hence two lengths: the first dash runs
            // from 50 to 56, the second from 63.9 to 70.9, recorded as 63 to 70. A solid line over
            // the band is 425 long and is not counted.
            n += length == 6 || length == 7 ? 1 : 0;
        }
    }
    return n;
}

TEST_F(WindowPaintTest, VariationRangesArePaintedAsDashedLinesExceptForLightScattering) {
    LoadThreeScans();
    Meniscus.fValue = Bottom.fValue = FitLeftLim = FitRightLim = 0;
    FitControl.fMeniscusMin = 6.05f;
    FitControl.fMeniscusMax = 6.15f;
    // The bottom's maximum is not set here, so it is not among the bounds checked below.
    FitControl.fBottomMin = 7.1f;
    const Size client{1400, 1000};
    ASSERT_TRUE(Paint());
    const std::vector<std::string> painted = Painted();
    for (const float bound : {6.05f, 6.15f, 7.1f}) {
        const int x = ScreenX(bound, client);
        EXPECT_EQ(CountRuns(painted, FirstDash(x)), 1) << bound;
        // With n dashes the band is cut into 2n + 1 steps, so 61 steps give 30 dashes, on steps 0,
        // 2 and so on up to 58; steps 59 and 60 stay empty.
        EXPECT_EQ(DashesAt(painted, x), 30) << bound;
    }
    EXPECT_EQ(CountRuns(painted, FirstDash(ScreenX(0.0f, client))), 0) << "a bound at 0";

    bDlsData = 1;
    ASSERT_TRUE(Paint());
    EXPECT_EQ(CountRuns(Painted(), FirstDash(ScreenX(6.05f, client))), 0);
}

TEST_F(WindowPaintTest, CursorLineIsPaintedInvertedAndRemembered) {
    LoadThreeScans();
    MarkerLines.bCursorMarkerOn = 1;
    MarkerLines.fCursorMarkerPos = 6.8f;
    ASSERT_TRUE(Paint());
    const int x = ScreenX(6.8f, {1400, 1000});
    EXPECT_TRUE(ContainsRun(Painted(), BandLine(x, 0, {1400, 1000}, true)));
    // The position is remembered because the line is drawn by inverting: it can only be removed by
    // inverting again at the same x.
    EXPECT_EQ(iLastCursorX, x);
}

TEST_F(WindowPaintTest, CursorLineDrawnTwiceAtOneXRestoresAndZeroRemovesIt) {
    window->fPlotScaleY = 1000;
    const Size client{1400, 1000};
    window->DrawCursorMarker(300, true);
    window->DrawCursorMarker(300, true);
    const std::vector<std::string> line = BandLine(300, 0, client, true);
    std::vector<std::string> twice = line;
    // The first two entries set the pen and the drawing mode. They are skipped for the second
    // stroke, as one call sets them once and then draws both lines.
    twice.insert(twice.end(), line.begin() + 2, line.end());
    EXPECT_TRUE(ContainsRun(Describe(shown().directDrawing()), twice))
        << "the second call inverts the first line back, then inverts it again";

    shown().clearDirectDrawing();
    // Position 0 means no line: the call inverts the remembered line at 300 away and draws nothing
    // in its place.
    window->DrawCursorMarker(0, true);
    EXPECT_EQ(iLastCursorX, 0);
    const std::vector<std::string> removal = Describe(shown().directDrawing());
    EXPECT_TRUE(ContainsRun(removal, line));
    EXPECT_EQ(std::count(removal.begin(), removal.end(), "move 300,50"), 1) << "no new line";

    shown().clearDirectDrawing();
    // The remembered position is now 0, so there is neither an old line to remove nor a new one to
    // draw.
    window->DrawCursorMarker(0, true);
    const std::vector<std::string> none = Describe(shown().directDrawing());
    EXPECT_EQ(std::count_if(none.begin(), none.end(),
                            [](const auto& op) { return op.rfind("line", 0) == 0; }),
              0);
}

TEST_F(WindowPaintTest, DashedLinesSplitTheBandIntoEqualDashesAndGaps) {
    window->fPlotScaleY = 1000;
    const Rgb grey = platform::rgb(200, 200, 200);
    // A count of 1 is a case of its own: it gives a solid line over the whole band, not one dash
    // of a third of it.
    window->DrawMarkerLines(100, grey, 1);
    EXPECT_TRUE(ContainsRun(Describe(shown().directDrawing()), BandLine(100, grey, {1400, 1000})));

    // Zero and negative counts draw no line at all.
    for (int n : {0, -2}) {
        shown().clearDirectDrawing();
        window->DrawMarkerLines(100, grey, n);
        const std::vector<std::string> drawn = Describe(shown().directDrawing());
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                [](const auto& op) { return op.rfind("line", 0) == 0; }),
                  0);
    }

    // Three dashes over the band 50..475: step 425 / 7, dashes from 50, 171.4
    // and 292.9, each 60.7 long; the last two steps stay empty.
    shown().clearDirectDrawing();
    // The ends are cut, not rounded: 50 to 110.7 gives 110, 171.4 to 232.1 gives 171 and 232, and
    // 292.9 to 353.6 gives 292 and 353.
    window->DrawMarkerLines(100, grey, 3);
    const std::vector<std::string> dashes = {"move 100,50",  "line 100,110", "move 100,171",
                                             "line 100,232", "move 100,292", "line 100,353"};
    EXPECT_TRUE(ContainsRun(Describe(shown().directDrawing()), dashes));
}

TEST_F(WindowPaintTest, RubberBandIsAnInvertedOutlineOnlyWhileHeldAndNotEmpty) {
    window->hXorDC = std::make_unique<platform::MetafileRecorder>(platform::Rect{0, 0, 1400, 1000});
    // A borrowed pointer to the recorder that the window now owns; it is valid only as long as
    // hXorDC is not replaced.
    auto* recorder = static_cast<platform::MetafileRecorder*>(window->hXorDC.get());
    DrawXorRectangle(*window, 10, 20, 110, 220);
    EXPECT_TRUE(recorder->close()->ops().empty()) << "no rubber band is held";

    window->bXorActive = 1;
    // The flag is up, but both corners are the same point, so the rectangle is empty.
    DrawXorRectangle(*window, 10, 20, 10, 20);
    EXPECT_TRUE(recorder->close()->ops().empty()) << "a click without a drag leaves no mark";

    DrawXorRectangle(*window, 10, 20, 110, 220);
    EXPECT_TRUE(ContainsRun(Describe(*recorder->close()),
                            {"invert", "polyline 10,20 10,220 110,220 110,20 10,20"}));
    window->bXorActive = 0;
}

TEST_F(WindowPaintTest, ReplayDataPlotDrawsThePlotItsMarkersAndFitCurves) {
    LoadThreeScans();
    const Size client{800, 600};
    shown().setClientSize(client);
    // This paint brings the plot scales to the 800 x 600 client area before anything is replayed
    // outside painting.
    ASSERT_TRUE(Paint());
    Meniscus.fValue = 6.1f;
    MarkerLines.bHideBottom = 1;
    CurrentPlots.bFitCurvesValid = 1;
    // Scans and points are both counted from 1. The fit lies 2 % below the data, so that its
    // curves are not the same as the data curves.
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            ppFit[s][k] = 0.98f * ppData[s][k];
        }
    }
    shown().clearDirectDrawing();
    window->ReplayDataPlot();
    const std::vector<std::string> drawn = Describe(shown().directDrawing());
    EXPECT_TRUE(ContainsRun(drawn, Replayed(*DataPlotMetafile(), client)));
    EXPECT_TRUE(
        ContainsRun(drawn, BandLine(ScreenX(6.1f, client), platform::rgb(255, 0, 0), client)));
    EXPECT_FALSE(ContainsRun(
        drawn, BandLine(ScreenX(Bottom.fValue, client), platform::rgb(0, 0, 255), client)));
    // The fitted curves are drawn from the meniscus on, which lies inside
    // the scans here.
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    // The second scan in display order: the curve is looked up through piScanOrder, while its
    // colour goes by the place 2 itself.
    const CCurve& curve = *ppFitCurves[piScanOrder[2]];
    int first = 1;
    // The point number first counts from 1 but At counts from 0, hence the minus 1. The loop ends
    // only because the scan has points at or beyond 6.1.
    while (curve.X()->At(std::uint32_t(first - 1)) < 6.1f) {
        ++first;
    }
    // Were the first point already at the meniscus, the cut curve and the whole curve would be the
    // same, and the last check on the whole curve could not hold.
    ASSERT_GT(first, 1);
    const std::vector<std::string> fit = Replayed(
        *plot.MakeCurveRangeMetafile(curve, first, int(curve.Count()), ScanColor(2), -1, 1),
        client);
    EXPECT_TRUE(ContainsRun(drawn, fit));
    const std::vector<std::string> whole =
        Replayed(*plot.MakeCurveMetafile(curve, ScanColor(2), -1, 1), client);
    EXPECT_FALSE(ContainsRun(drawn, whole)) << "no line through the air gap";

    // Hiding the data hides everything this replay draws, the markers and fit curves included.
    CurrentPlots.bShowData = 0;
    shown().clearDirectDrawing();
    window->ReplayDataPlot();
    EXPECT_TRUE(Describe(shown().directDrawing()).empty());
}

TEST_F(WindowPaintTest, ReplayOfTheResidualsNeedsTheResidualPlot) {
    LoadThreeScans();
    bShowResidualsHistogram = 1;
    // No paint or layout runs in this test, so the pictures are brought up to date by hand, the
    // residuals before their histogram.
    UpdateResiduals(true);
    UpdateResidualHistogram();
    ASSERT_TRUE(HistogramPlotMetafile());
    const Size client{1400, 1000};

    window->ReplayDataAndResidualPlots();
    std::vector<std::string> drawn = Describe(shown().directDrawing());
    EXPECT_TRUE(ContainsRun(drawn, Replayed(*ResidualPlotMetafile(), client)));
    EXPECT_TRUE(ContainsRun(drawn, Replayed(*HistogramPlotMetafile(), client)));

    bDlsData = 1;
    shown().clearDirectDrawing();
    window->ReplayDataAndResidualPlots();
    drawn = Describe(shown().directDrawing());
    EXPECT_TRUE(ContainsRun(drawn, Replayed(*ResidualPlotMetafile(), client)));
    EXPECT_FALSE(ContainsRun(drawn, Replayed(*HistogramPlotMetafile(), client)))
        << "no histogram for light-scattering data";
    bDlsData = 0;

    // Light scattering is off again, so only the missing residual plot can explain that nothing is
    // drawn, not even the histogram.
    CurrentPlots.pResidualPlot.reset();
    shown().clearDirectDrawing();
    window->ReplayDataAndResidualPlots();
    EXPECT_TRUE(Describe(shown().directDrawing()).empty());
}

TEST_F(WindowPaintTest, FitLimitMarkersAreDrawnAtTheirPlacesEvenWhenHidden) {
    LoadThreeScans();
    ASSERT_TRUE(Paint());
    const Size client{1400, 1000};
    FitLeftLim = 6.2f;
    FitRightLim = 7.0f;
    Meniscus.fValue = 6.05f;
    Bottom.fValue = 7.15f;
    // Both hidden markers are still expected below: DrawFitLimitMarkers does not heed the hide
    // flags, while Paint does.
    MarkerLines.bHideMeniscus = MarkerLines.bHideRightLimit = 1;
    // Of the ranges the load set, the bottom's maximum alone.
    FitControl.fMeniscusMin = FitControl.fMeniscusMax = FitControl.fBottomMin = 0;
    FitControl.fBottomMax = 7.2f;
    shown().clearDirectDrawing();
    window->DrawFitLimitMarkers();
    std::vector<std::string> expected;
    for (const auto& [value, color] :
         std::vector<std::pair<float, Rgb>>{{7.0f, MarkerLines.crFitLimit},
                                            {6.2f, MarkerLines.crFitLimit},
                                            {6.05f, MarkerLines.crMeniscus},
                                            {7.15f, MarkerLines.crBottom}}) {
        const std::vector<std::string> line = BandLine(ScreenX(value, client), color, client);
        expected.insert(expected.end(), line.begin(), line.end());
    }
    const std::vector<std::string> dash = FirstDash(ScreenX(7.2f, client));
    expected.insert(expected.end(), dash.begin(), dash.end());
    std::vector<std::string> lines;
    // Only pen, mode, move and line entries are kept, so that the strokes can be compared one by
    // one in the order they were drawn.
    for (const std::string& op : Describe(shown().directDrawing())) {
        if (op.rfind("pen", 0) == 0 || op == "copy" || op.rfind("move", 0) == 0 ||
            op.rfind("line", 0) == 0) {
            lines.push_back(op);
        }
    }
    // Without this check, resize could lengthen a list that is too short with empty strings.
    ASSERT_GE(lines.size(), expected.size());
    // Only the first of the 30 dashes is in the expected list, so the rest is cut off here and
    // counted separately at the end.
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected) << "right and left limit, meniscus, bottom, then the ranges";
    EXPECT_EQ(DashesAt(Describe(shown().directDrawing()), ScreenX(7.2f, client)), 30);
}

// Fit's repair of a maximum meniscus beyond the left fitting limit, agreed
// to, erases the old range line in white and draws the dashed range line at
// the new limit, both at their places on the data plot.
TEST_F(WindowPaintTest, FitsRangeRepairMovesTheRangeLineOnTheDataPlot) {
    LoadThreeScans();
    const Size client{1400, 1000};
    ASSERT_TRUE(Paint());
    const modeltest::Keep<RunEngineTable, std::uint8_t, std::uint8_t> kept{
        RunEngines, bWizardMessages, bFlagStrongGradients};
    // The table is emptied and given a fit engine that does nothing, so no fit is computed and the
    // drawing comes from CmFit's own steps.
    RunEngines = RunEngineTable{};
    RunEngines.fitDiscreteModel = [](TXLAWindow*) {};
    bWizardMessages = 0;
    bFlagStrongGradients = 0;
    Meniscus.bFloated = 1;
    FitLeftLim = 6.05f;
    // The maximum lies 0.05 beyond the left limit of 6.05. The repair puts it 0.001 inside the
    // limit: 6.05 - 0.001 = 6.049.
    FitControl.fMeniscusMax = 6.10f;
    // Queued before CmFit, because the question is asked and answered within that call.
    session.answer(platform::IdYes, "Fix by repositioning maximum meniscus?");
    shown().clearDirectDrawing();
    window->CmFit();
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.049f);
    const std::vector<std::string> drawn = Describe(shown().directDrawing());
    // The old dashes are erased by one solid white line over the whole band, which is why no piece
    // of dash length is found at 6.10 below.
    EXPECT_EQ(
        CountRuns(drawn, BandLine(ScreenX(6.10f, client), platform::rgb(255, 255, 255), client)),
        1);
    EXPECT_EQ(DashesAt(drawn, ScreenX(6.049f, client)), 30);
    EXPECT_EQ(DashesAt(drawn, ScreenX(6.10f, client)), 0);
}

}  // namespace

namespace {

// The first repaint after Run or Fit shows the fit information with the rmsd
// of the fit now held, in device units at x = 10; it is drawn once, so a
// later repaint leaves it out.
TEST_F(WindowPaintTest, TheFirstPaintAfterRunOrFitShowsTheFitInformation) {
    LoadThreeScans();
    const modeltest::Keep<RunEngineTable, std::uint8_t, std::uint8_t, std::uint8_t> kept{
        RunEngines, bWizardMessages, bFlagStrongGradients, bFitInfoPending};
    RunEngines = RunEngineTable{};
    // Every fit point 0.01 above its data: the rmsd is 0.01. Like every
    // engine that computes fits, it marks them current.
    auto offsetFit = [](TXLAWindow*) {
        for (int i = 1; i <= nScans; ++i) {
            for (int k = 1; k <= pnPoints[i]; ++k) {
                ppFit[i][k] = ppData[i][k] + 0.01f;
            }
        }
        CurrentPlots.bFitCurvesValid = 1;
    };
    RunEngines.runDiscreteSed = offsetFit;
    RunEngines.fitDiscreteModel = offsetFit;
    RunEngines.displayBestParams = [](TXLAWindow*) {};
    bWizardMessages = 0;
    bFlagStrongGradients = 0;
    // Reads the most recent recorded paint, so it has to be called after the Paint it is meant to
    // check.
    auto rmsdLines = [this] {
        std::vector<std::string> found;
        for (const std::string& line : Painted()) {
            if (line.starts_with("text 10,50 rmsd=")) {
                found.push_back(line);
            }
        }
        return found;
    };
    for (const int command : {213, 215}) {  // Run, Fit
        SCOPED_TRACE(command);
        // Cleared for each command, so that the value shown must come from this run; otherwise Fit
        // could pass with the 0.01 left by Run.
        FitControl.fRmsd = 0;
        if (command == 213) {
            window->CmRun();
        } else {
            window->CmFit();
        }
        EXPECT_EQ(bFitInfoPending, 1);
        ASSERT_TRUE(Paint());
        const std::vector<std::string> shownOnce = rmsdLines();
        ASSERT_EQ(shownOnce.size(), 1u) << "the fit information is drawn by the paint";
        EXPECT_TRUE(shownOnce[0].starts_with("text 10,50 rmsd=0.0100")) << shownOnce[0];
        EXPECT_EQ(bFitInfoPending, 0);
        ASSERT_TRUE(Paint());
        EXPECT_TRUE(rmsdLines().empty()) << "later repaints leave it out";
    }

    // In the EQ TEST mode the information stays pending.
    bFitInfoPending = 1;
    // The flag is raised by hand, without a new fit. In this mode the paint succeeds but neither
    // draws the text nor clears the flag.
    bEqTestMode = 1;
    ASSERT_TRUE(Paint());
    bEqTestMode = 0;
    EXPECT_TRUE(rmsdLines().empty());
    EXPECT_EQ(bFitInfoPending, 1);
}

}  // namespace
