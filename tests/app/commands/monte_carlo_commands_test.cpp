// The Monte-Carlo commands (296, 546) as a user meets them, on data of two
// species (3 and 7 S): what a discrete model is told, the count taken whole, a
// level outside (0, 1) asked again, the save dialog cancelled, the
// re-evaluation loops and the distribution the window shows afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/model_flags_fixture.h"
#include "app/program_startup_fixture.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/monte_carlo.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

// The program as it starts, so that the two species are simulated with the
// hooks its start-up installs.
class MonteCarloCommands : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 0;
        folder = fs::path(session.tempFolder()) / "mc";
        fs::create_directories(folder);
    }
    void TearDown() override {
        ClearDistribution(false);
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        FreeDataSet();
        ProgramStartupFixture::TearDown();
    }
    void LoadTwoSpecies() {
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = 600;
        shape.points = 150;
        shape.spacing = 0.008;
        velocity_data::Make(shape);
        velocity_data::SelectCs(8, 15);
        SeedGaussianDeviate(3);
        session.clearTranscript();
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
    std::string Path() const { return (folder / "mc.dat").string(); }

    fs::path folder;
    modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t> keep{
        bWizardMessages, bRegMaxEnt, bRegShowBoth, bUseMultipleThreads};
};

TEST_F(MonteCarloCommands, DiscreteModelIsToldWhyBeforeAnyQuestion) {
    LoadTwoSpecies();
    bModelContinuous = 0;
    bModelDiscreteSpecies = 1;
    Command(296);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Monte-Carlo for Distributions");
    session.clearTranscript();

    // Said before the explanation is asked.
    Command(546);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Monte-Carlo for integrated weight-average s values");
    EXPECT_EQ(Boxes()[0].text, kNoDistribution);
}

// 25.7 simulations run 25 (files 0..25); a level of 68 is named and asked
// again; another level writes its band; Cancel ends with the measured data's
// distribution and no band.
TEST_F(MonteCarloCommands, DistributionsSeriesWithItsLevelLoop) {
    LoadTwoSpecies();
    session.answer(platform::IdYes, "only arising from the distribution and regularization")
        .enter("25.7")
        .enter("68")
        .enter("0.68")
        .choose({Path()})
        .answer(platform::IdYes, "write distribution to file at each iteration?")
        .enter("0.9")
        .cancel();
    Command(296);
    // A count is offered as a whole number.
    const auto prompts = session.events(platform::headless::Event::Kind::Prompt);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0].text, "number of simulations");
    EXPECT_EQ(prompts[0].initial, "100");
    EXPECT_TRUE(session.shownBox("confidence level must be"));
    EXPECT_TRUE(fs::exists(folder / "25.dat"));
    EXPECT_FALSE(fs::exists(folder / "26.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim840.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim950.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim 50.dat"));
    EXPECT_FALSE(fs::exists(folder / "mc.dat"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_FALSE(MCMean());
    ASSERT_TRUE(pContiDistPlot);
    // The measured data's distribution holds both species' loadings.
    float area = 0, mean = 0, total = 0;
    IntegrateDistribution(0, 15, &area, &mean, &total);
    EXPECT_NEAR(area, 1.0, 0.05);
    EXPECT_FALSE(bContiInnerRun);
    EXPECT_FALSE(bMonteCarloRunning);
}

TEST_F(MonteCarloCommands, CancelledSaveDialogRunsNothing) {
    LoadTwoSpecies();
    session.answer(platform::IdYes).enter("10").enter("0.68").cancel();
    Command(296);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(bMonteCarloRunning);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A folder that takes no file: a read-only one, or a disk that fills. Every
// iteration written gives one box at the first file, not one per iteration
// (or per band file); the command then ends, leaves the folder as it was and
// the measured data's distribution shown; without files per iteration the
// band's first file gives the one box.
TEST_F(MonteCarloCommands, AFolderThatTakesNoFileGivesOneBox) {
    using write_faults::Fault;
    for (const Fault fault : {Fault::UnwritableFolder, Fault::FullAfterBytes}) {
        for (const bool each : {true, false}) {
            SCOPED_TRACE(std::string(write_faults::nameOf(fault)) + (each ? ", each" : ""));
            LoadTwoSpecies();
            const auto before = write_faults::snapshot(folder.string());
            session.answer(platform::IdYes, "only arising from the distribution")
                .enter("20")
                .enter("0.68")
                .choose({Path()})
                .answer(each ? platform::IdYes : platform::IdNo,
                        "write distribution to file at each iteration?");
            if (!each) {
                session.cancel();
            }
            {
                const write_faults::ActiveFault active(fault, folder.string(), 0);
                Command(296);
            }
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            int failures = 0;
            for (const Event& box : Boxes()) {
                failures += box.text.find(write_faults::reasonOf(fault)) != std::string::npos;
            }
            EXPECT_EQ(failures, 1) << session.transcriptText();
            EXPECT_EQ(write_faults::snapshot(folder.string()), before);
            EXPECT_FALSE(bMonteCarloRunning);
            EXPECT_FALSE(MCMean());
            ASSERT_TRUE(pContiDistPlot);
            FreeDataSet();
        }
    }
}

// The sw series: the box after the series, other limits once, then No. The
// level 0.68 is shown as 68 %, and the files are offered in the folder of
// the loaded data, not in the one the program was started from.
TEST_F(MonteCarloCommands, IntegratedSwReportsAndAsksForOtherLimits) {
    modeltest::Keep<std::string, std::string> folders{szDataFolder, szInitialDataFolder};
    LoadTwoSpecies();
    const std::string data = session.tempFolder() + "/data";
    szDataFolder = data + "/";
    szInitialDataFolder = session.programFolder();
    session.answer(platform::IdYes, "It will not optimize")
        .enter("10")
        .enter("0.68")
        .enter("1")
        .enter("10")
        .choose({Path()})
        .answer(platform::IdNo, "write distribution to file at each iteration?")
        .answer(platform::IdYes, "other integration limits?")
        .enter("5")
        .enter("10")
        .answer(platform::IdNo, "other integration limits?");
    Command(546);
    int reports = 0;
    for (const Event& box : Boxes()) {
        if (box.text.rfind("average sw = ", 0) == 0) {
            ++reports;
            EXPECT_NE(box.text.find("\n 68 % confidence interval from "), std::string::npos)
                << box.text;
        }
    }
    EXPECT_EQ(reports, 2);
    const auto dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, data);
    EXPECT_EQ(dialogs[0].initial, "mc.dat");
    EXPECT_FALSE(fs::exists(folder / "0.dat"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

}  // namespace
