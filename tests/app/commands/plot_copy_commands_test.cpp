// The picture copies of the data plot, the residual plot and the histogram:
// their questions, black curves and joined points on the copy only, every
// curve's own colour and style in the window afterwards, nothing without the
// plot; and the display commands Set Range, Update, Show Residuals and Show
// Data; Show Last Fit Info Again.
#include "fitting/fit_info_text.h"
#include "plot/data_plot_zoom.h"
#include "tests/app/window_paint_fixture.h"

namespace {

using namespace window_paint_test;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// The tests look at pictures through Describe, which turns the drawing into lines of text, one for
// each operation. The helpers count operations by how their line begins, so they depend on that
// wording.
class PlotCopyTest : public WindowPaintTest {
  protected:
    void Command(int id) { window->DispatchCommand(id); }
    std::vector<std::string> CopiedPicture() const {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The test
        // goes on after a failure, hence the guard before back() is called on a list that may be
        // empty.
        const std::vector<Event> copies = session.events(Event::Kind::ClipboardPicture);
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? std::vector<std::string>{} : Describe(*copies.back().picture);
    }
    static int Pens(const std::vector<std::string>& ops, Rgb color) {
        // The closing space makes the colour match as a whole: "pen 25 " does not match a line
        // that begins with "pen 255 ".
        const std::string pen = "pen " + std::to_string(color) + " ";
        return static_cast<int>(std::count_if(
            ops.begin(), ops.end(), [&](const std::string& op) { return op.rfind(pen, 0) == 0; }));
    }
    // A polyline counts as one however many points it has. The number is good for telling two
    // copies apart, not for counting segments.
    static int Lines(const std::vector<std::string>& ops) {
        return static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const std::string& op) {
            return op.rfind("line ", 0) == 0 || op.rfind("polyline", 0) == 0;
        }));
    }
    // Each curve's colour and style in the plot.
    static std::vector<std::pair<Rgb, int>> Looks(const CWINPlot& plot) {
        // The list follows the curve index, so comparing two lists also shows a curve that was
        // added, lost or moved.
        std::vector<std::pair<Rgb, int>> looks;
        for (int i = 0; i < plot.nCurves; ++i) {
            looks.emplace_back(plot.GetCurveColor(i), plot.GetCurveStyle(i));
        }
        return looks;
    }
};

}  // namespace

// The answers to the two questions of the data plot's copy, in the order they are asked.
struct DataCopyCase {
    const char* what;
    platform::Answer join, black;
};

TEST_F(PlotCopyTest, TheDataPlotIsCopiedAsAskedAndShownAsBefore) {
    LoadThreeScans();
    CWINPlot& data = *CurrentPlots.pDataPlot;
    // A curve drawn as lines (Data Mark Size -1) and one in a colour of its own.
    data.SetCurveStyle(1, -1);
    data.SetCurveColor(2, platform::rgb(10, 120, 30));
    const auto before = Looks(data);
    const auto residualsBefore = Looks(*CurrentPlots.pResidualPlot);
    const DataCopyCase cases[] = {
        {"symbols in colour", IdNo, IdNo},
        {"joined in black", IdYes, IdYes},
    };
    // The count of each case, kept until after the loop, where the unjoined copy is compared with
    // the joined one.
    std::vector<int> lines;
    for (const DataCopyCase& c : cases) {
        // CopiedPicture expects exactly one picture in the transcript, so the one of the case
        // before must go.
        session.clearTranscript();
        session.answer(c.join, "connect data points with lines?");
        session.answer(c.black, "Paint Black and White?");
        Command(205);
        for (const Event& box : session.events(Event::Kind::Box)) {
            EXPECT_EQ(box.caption, "Copy Data Plot to Clipboard") << c.what;
        }
        const std::vector<std::string> copy = CopiedPicture();
        // Black pens are expected in the coloured copy as well. What tells a black copy is that
        // the scan's own colour is missing from it.
        const int black = Pens(copy, platform::rgb(0, 0, 0));
        const int scanColoured = Pens(copy, ScanColor(1));
        lines.push_back(Lines(copy));
        if (c.black == IdYes) {
            EXPECT_EQ(scanColoured, 0) << c.what;
        } else {
            EXPECT_GT(scanColoured, 0) << c.what;
        }
        EXPECT_GT(black, 0) << c.what;
        EXPECT_EQ(Looks(data), before) << c.what;
        EXPECT_EQ(Looks(*CurrentPlots.pResidualPlot), residualsBefore) << c.what;
        // Looks reads the settings of the curves, while this draws the plot anew and so shows that
        // the settings reach the picture.
        EXPECT_GT(Pens(Describe(*DataPlotMetafile()), ScanColor(1)), 0)
            << c.what << ": the window's picture is in colour again";
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
    EXPECT_NE(lines[0], lines[1]) << "the joined copy draws its curves as lines";
}

TEST_F(PlotCopyTest, TheResidualPlotIsCopiedInBlackOnYes) {
    LoadThreeScans();
    const auto before = Looks(*CurrentPlots.pResidualPlot);
    session.answer(IdYes, "Paint Black and White?");
    Command(206);
    EXPECT_EQ(session.events(Event::Kind::Box)[0].caption, "Copy Residuals Plot to Clipboard");
    const std::vector<std::string> copy = CopiedPicture();
    EXPECT_EQ(Pens(copy, ScanColor(1)), 0);
    // The curves are black on the copy only: their colours in the plot must equal those read
    // before the command.
    EXPECT_EQ(Looks(*CurrentPlots.pResidualPlot), before);
    EXPECT_GT(Pens(Describe(*ResidualPlotMetafile()), ScanColor(1)), 0);
}

TEST_F(PlotCopyTest, WithoutThePlotNothingIsAskedOrCopiedAndEachSaysWhy) {
    // No scans are loaded here, so neither plot exists. No answer is queued either: a question
    // would have nothing to meet it.
    for (int id : {205, 206}) {
        Command(id);
    }
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Copy Data Plot");
    EXPECT_EQ(boxes[1].caption, "Copy Residuals Plot");
    for (const Event& box : boxes) {
        EXPECT_EQ(box.text, "no data are loaded");
    }
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    EXPECT_TRUE(session.events(Event::Kind::ClipboardPicture).empty());
}

TEST_F(PlotCopyTest, TheHistogramIsCopiedOnlyWhenSwitchedOn) {
    LoadThreeScans();
    Command(945);
    // at(0) throws when no box was shown, which fails the test in place of reading past the end.
    EXPECT_EQ(session.events(Event::Kind::Box).at(0).text,
              "sorry, needs to be switched on in Display menu first");
    EXPECT_EQ(session.events(Event::Kind::Box).at(0).caption,
              "Copy Residuals Histogram to Clipboard");
    EXPECT_TRUE(session.events(Event::Kind::ClipboardPicture).empty());
    // The switch alone is not enough for the copy: the histogram is brought up to date before the
    // command is tried again.
    bShowResidualsHistogram = 1;
    UpdateResidualHistogram();
    Command(945);
    // The transcript was not cleared, so the single picture also confirms that the first try
    // copied none.
    EXPECT_EQ(session.events(Event::Kind::ClipboardPicture).size(), 1u);
}

TEST_F(PlotCopyTest, ARefusedClipboardIsSaid) {
    LoadThreeScans();
    session.refuseClipboard(true);
    // Both questions are answered although the copy fails, since they come before the clipboard is
    // opened.
    session.answer(IdNo).answer(IdNo);
    Command(205);
    EXPECT_TRUE(session.shownBox("could not open the clipboard"));
}

TEST_F(PlotCopyTest, SetRangeShowsTheRangeInOrderAndKeepsNineLevels) {
    // The two texts are what the user types, the two numbers the range expected afterwards, lower
    // limit first.
    struct RangeCase {
        const char* xMin;
        const char* xMax;
        float lowX, highX;
    };
    LoadThreeScans();
    const RangeCase cases[] = {
        {"7.0", "6.0", 6.0f, 7.0f},
        {"6.2", "6.8", 6.2f, 6.8f},
    };
    for (const RangeCase& c : cases) {
        // The prompts go x minimum, x maximum, y minimum, y maximum. The y pair is typed the wrong
        // way round in both cases, so 0.1 must end up as the minimum. In the first case x is
        // reversed too: 7.0 and 6.0 become 6 to 7.
        session.enter(c.xMin).enter(c.xMax).enter("0.5").enter("0.1");
        Command(207);
        // The level is read after the command, because each new range is stored at a level of its
        // own until the top one is reached.
        EXPECT_FLOAT_EQ(fZoomXMin[nZoomLevel], c.lowX) << c.xMin;
        EXPECT_FLOAT_EQ(fZoomXMax[nZoomLevel], c.highX) << c.xMin;
        EXPECT_FLOAT_EQ(fZoomYMin[nZoomLevel], 0.1f);
        EXPECT_FLOAT_EQ(CurrentPlots.pDataPlot->fXMin, c.lowX);
        EXPECT_FLOAT_EQ(CurrentPlots.pDataPlot->fXMax, c.highX);
    }
    // Ten more ranges fill the levels. Once they are full a new range must still be taken: the
    // last maximum typed is 6.5 + 0.09 = 6.59, and it is found at the top level.
    for (int k = 0; k < 10; ++k) {
        session.enter("6.1").enter(std::to_string(6.5 + 0.01 * k)).enter("0").enter("1");
        Command(207);
    }
    EXPECT_EQ(nZoomLevel, kTopZoomLevel);
    EXPECT_NEAR(fZoomXMax[kTopZoomLevel], 6.59f, 1e-5f);
    const int level = nZoomLevel;
    // Cancel comes at the second prompt, when one value has already been typed. That value must
    // not open a new level.
    session.enter("6.1").cancel();
    Command(207);
    EXPECT_EQ(nZoomLevel, level) << "Cancel ends the command";
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(PlotCopyTest, SetRangeStartsWithTheShownRangeAndTakesItOnOk) {
    LoadThreeScans();
    session.enter("6.2").enter("6.8").enter("0").enter("1");
    Command(207);
    session.clearTranscript();
    session.enterShown().enterShown().enterShown().enterShown();
    Command(207);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].initial, "6.200000");
    EXPECT_EQ(prompts[1].initial, "6.800000");
    // The texts are compared exactly: the zero is offered in exponent form, the other three limits
    // as plain decimals.
    EXPECT_EQ(prompts[2].initial, "0.000000e+00");
    EXPECT_EQ(prompts[3].initial, "1.000000");
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
    // Reading the offered texts back must give the same range, so that OK on all four prompts
    // changes nothing.
    EXPECT_FLOAT_EQ(CurrentPlots.pDataPlot->fXMin, 6.2f);
    EXPECT_FLOAT_EQ(CurrentPlots.pDataPlot->fYMax, 1.0f);
}

TEST_F(PlotCopyTest, ShowResidualsAndShowDataSwitchThePlotsAndKeepTheZoom) {
    LoadThreeScans();
    session.enter("6.2").enter("6.8").enter("0").enter("1");
    Command(207);
    Command(209);
    EXPECT_FALSE(CurrentPlots.bShowResiduals);
    EXPECT_FALSE(shown().isChecked(209));
    // Measured while the data plot has the area to itself. The coordinate grows downwards, so a
    // smaller bottom later means a shorter plot.
    const int fullBottom = CurrentPlots.pDataPlot->nBottom;
    Command(209);
    EXPECT_TRUE(CurrentPlots.bShowResiduals);
    EXPECT_TRUE(shown().isChecked(209));
    EXPECT_LT(CurrentPlots.pDataPlot->nBottom, fullBottom) << "both plots share the area";
    Command(232);
    EXPECT_FALSE(CurrentPlots.bShowData);
    EXPECT_FALSE(shown().isChecked(232));
    // The plot object stays when the data are hidden, and its range is still there to read.
    EXPECT_FLOAT_EQ(CurrentPlots.pDataPlot->fXMin, 6.2f) << "the zoom is kept";
    EXPECT_FLOAT_EQ(CurrentPlots.pDataPlot->fXMax, 6.8f);
}

TEST_F(PlotCopyTest, UpdateRepaintsWithErasing) {
    LoadThreeScans();
    // Loading may already have asked for repaints, so only the difference is checked.
    const int requests = shown().invalidateCount();
    Command(257);
    EXPECT_EQ(shown().invalidateCount(), requests + 1);
}

// Show Last Fit Info Again (517) before any Run or Fit says in one line that
// no fit has been made and draws nothing; with a computed model (this window
// has no engines: the flag a Run leaves stands for one) it writes every line
// of the fit text on the window again, and nothing else.
TEST_F(PlotCopyTest, ShowLastFitInfoWritesTheFitTextAgain) {
    LoadThreeScans();
    // The list must be empty before the command, or the check after it could not tell whose
    // drawing it sees.
    shown().clearDirectDrawing();
    Command(517);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "no fit has been made yet: Run or Fit a model first");
    EXPECT_EQ(boxes[0].caption, "Show Last Fit Info Again");
    EXPECT_TRUE(shown().directDrawing().empty());

    CurrentPlots.bFitCurvesValid = 1;
    // The expected lines are composed from the same state the command will read, so nothing may
    // change between this call and the command.
    const std::vector<FitInfoLine> lines = ComposeFitInfoLines();
    ASSERT_FALSE(lines.empty());
    shown().clearDirectDrawing();
    Command(517);
    std::vector<std::string> texts;
    for (const std::string& op : Describe(shown().directDrawing())) {
        if (op.rfind("text ", 0) == 0) {
            texts.push_back(op);
        }
    }
    ASSERT_EQ(texts.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The space before the text makes sure that the drawn text ends with the whole line. The y
        // position is then looked for between a comma and a space, so that 40 is not found in 400.
        EXPECT_TRUE(texts[i].ends_with(" " + lines[i].text)) << texts[i];
        EXPECT_NE(texts[i].find("," + std::to_string(lines[i].y) + " "), std::string::npos)
            << texts[i];
    }
}
