// The window painted onto a printer page: plots in black on the page and in
// their colours again afterwards, marker lines with the page's pen, no
// question asked inside the paint, and no erasing repaint asked for.
#include "tests/app/window_paint_fixture.h"

namespace {

using namespace window_paint_test;
using platform::Rgb;

class PrintPaintTest : public WindowPaintTest {
  protected:
    // Paints a page of the plots' logical size as the print command would.
    std::vector<std::string> PrintPage() {
        platform::MetafileRecorder page({0, 0, 1400, 1000});
        bPrinting = true;
        const bool painted = window->Paint(page, false, {0, 0, 1400, 1000});
        bPrinting = false;
        EXPECT_TRUE(painted);
        return Describe(*page.close());
    }
    static int Pens(const std::vector<std::string>& ops, Rgb color) {
        const std::string pen = "pen " + std::to_string(color) + " ";
        return static_cast<int>(std::count_if(
            ops.begin(), ops.end(), [&](const std::string& op) { return op.rfind(pen, 0) == 0; }));
    }
};

TEST_F(PrintPaintTest, PlotsArePrintedInBlackAndShownInTheirColoursAfterwards) {
    LoadThreeScans();
    // A curve beyond the scans (as intensity data have) keeps its own colour.
    CWINPlot& data = *CurrentPlots.pDataPlot;
    data.AddCurve(ppDataCurves[1].get());
    const Rgb extra = platform::rgb(10, 120, 30);
    data.SetCurveColor(3, extra);

    const int requests = shown().invalidateCount();
    const std::vector<std::string> page = PrintPage();
    EXPECT_EQ(shown().invalidateCount(), requests) << "a page is painted without erasing";
    EXPECT_GT(Pens(page, platform::rgb(0, 0, 0)), 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Pens(page, ScanColor(i)), 0) << "scan " << i << " is black on the page";
    }
    EXPECT_EQ(Pens(page, extra), 0);

    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(data.GetCurveColor(i - 1), ScanColor(i));
        EXPECT_EQ(CurrentPlots.pResidualPlot->GetCurveColor(i - 1), ScanColor(i));
    }
    EXPECT_EQ(data.GetCurveColor(3), extra);
    const std::vector<std::string> shownPlot = Describe(*DataPlotMetafile());
    EXPECT_GT(Pens(shownPlot, ScanColor(1)), 0) << "the window's picture has its colours again";
    EXPECT_TRUE(session.transcript().empty()) << "printing asks nothing inside the paint";
}

TEST_F(PrintPaintTest, MarkerLinesAreDrawnWithThePagesPenUnlessZeroOrHidden) {
    LoadThreeScans();
    Meniscus.fValue = 6.05f;
    Bottom.fValue = 7.15f;
    FitLeftLim = 6.2f;
    FitRightLim = 0;
    MarkerLines.bHideBottom = 1;
    const std::vector<std::string> page = PrintPage();
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    const auto line = [&](float value) {
        const int x = plot.PixelX(value);
        return std::vector<std::string>{"move " + Pt({x, 50}), "line " + Pt({x, 475})};
    };
    EXPECT_EQ(CountRuns(page, line(6.05f)), 1);
    EXPECT_EQ(CountRuns(page, line(6.2f)), 1);
    EXPECT_EQ(CountRuns(page, line(7.15f)), 0) << "hidden";
    EXPECT_EQ(CountRuns(page, line(0.0f)), 0) << "at 0";
}

TEST_F(PrintPaintTest, FitCurvesArePrintedInColourAndAgainInBlack) {
    LoadThreeScans();
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            ppFit[s][k] = 0.98f * ppData[s][k];
        }
    }
    CurrentPlots.bFitCurvesValid = 1;
    const std::vector<std::string> page = PrintPage();
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    const CCurve& fit = *ppFitCurves[piScanOrder[2]];
    const auto drawn = [&](Rgb color) {
        platform::MetafileRecorder recorder({0, 0, 1400, 1000});
        recorder.play(*plot.MakeCurveMetafile(fit, color, -1, 1), {0, 0, 1400, 1000});
        return Describe(*recorder.close());
    };
    EXPECT_EQ(CountRuns(page, drawn(ScanColor(2))), 1);
    EXPECT_EQ(CountRuns(page, drawn(platform::rgb(0, 0, 0))), 1);
}

}  // namespace
