// Loading electrophoresis scans (290) as a user does: ordinary scan files,
// the set marked as electrophoresis data with its caption, electrophoresis of
// discrete species selected and c(v) accepted; added files and loads of the
// set's own file list keep the mark; a plain load, a light-scattering load,
// a cancelled dialog or a refused load leave no such mark.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/model_selection.h"
#include "app/load_fixture.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "data/time_base.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/preference_settings.h"

namespace {

class ElectrophoresisLoad : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            saved_.emplace_back(f.flag, *f.flag);
            *f.flag = 0;
        }
        InstallModelSelectionHooks();
        bTimesFromW2t = 0;
    }
    void TearDown() override {
        LoadFixture::TearDown();
        bAltScanFormat = 0;
        bTimesFromW2t = timesFromW2t_;
        for (const auto& [flag, value] : saved_) {
            *flag = value;
        }
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    std::vector<std::pair<std::uint8_t*, std::uint8_t>> saved_;
    std::uint8_t timesFromW2t_ = bTimesFromW2t;
};

TEST_F(ElectrophoresisLoad, MarksTheSetSelectsElectrophoresisAndAPlainLoadClearsIt) {
    const std::vector<std::string> paths = NumberedScans(3, "ra1");
    session.choose(paths).enter("1");
    Command(290);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(bAltScanFormat, 1);
    EXPECT_EQ(bAltFormatLoadRequested, 0);
    EXPECT_EQ(menu().title(), "ELECTROPHORESIS ANALYSIS -> " + folder + "00001.ra1...");
    EXPECT_EQ(bModelElectrophoresis, 1);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_TRUE(menu().isChecked(291));

    // The scans keep their recorded times when the time base switches.
    const double recorded = pScanHeaders[2].dTime;
    SwitchOnTimesFromW2t();
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, recorded);

    session.clearTranscript();
    Command(513);
    EXPECT_EQ(bModelContiV, 1);
    EXPECT_TRUE(menu().isChecked(513));
    EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();

    session.choose(paths).enter("1");
    Command(200);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(menu().title(), "SEDIMENTATION ANALYSIS -> " + folder + "00001.ra1...");
    bModelContiV = 0;
    session.clearTranscript();
    Command(513);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"need electrophoresis data for this model"});
    EXPECT_EQ(bModelContiV, 0);
}

// Files added to the electrophoresis set and the set's own list loaded again
// (another radial resolution, the worst scan left out) are still
// electrophoresis data: c(v) takes them.
TEST_F(ElectrophoresisLoad, AddedFilesAndReloadsKeepTheMark) {
    const modeltest::Keep<float, int> kept{fRadialResolution, iWorstRmsScan};
    const std::vector<std::string> paths = NumberedScans(6, "ra1");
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
        {"Exclude Worst Scan",
         [&] {
             iWorstRmsScan = 2;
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
        bModelContiV = 0;
        session.clearTranscript();
        Command(513);
        EXPECT_EQ(bModelContiV, 1);
        EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
        Command(198);
        bModelElectrophoresis = 1;
    }
}

// A single chosen file outside equilibrium mode asks first; No keeps the
// loaded sedimentation set, which does not become electrophoresis data.
TEST_F(ElectrophoresisLoad, ARefusedLoadKeepsTheSetsMark) {
    LoadDirectly(NumberedScans(2, "ra1"));
    session.choose({WriteScan("single.ra1")})
        .enter("1")
        .answer(platform::IdNo, "switch to Equilibrium");
    Command(290);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(bModelElectrophoresis, 0);
}

TEST_F(ElectrophoresisLoad, ACancelledDialogKeepsTheSedimentationSet) {
    LoadDirectly(NumberedScans(2, "ra1"));
    bModelDiscreteSpecies = 1;
    session.cancel();
    Command(290);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bAltScanFormat, 0);
    EXPECT_EQ(bAltFormatLoadRequested, 0);
    EXPECT_EQ(bModelElectrophoresis, 0);
    EXPECT_FALSE(menu().isChecked(291));
}

}  // namespace
