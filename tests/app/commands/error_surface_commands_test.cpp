// The error-surface commands (241, 244, 245) as a user meets them: the
// prompts with their defaults, ranges that run against their increment, the
// save dialog with its preset name, and a small s and D surface refitted on
// one-species scans the generator makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/synthetic_data.h"
#include "numerics/random_numbers.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/app/commands/fit_window_fixture.h"

namespace {

using platform::headless::Event;

class ErrorSurfaceCommands : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
    }

    // Eight scans of one species (4.4 S, 6e-7 cm^2/s) 600 s apart, points
    // every 0.01 cm, noise 0.005; s and D held at the truth, the loading
    // solved linearly.
    void MakeData() {
        Command(198);
        PutSpeciesOne(6.0f, 4.4f, false);
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(window.get(), 0.01f, 50000, -1, 0.005f, 600, 0, 8,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, 8);
        session.clearTranscript();
    }
    std::vector<Event> Prompts() const { return session.events(Event::Kind::Prompt); }
};

// s 4.3 and 4.5, D 5.5 and 6.5 around the truth: four refits, the snake
// back down the second column, the lowest rmsd nearest the truth.
TEST_F(ErrorSurfaceCommands, SAndMSurfaceAsksItsRangesAndWritesTheGrid) {
    ASSERT_NO_FATAL_FAILURE(MakeData());
    const std::string path = folder + "surface.dat";
    session.enter("4.3")
        .enter("4.5")
        .enter("0.2")
        .enter("5.5")
        .enter("6.5")
        .enter("1")
        .enter("0")
        .enter("4.3")
        .enter("5.5")
        .choose({path});
    Command(241);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<Event> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 9u);
    const char* texts[] = {"minimum s",
                           "maximum s",
                           "s increment",
                           "minimum M",
                           "maximum M",
                           "M increment",
                           "rmsd contour level (0 for all)",
                           "starting s1",
                           "starting s2"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(prompts[i].text, texts[i]);
        EXPECT_EQ(prompts[i].caption, i < 7 ? "s and M Contour" : "s1 and M Contour");
    }
    EXPECT_EQ(prompts[0].initial, "4.400000");
    EXPECT_EQ(prompts[1].initial, "4.400000");
    EXPECT_EQ(prompts[5].initial, "0.200000");
    EXPECT_EQ(prompts[6].initial, "") << "the level's default is not shown";
    const std::vector<Event> dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save generated data as");
    EXPECT_EQ(dialogs[0].initial, "contour.dat");

    std::ifstream file(path);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        double x, y, r;
        ASSERT_TRUE(in >> x >> y >> r) << line;
        rows.push_back({x, y, r});
    }
    ASSERT_EQ(rows.size(), 4u);
    const double expected[4][2] = {{4.3, 5.5}, {4.3, 6.5}, {4.5, 6.5}, {4.5, 5.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rows[i][0], expected[i][0], 1e-5);
        EXPECT_NEAR(rows[i][1], expected[i][1], 1e-5);
        EXPECT_GT(rows[i][2], 0.005);
    }
    EXPECT_EQ(ModelParams.pFloated[5], 0);
    EXPECT_EQ(ModelParams.pFloated[1], 0);
}

// A range whose maximum lies above its minimum needs an increment above 0,
// one below it an increment below 0; a range of one value passes with 0.
TEST_F(ErrorSurfaceCommands, RangesAgainstTheirIncrementEndTheCommand) {
    ASSERT_NO_FATAL_FAILURE(MakeData());
    session.enter("4.3").enter("4.5").enter("0");
    Command(241);
    EXPECT_EQ(Prompts().size(), 3u);
    session.clearTranscript();

    session.enter("4.5").enter("4.3").enter("0.1");
    Command(244);
    EXPECT_EQ(Prompts().size(), 3u);
    EXPECT_EQ(Prompts()[0].caption, "s1,s2 Contour");
    session.clearTranscript();

    // s2 of one value with increment 0, then the dialog cancelled: no file.
    session.enter("4.5").enter("4.3").enter("-0.1").enter("2").enter("2").enter("0").enter("0.01");
    session.enterShown().enterShown().cancel();
    Command(244);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(session.events(Event::Kind::SaveDialog).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder + "contour.dat"));
}

TEST_F(ErrorSurfaceCommands, KSurfaceOnlyForTheMonomerDimerAndTrimerModels) {
    ASSERT_NO_FATAL_FAILURE(MakeData());
    Command(245);
    ASSERT_EQ(session.transcript().size(), 1u) << session.transcriptText();
    EXPECT_EQ(session.transcript()[0].text,
              "the K contour is calculated for the monomer-dimer and monomer-trimer models only: "
              "select one first");
    EXPECT_TRUE(Prompts().empty());
    session.clearTranscript();
    bModelMonomerDimer = 1;
    ModelParams.pValue[3] = 5.0f;
    session.enterShown().enter("6").enterShown().cancel();
    Command(245);
    bModelMonomerDimer = 0;
    const std::vector<Event> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].text, "minimum lg(K)");
    EXPECT_EQ(prompts[0].caption, "K Contour");
    EXPECT_EQ(prompts[0].initial, "5.000000");
    EXPECT_EQ(prompts[2].initial, "0.100000") << "a tenth of the range";
    const std::vector<Event> dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].initial, "Kcontour.dat");
}

TEST_F(ErrorSurfaceCommands, NoDataAndTooLargeAGridAreNamed) {
    Command(241);
    Command(244);
    ASSERT_EQ(session.transcript().size(), 2u) << session.transcriptText();
    EXPECT_EQ(session.transcript()[0].text, "no data are loaded");
    EXPECT_EQ(session.transcript()[0].caption, "s and M Contour");
    EXPECT_EQ(session.transcript()[1].caption, "s1,s2 Contour");
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(MakeData());
    session.enter("1").enter("2").enter("0.0000001").enter("5").enter("6").enter("0.1");
    session.enter("0").enterShown().enterShown();
    Command(241);
    EXPECT_TRUE(session.shownBox("please choose larger increments")) << session.transcriptText();
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
}

}  // namespace
