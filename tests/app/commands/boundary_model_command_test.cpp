// "transform g(s*) (as ASCII) to direct boundary model" (533) as a user
// meets it: the explanation, the file dialog, the model of the scans from a
// six-column g(s*) file with the fits shown; a cancelled dialog, a file that
// cannot be read and a file of one row change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/distribution_display.h"
#include "plot/main_plots.h"
#include "state/run_state.h"
#include "tests/support/gs_boundary_data.h"

namespace {

using platform::headless::Event;

// Runs command 533 on scans whose exact boundary is known and checks the fit curves it writes, or
// that it leaves them alone when it cannot go on. LoadStepScans makes the scans, attaches their
// fit arrays and marks every fit point with -1, and FitsUntouched later looks for that mark. The
// file choice or Cancel is queued in the session before the command runs. The explanation box
// comes first whenever scans are loaded, so a failure shows up as a second box.
constexpr const char* kExplanation =
    "1) calculate g(s*) by dcdt (uncorrected s)\n2) write graph data to disk as ASCII (with "
    "error estimates)";

class BoundaryModelCommand : public ModelWindowFixture {
  protected:
    // The plots are deleted before the data set they were built from, and the base class comes
    // last.
    void TearDown() override {
        ClearDistribution(false);
        DeleteDataPlots();
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
        bFitInfoPending = 0;
        ModelWindowFixture::TearDown();
    }
    // The exact signal of a 5 S boundary for scan j at point p. It generates the data and is also
    // the reference for the fit.
    static double StepAt5S(int j, int p) { return gs_boundary::Step(5.0, j, ppRadius[j][p]); }
    void LoadStepScans() {
        gs_boundary::MakeScans(StepAt5S);
        for (int i = 1; i <= nScans; ++i) {
            AttachScanViews(i, true);
            // Points are counted from 1, so the fill runs from +1 up to, but not including,
            // pnPoints[i] + 1.
            std::fill(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1, -1.0f);
        }
        BuildDataPlots();
        ASSERT_TRUE(CurrentPlots.pDataPlot);
        CurrentPlots.bFitCurvesValid = 0;
        session.clearTranscript();
    }
    // An exact comparison works because the mark is stored and compared as the same float literal,
    // with no arithmetic between.
    static bool FitsUntouched() {
        for (int j = 1; j <= nScans; ++j) {
            for (int p = 1; p <= pnPoints[j]; ++p) {
                if (ppFit[j][p] != -1.0f) {
                    return false;
                }
            }
        }
        return true;
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    std::string GsFile() { return session.tempFolder() + "/gs.dat"; }
};

TEST_F(BoundaryModelCommand, ExplainsTheFileThenModelsTheScans) {
    EXPECT_TRUE(menu().isEnabled(533));
    LoadStepScans();
    // The table describes the same 5 S boundary that made the scans, so the model should reproduce
    // them almost exactly.
    const gs_boundary::GsTable table(gs_boundary::SingleSliceAt5S);
    table.Write(GsFile());
    session.choose({GsFile()});
    Command(533);

    const std::vector<Event> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, kExplanation);
    EXPECT_EQ(boxes[0].caption, "Make direct boundary model from g(s*)");
    const std::vector<Event> dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select g*(s) ASCII file from dcdt analysis");

    double worst = 0;
    for (int j = 1; j <= nScans; ++j) {
        // Only points from piFitFirst to piFitLast, both included, are compared; those outside the
        // fit range do not count.
        for (int p = piFitFirst[j]; p <= piFitLast[j]; ++p) {
            worst = std::max(worst, std::fabs(ppFit[j][p] - StepAt5S(j, p)));
        }
    }
    EXPECT_LT(worst, 1e-5);
    EXPECT_LT(FitControl.fRmsd, 1e-5f);
    EXPECT_TRUE(CurrentPlots.bFitCurvesValid);
    EXPECT_TRUE(bFitInfoPending) << "the next paint shows the rmsd";
}

// What stops the command, and the boxes it then shows after the explanation.
struct Stop {
    const char* name;
    const char* file;  // the file's text; null: the dialog is cancelled
    // When false the file is never written, so the chosen path does not exist and the text in
    // `file` goes unused.
    bool exists;
    const char* message;  // the second box; null: none
};

// Takes the scans and helpers from the command fixture and adds one Stop per test.
class BoundaryModelStops : public BoundaryModelCommand,
                           public ::testing::WithParamInterface<Stop> {};

TEST_P(BoundaryModelStops, AndLeavesTheFits) {
    const Stop& stop = GetParam();
    LoadStepScans();
    if (stop.file == nullptr) {
        session.cancel();
    } else {
        if (stop.exists) {
            ShellFixture::WriteFile(GsFile(), stop.file);
        }
        session.choose({GsFile()});
    }
    Command(533);
    const std::vector<Event> boxes = Boxes();
    // A cancelled dialog is not an error, so it leaves just the explanation; the other cases add
    // one box.
    ASSERT_EQ(boxes.size(), stop.message ? 2u : 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, kExplanation);
    if (stop.message) {
        EXPECT_NE(boxes[1].text.find(stop.message), std::string::npos) << boxes[1].text;
    }
    EXPECT_TRUE(FitsUntouched());
    EXPECT_FALSE(CurrentPlots.bFitCurvesValid);
}

// OneRow is a well-formed row but too few of them, while ShortRows has enough rows with two fields
// instead of six, so the two give different messages.
INSTANTIATE_TEST_SUITE_P(
    BoundaryModelCommand, BoundaryModelStops,
    ::testing::Values(Stop{"Cancelled", nullptr, false, nullptr},
                      Stop{"Unreadable", "", false, "could not open"},
                      Stop{"OneRow", "5.0 10 0 0 0 0\n", true, "fewer than two rows"},
                      Stop{"Empty", "", true, "fewer than two rows"},
                      Stop{"ShortRows", "5.0 10\n5.1 0\n", true, "could not read from"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that gives no table is said in one box after the explanation,
// naming the file and why: empty, a folder, or a field that is no number.
TEST_F(BoundaryModelCommand, AFileThatGivesNoTableIsNamedWithTheReason) {
    LoadStepScans();
    // The folder gets a name of its own beside gs.dat, so both can exist during the loop.
    const std::string folder = GsFile() + ".folder";
    std::filesystem::create_directory(folder);
    const struct {
        const char* name;
        std::string path, text, box;
    } cases[] = {
        {"empty", GsFile(), "", "the g(s*) file " + GsFile() + " holds fewer than two rows"},
        {"folder", folder, "", "could not read " + folder + ": Is a directory"},
        {"junk", GsFile(), "5.0 1\x01\x07\x1b[2J5 0 0 0 0\n5.1 0 0 0 0 0\n",
         GsFile() + ", line 1: 1???[2J5 is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        // Only the plain file is written; the folder's path must stay a directory for its case to
        // mean anything.
        if (c.path == GsFile()) {
            ShellFixture::WriteFile(GsFile(), c.text);
        }
        session.choose({c.path});
        Command(533);
        const std::vector<Event> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
        EXPECT_NE(boxes[1].text.find(c.box), std::string::npos) << boxes[1].text;
        EXPECT_TRUE(FitsUntouched());
    }
}

TEST_F(BoundaryModelCommand, WithoutScansItSaysSoAndAsksNothing) {
    Command(533);
    // A transcript of exactly one entry shows that neither the explanation nor the file dialog
    // appeared.
    ASSERT_EQ(session.transcript().size(), 1u) << session.transcriptText();
    EXPECT_EQ(session.transcript()[0].text, "no data are loaded");
    EXPECT_EQ(session.transcript()[0].caption,
              "transform g(s*) (as ASCII) to direct boundary model");
}

}  // namespace
