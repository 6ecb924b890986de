// The Monte-Carlo commands (296, 546) as a user meets them: what a discrete
// model gets, the count taken whole, a level outside (0, 1) asked again, the
// save dialog cancelled, the re-evaluation loops and the distribution the
// window shows afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/monte_carlo.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

class MonteCarloCommands : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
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
        ModelWindowFixture::TearDown();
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

TEST_F(MonteCarloCommands, DiscreteModelGetsNothingOrTheExplanationOnly) {
    LoadTwoSpecies();
    bModelContinuous = 0;
    bModelDiscreteSpecies = 1;
    Command(296);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Monte-Carlo for Distributions");
    session.clearTranscript();

    session.answer(platform::IdYes, "It will not optimize at each step non-linear parameters");
    Command(546);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Monte Carlo for Distributions");
    EXPECT_EQ(session.pendingAnswers(), 0u);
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

// The sw series: the box after the series, other limits once, then No.
TEST_F(MonteCarloCommands, IntegratedSwReportsAndAsksForOtherLimits) {
    LoadTwoSpecies();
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
        reports += box.text.rfind("average sw = ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(fs::exists(folder / "0.dat"));
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

}  // namespace
