// Save Fit Data rewrites the temporary parameter file only for the c(s)-type
// distributions that file holds, with sedimentation-velocity data loaded;
// help mode writes nothing.
#include "app/wiring/save_fit_hooks.h"

#include <filesystem>
#include <vector>

#include "app/hooks/save_command_hooks.h"
#include "app/load_fixture.h"
#include "app/model_flags_fixture.h"
#include "fitting/model_params_transfer.h"

namespace {

// The fixture zeroes the flags that AllModelFlags lists and deletes the file at szTmpParamsPath,
// so a file found there later was written by the command under test. One test puts the predicate
// ParameterFileKeptWithSavedFit through a table of flag sets; the others send the commands and
// look for the file. The flags are globals, so TearDown puts the saved values back.
class SaveFitHooksTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        for (const NamedFlag& f : AllModelFlags()) {
            // The old value must be stored before the next line zeroes the flag.
            saved_.emplace_back(f.flag, *f.flag);
            *f.flag = 0;
        }
        InstallPlotLoadHooks();
        InstallSaveCommandHooks();
        LoadDirectly(NumberedScans(2, "RA1"));
        // The scans carry a fit, as a Run leaves them.
        CurrentPlots.bFitCurvesValid = 1;
        std::filesystem::remove(szTmpParamsPath);
    }
    void TearDown() override {
        SaveCommandHooks = SaveCommandHookTable{};
        for (const auto& [flag, value] : saved_) {
            *flag = value;
        }
        LoadFixture::TearDown();
    }
    // Save Fit Data with every dialog cancelled (fits, residuals, report).
    void SaveFitData() {
        CollectModelParams();
        // The answers are queued before the command, which takes one for each dialog it shows.
        session.cancel().cancel().cancel();
        Command(203);
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    // Each flag's address with the value it had before SetUp.
    std::vector<std::pair<std::uint8_t*, std::uint8_t>> saved_;
};

struct SelectionCase {
    std::vector<std::uint8_t*> flags;
    bool kept;
};

}  // namespace

TEST_F(SaveFitHooksTest, OnlyTheCsTypeDistributionsKeepTheirParameterFile) {
    // Rows 2 to 6 pair bModelContinuous with one distribution flag and are kept. Rows 7 to 14 add
    // a single flag to such a kept pair and expect false, so that flag alone must overrule the
    // rest: row 2 is true, row 7 is row 2 plus bModelLsGStar and false.
    const SelectionCase cases[] = {
        {{}, false},
        {{&bModelDiscreteSpecies}, false},
        {{&bModelContinuous, &bModelContinuousInS}, true},
        {{&bModelContinuous, &bModelContiSPlusDiscrete}, true},
        {{&bModelContinuous, &bDiscreteComponentByMass}, true},
        {{&bModelContinuous, &bModelCsFf0}, true},
        {{&bModelContinuous, &bModelCsFf0Discrete}, true},
        {{&bModelContinuous, &bModelContinuousInS, &bModelLsGStar}, false},
        {{&bModelContinuous, &bModelContinuousInS, &bModelHybrid}, false},
        {{&bModelContinuous, &bModelContinuousInS, &bModelWormlike}, false},
        {{&bModelContinuous, &bModelContinuousInS, &bModelContiV}, false},
        {{&bModelContinuous, &bModelContiSPlusDiscrete, &bModelContiSMsTable}, false},
        {{&bModelContinuous, &bModelCsFf0, &bModelBimodal}, false},
        {{&bModelContinuous, &bModelContinuousInS, &bEquilibriumData}, false},
        {{&bModelContinuous, &bModelContinuousInS, &bDlsData}, false},
    };
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        for (std::uint8_t* flag : cases[c].flags) {
            *flag = 1;
        }
        EXPECT_EQ(ParameterFileKeptWithSavedFit(), cases[c].kept) << "case " << c;
        // Without this reset the flags of one row would leak into the next, as
        // bModelDiscreteSpecies of row 1 into row 2.
        for (std::uint8_t* flag : cases[c].flags) {
            *flag = 0;
        }
    }
}

TEST_F(SaveFitHooksTest, SaveFitDataWritesTheFileForCsOnly) {
    bModelDiscreteSpecies = 1;
    SaveFitData();
    EXPECT_FALSE(std::filesystem::exists(szTmpParamsPath));

    bModelDiscreteSpecies = 0;
    bModelContinuous = bModelContinuousInS = 1;
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "On-line help");
    Command(203);
    EXPECT_FALSE(std::filesystem::exists(szTmpParamsPath));

    // The test does not clear bHelpMode itself, so the file expected here also depends on the
    // command above having ended help mode.
    SaveFitData();
    EXPECT_TRUE(std::filesystem::exists(szTmpParamsPath));
    // All four answers, the No and the three cancels, must have been used up.
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// "Update Saved Fit Parameters" (827) writes the same file under the same
// condition, without asking anything.
TEST_F(SaveFitHooksTest, UpdateSavedFitParametersWritesTheFileForCsOnly) {
    CollectModelParams();
    bModelDiscreteSpecies = 1;
    Command(827);
    EXPECT_FALSE(std::filesystem::exists(szTmpParamsPath));
    bModelDiscreteSpecies = 0;
    bModelContinuous = bModelContinuousInS = bEquilibriumData = 1;
    Command(827);
    EXPECT_FALSE(std::filesystem::exists(szTmpParamsPath));
    // Each refusal says why in one line; the written file is named.
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 2u);
    bEquilibriumData = 0;
    Command(827);
    EXPECT_TRUE(std::filesystem::exists(szTmpParamsPath));
    const std::vector<platform::headless::Event> boxes =
        session.events(platform::headless::Event::Kind::Box);
    // The transcript is not cleared in between, so the two refusals come first and the box of the
    // write has index 2.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, "the fit parameters were saved in " + szTmpParamsPath);
    EXPECT_EQ(boxes[2].caption, "Update Saved Fit Parameters");
}
