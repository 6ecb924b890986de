// The window painted onto a printer page: plots in black on the page and in
// their colours again afterwards, marker lines with the page's pen (the
// reference meniscus too), the distribution plot without the prior, no
// question asked inside the paint, and no erasing repaint asked for.
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace window_paint_test;
using platform::Rgb;

// Paints pages into a recorder and compares the drawing operations as lines of text, so colours
// and positions can be checked without a printer.
class PrintPaintTest : public WindowPaintTest {
  protected:
    // Paints a page of the plots' logical size as the print command would.
    std::vector<std::string> PrintPage() {
        platform::MetafileRecorder page({0, 0, 1400, 1000});
        // The flag is raised for this one paint only. Left on, it would make the tests' later
        // window paints count as printing.
        bPrinting = true;
        const bool painted = window->Paint(page, false, {0, 0, 1400, 1000});
        bPrinting = false;
        EXPECT_TRUE(painted);
        return Describe(*page.close());
    }
    // Counts the operations that select a pen of this colour. The space after the number keeps
    // colour 1 from matching colour 10, and rfind at position 0 accepts a match only at the start
    // of the line.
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
    // The three scans hold curve indices 0 to 2, so the added curve is number 3; ScanColor counts
    // from 1, hence the i - 1 further down.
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

    // Printing in black must leave the stored colours as they were, in the residual plot as well
    // as in the data plot.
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
    // A limit of 0 counts as not set, and no line is drawn for it.
    FitRightLim = 0;
    MarkerLines.bHideBottom = 1;
    const std::vector<std::string> page = PrintPage();
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    // A marker is a vertical line: a move and a line at the same x, from y 50 to y 475. Asking the
    // plot for x keeps the test independent of the axis range.
    const auto line = [&](float value) {
        const int x = plot.PixelX(value);
        return std::vector<std::string>{"move " + Pt({x, 50}), "line " + Pt({x, 475})};
    };
    EXPECT_EQ(CountRuns(page, line(6.05f)), 1);
    EXPECT_EQ(CountRuns(page, line(6.2f)), 1);
    EXPECT_EQ(CountRuns(page, line(7.15f)), 0) << "hidden";
    EXPECT_EQ(CountRuns(page, line(0.0f)), 0) << "at 0";

    BufferSedParams.bBufferMismatchOn = 1;
    BufferSedParams.bMeniscusMismatch = 1;
    // The reference lies this far below the meniscus: 6.05 - 0.02 gives the line expected at 6.03.
    BufferSedParams.dMeniscusDifference = 0.02;
    const std::vector<std::string> withReference = PrintPage();
    // Reset before the check, which needs only the recorded page, so that the mismatch settings do
    // not stay on for later tests.
    BufferSedParams = BufferSedParamsRecord{};
    EXPECT_EQ(CountRuns(withReference, line(6.03f)), 1) << "the reference meniscus";
}

// A c(s) distribution is printed below the data plots; the prior drawn over
// it in the window stays off the page.
TEST_F(PrintPaintTest, TheDistributionIsPrintedWithoutThePrior) {
    modeltest::ModelGlobalsGuard modelGuard;
    LoadThreeScans();
    constexpr int kPoints = 20;
    // The arrays are filled from index 1 to kPoints, hence the extra element; index 0 stays 0.
    float grid[kPoints + 1] = {}, aux[kPoints + 1] = {}, values[kPoints + 1] = {};
    for (int i = 1; i <= kPoints; ++i) {
        grid[i] = static_cast<float>(i);
        values[i] = std::exp(-0.1f * (grid[i] - 8) * (grid[i] - 8));
    }
    bModelContinuous = bModelContinuousInS = 1;
    DistributionPlotArrays arrays;
    arrays.grid = grid;
    arrays.aux = aux;
    arrays.values = values;
    arrays.n = kPoints;
    BuildDistributionPlot(arrays);
    ASSERT_TRUE(pContiDistPlot);
    // The prior arrays have to be allocated before the loop below fills them.
    AllocGridArrays(kPoints);
    nKernelComponents = kPoints;
    for (int i = 1; i <= kPoints; ++i) {
        pMaxEntPrior[i] = 1;
        pMaxEntPriorX[i] = grid[i];
    }
    bPriorEnabled = 1;
    const Rgb priorColor = platform::rgb(255, 100, 100);
    const std::vector<std::string> page = PrintPage();
    const std::vector<std::string> distribution = Describe(*RedrawDistributionPlot());
    // The distribution's operations must occur once on the page as one unbroken run, so a prior
    // drawn in between would fail this as well.
    EXPECT_EQ(CountRuns(page, distribution), 1);
    EXPECT_EQ(Pens(page, priorColor), 0) << "no prior on the page";
    // Painting the window with the same prior shows that its absence from the page is due to
    // printing and not to a prior that was never set up.
    ASSERT_TRUE(Paint());
    EXPECT_GT(Pens(Painted(), priorColor), 0) << "the window shows the prior";
    // The prior is switched off and the count set to 0 before the arrays are freed, so that no
    // paint can reach them afterwards.
    bPriorEnabled = 0;
    nKernelComponents = 0;
    FreeGridArrays();
    ClearDistributionPlot();
}

TEST_F(PrintPaintTest, FitCurvesArePrintedInColourAndAgainInBlack) {
    LoadThreeScans();
    for (int s = 1; s <= nScans; ++s) {
        for (int k = 1; k <= pnPoints[s]; ++k) {
            // Two per cent below the data, so the fit's line runs apart from the data curve and
            // can be told from it.
            ppFit[s][k] = 0.98f * ppData[s][k];
        }
    }
    CurrentPlots.bFitCurvesValid = 1;
    const std::vector<std::string> page = PrintPage();
    const CWINPlot& plot = *CurrentPlots.pDataPlot;
    const CCurve& fit = *ppFitCurves[piScanOrder[2]];
    // Records the one fit curve alone on a page of the same size, which gives the exact operations
    // to look for in the printed page.
    const auto drawn = [&](Rgb color) {
        platform::MetafileRecorder recorder({0, 0, 1400, 1000});
        recorder.play(*plot.MakeCurveMetafile(fit, color, -1, 1), {0, 0, 1400, 1000});
        return Describe(*recorder.close());
    };
    // The same curve has to appear exactly once in each colour; a run counts only if its pen and
    // all its points agree.
    EXPECT_EQ(CountRuns(page, drawn(ScanColor(2))), 1);
    EXPECT_EQ(CountRuns(page, drawn(platform::rgb(0, 0, 0))), 1);
}

}  // namespace
