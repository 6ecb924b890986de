// Fit Time Dependent s,M (266) as a user meets it: the refusals, the set size
// asked again when it exceeds the scans, the increasing series on generated
// noise-free scans of one species (4.4 S, 6e-7 cm^2/s, 50000 rpm), its files
// in the current folder, the plot on the clipboard, and the model run again
// from the parameters the series started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/synthetic_data.h"
#include "distributions/time_dependence.h"
#include "fitting/rmsd.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/app/commands/fit_window_fixture.h"
#include "tests/support/generate_single_script.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

constexpr float kTimeDependenceTrueS = 4.4f;  // S
constexpr float kTimeDependenceTrueD = 6.0f;  // 1e-7 cm^2/s
constexpr const char* kSwitchFirst =
    "please switch to experimental initial  condition (in parameter box) and load initial scan";

std::vector<std::pair<double, double>> ReadRows(const std::string& path) {
    std::vector<std::pair<double, double>> rows;
    std::ifstream file(path);
    double x = 0, y = 0;
    while (file >> x >> y) {
        rows.emplace_back(x, y);
    }
    return rows;
}

class TimeDependenceCommand : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        // The one boundary of 4.4 S is generated and fitted on a grid of at
        // most 200 points, as the time course of its s is the same on 2000.
        ASSERT_NO_FATAL_FAILURE(LammGridUpperLimit(200));
        bModelDiscreteSpecies = 0;
        ShowSAndD();
    }
    void TearDown() override {
        FreeTimeDependenceArrays();
        FreeInitialProfile();
        bExpInitialDist = 0;
        bConstantInitialDist = 1;
        bFirstScanIsInitialProfile = 0;
        bRmsdScanRange = 0;
        FitWindowFixture::TearDown();
    }

    // Noise-free scans 1200 s apart, points every 0.01 cm, of the true
    // species; then the start values 4.0 S and 5e-7 cm^2/s, both floated,
    // and the simulations switched to the measured initial profile (as a
    // parameter file that holds the switch sets it).
    void MakeData(int scans) {
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        SetSpeciesOne(0.5f, kTimeDependenceTrueD, kTimeDependenceTrueS, false);
        // A case before may have loaded scans generated here: fresh data
        // replace them and their files.
        FreeDataSet();
        FreeFileList();
        generatescript::AnswerOverwriteOfEarlierScans(session, folder);
        GenerateSyntheticData(window.get(), 0.01f, 50000, -1, 0, 1200, 0, scans,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, scans);
        SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
        bExpInitialDist = 1;
        bConstantInitialDist = 0;
        session.clearTranscript();
    }

    std::vector<Event> Pictures() const { return session.events(Event::Kind::ClipboardPicture); }

    // The point counts of the rmsd lines drawn into the window ("rmsd=...
    // (n=<points>,...)"): each tells how many points that rmsd covered. A
    // line drawn before anything was fitted counts none and is left out.
    std::set<long> RmsdPointCountsShown() {
        static const std::regex kRmsd(R"(rmsd=[-0-9.]+ \(n=([0-9]+),)");
        std::set<long> counts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                std::smatch match;
                // The regular expression only for the rmsd lines: the window
                // is drawn into many times during the fits.
                if (text && text->text.starts_with("rmsd=") &&
                    std::regex_search(text->text, match, kRmsd) && std::stol(match[1]) > 0) {
                    counts.insert(std::stol(match[1]));
                }
            }
        }
        return counts;
    }
};

// Without the measured initial profile, or with a single scan, the command
// says why and asks nothing more.
TEST_F(TimeDependenceCommand, IsRefusedWithoutTheInitialProfileOrASecondScan) {
    const struct {
        int scans;
        bool initialProfile;
        const char* text;
        const char* caption;
    } cases[] = {
        {3, false, kSwitchFirst, "time dependence analysis"},
        {1, true, "needs at least two scans", "time dependence analysis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MakeData(c.scans);
        bExpInitialDist = c.initialProfile;
        Command(266);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.text), std::string::npos);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
        EXPECT_FALSE(fs::exists(folder + "MW(t).dat"));
    }
}

// Three scans: a set size above them is named and asked again; the
// increasing series fits scans 1-2 and 1-3 and writes one row for each, s
// within 1 % of the truth, its rmsd over exactly the points of those scans;
// the plot of M goes to the clipboard; afterwards the model runs from its
// start values with the first scan as the profile.
TEST_F(TimeDependenceCommand, TheIncreasingSeriesWritesItsFilesAndCopiesThePlot) {
    MakeData(3);
    session.enter("7")
        .enter("2")
        .answer(platform::IdNo, "moving average (scans 1-4, 2-5, 3-6,...)")
        .answer(platform::IdYes, "increasing set (scans 1-4, 1-5, 1-6,...)");
    Command(266);

    EXPECT_EQ(session.pendingAnswers(), 0u);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0].initial.find('.'), std::string::npos) << prompts[0].initial;
    EXPECT_TRUE(session.shownBox("number of scans per set must be"));
    EXPECT_EQ(nTimeDepScansPerSet, 2);
    const auto s = ReadRows(CurrentFolder() + "S(t).dat");
    const auto m = ReadRows(CurrentFolder() + "MW(t).dat");
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(m.size(), 2u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_DOUBLE_EQ(s[i].first, 1200.0 * double(i + 2)) << i;
        EXPECT_NEAR(s[i].second, kTimeDependenceTrueS, 0.01 * kTimeDependenceTrueS) << i;
        EXPECT_NEAR(m[i].second, kTimeDependenceTrueD, 0.05 * kTimeDependenceTrueD) << i;
    }
    const std::vector<Event> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].picture);
    EXPECT_EQ(DiscreteSpecies.pS[1], 4.0f);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], 5.0f);
    EXPECT_FLOAT_EQ(FitControl.fRestartTolerance, 0.001f);
    EXPECT_EQ(bRmsdScanRange, 0);
    EXPECT_EQ(bFirstScanIsInitialProfile, 1);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(TimeDependenceResultsView().n, 0);
    // The scans share one radius grid and one fitting window, so each holds
    // the same number of points in it; the sets' rmsd counts 2 and 3 scans of
    // them, the model run afterwards scans 2-3 (scan 1 is its profile).
    const long perScan = long(piFitLast[1]) - long(piFitFirst[1]) + 1;
    ASSERT_GT(perScan, 0);
    for (int i = 2; i <= 3; ++i) {
        ASSERT_EQ(long(piFitLast[i]) - long(piFitFirst[i]) + 1, perScan) << i;
    }
    EXPECT_EQ(RmsdPointCountsShown(), (std::set<long>{2 * perScan, 3 * perScan}));
}

// No to both questions ends the command: nothing fitted, written or copied.
TEST_F(TimeDependenceCommand, NoSeriesChosenDoesNothing) {
    MakeData(3);
    session.enter("2").answer(platform::IdNo).answer(platform::IdNo);
    Command(266);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_TRUE(Pictures().empty());
    EXPECT_FALSE(fs::exists(CurrentFolder() + "MW(t).dat"));
    EXPECT_FALSE(fs::exists(CurrentFolder() + "MWdcdt.dat"));
}

}  // namespace
