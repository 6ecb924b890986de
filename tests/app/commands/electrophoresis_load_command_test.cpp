// Loading electrophoresis scans (290) as a user does, from the program's
// start: ordinary scan files, the set marked as electrophoresis data with its
// caption, electrophoresis of discrete species selected and c(v) accepted;
// added files and loads of the set's own file list keep the mark; a plain
// load, a light-scattering load, a cancelled dialog or a refused load leave
// no such mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/lamm_options_dialog.h"
#include "app/run_at_startup_fixture.h"
#include "app/sigmoid_scans.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

class ElectrophoresisLoad : public RunAtStartupFixture {
  protected:
    void SetUp() override {
        RunAtStartupFixture::SetUp();
        folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        bAltScanFormat = 0;
        RunAtStartupFixture::TearDown();
    }

    // Writes n scans into the data folder (or the given folder) and gives
    // their paths.
    std::vector<std::string> Scans(int n, const std::string& in = {}) const {
        const std::string where = in.empty() ? folder : in;
        std::filesystem::create_directories(where);
        std::vector<std::string> paths;
        for (const std::string& name : WriteSigmoidScans(where, n)) {
            paths.push_back(where + name);
        }
        return paths;
    }

    // Load Data (200) of the files.
    void LoadPlainly(const std::vector<std::string>& paths) {
        session.choose(paths).enterShown();
        Command(200);
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.clearTranscript();
    }

    // c(v) (513) is taken: no box, the model selected.
    void ExpectCvTaken() {
        session.clearTranscript();
        Command(513);
        EXPECT_EQ(bModelContiV, 1);
        EXPECT_TRUE(menu().isChecked(513));
        EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
    }

    platform::headless::HeadlessWindow& menu() { return session.window(); }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& e : session.events(platform::headless::Event::Kind::Box)) {
            texts.push_back(e.text);
        }
        return texts;
    }

    std::string folder;
};

TEST_F(ElectrophoresisLoad, MarksTheSetSelectsElectrophoresisAndAPlainLoadClearsIt) {
    const std::vector<std::string> paths = Scans(3);
    session.choose(paths).enter("1");
    Command(290);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(bAltScanFormat, 1);
    EXPECT_EQ(bAltFormatLoadRequested, 0);
    EXPECT_EQ(menu().title(), "ELECTROPHORESIS ANALYSIS -> " + folder + "scan1.ra1...");
    EXPECT_EQ(bModelElectrophoresis, 1);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_TRUE(menu().isChecked(291));

    // The scans keep their recorded times when the time base switches to
    // times from w^2t in the Lamm equation's options.
    ASSERT_EQ(bTimesFromW2t, 0);
    const double recorded = pScanHeaders[2].dTime;
    session
        .dialog([](platform::Transfer& r) {
            LammField(r, 620).checked = true;
            LammField(r, 621).checked = false;
        })
        .answer(platform::IdNo, "save new parameters as default?");
    Command(611);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(bTimesFromW2t, 1);
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, recorded);

    ExpectCvTaken();

    session.choose(paths).enter("1");
    Command(200);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(menu().title(), "SEDIMENTATION ANALYSIS -> " + folder + "scan1.ra1...");
    session.clearTranscript();
    Command(513);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"need electrophoresis data for this model"});
}

// Files added to the electrophoresis set and the set's own list loaded again
// (another radial resolution, the worst scan of a Run left out) are still
// electrophoresis data: c(v) takes them.
TEST_F(ElectrophoresisLoad, AddedFilesAndReloadsKeepTheMark) {
    const std::vector<std::string> paths = Scans(5);
    session.choose({paths[0], paths[1], paths[2]}).enter("1");
    Command(290);
    ASSERT_EQ(bAltScanFormat, 1);
    const struct {
        const char* name;
        std::function<void()> act;
        int scans;
    } steps[] = {
        {"Add More Files",
         [&] {
             session.choose({paths[3], paths[4]});
             Command(226);
         },
         5},
        {"reload at another radial resolution",
         [&] {
             session.enter("0.002")
                 .answer(platform::IdNo, "save as startup default?")
                 .answer(platform::IdYes, "reload now?");
             Command(590);
         },
         5},
        {"Exclude Worst Scan after a Run",
         [&] {
             Command(213);
             Command(591);
         },
         4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        session.clearTranscript();
        step.act();
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, step.scans) << session.transcriptText();
        EXPECT_EQ(bAltScanFormat, 1);
        EXPECT_EQ(bModelElectrophoresis, 1);
        ExpectCvTaken();
        // Back to electrophoresis of discrete species for the next step.
        Command(198);
        Command(291);
        ASSERT_EQ(bModelContiV, 0);
        ASSERT_EQ(bModelElectrophoresis, 1);
    }
}

// A single chosen file outside equilibrium mode asks first; No keeps the
// loaded sedimentation set, which does not become electrophoresis data.
TEST_F(ElectrophoresisLoad, ARefusedLoadKeepsTheSetsMark) {
    LoadPlainly(Scans(2));
    session.choose(Scans(1, session.programFolder() + "/single/"))
        .enter("1")
        .answer(platform::IdNo, "switch to Equilibrium");
    Command(290);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(bModelElectrophoresis, 0);
}

// A load given up with an exception on its way out (here the question
// nobody answers) leaves no request behind: the next plain load is
// sedimentation data.
TEST_F(ElectrophoresisLoad, ALoadGivenUpWithAnExceptionLeavesNoRequest) {
    session.choose(Scans(1, session.programFolder() + "/single/")).enter("1");
    EXPECT_THROW(Command(290), platform::headless::UnansweredQuestion);
    EXPECT_EQ(bAltFormatLoadRequested, 0);

    const std::vector<std::string> paths = Scans(2);
    LoadPlainly(paths);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(menu().title(), "SEDIMENTATION ANALYSIS -> " + folder + "scan1.ra1...");
}

TEST_F(ElectrophoresisLoad, ACancelledDialogKeepsTheSedimentationSet) {
    LoadPlainly(Scans(2));
    Command(198);
    session.cancel();
    Command(290);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(bAltFormatLoadRequested, 0);
    EXPECT_EQ(bModelElectrophoresis, 0);
    EXPECT_FALSE(menu().isChecked(291));
}

}  // namespace
