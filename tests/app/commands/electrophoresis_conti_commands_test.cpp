// The continuous distributions of electrophoresis as a user chooses them
// from the Model menu: c(v) with a constant D (513), only for electrophoresis
// data, and ls-g*(v) (501); the solvent and the partial specific volume stay
// what they were when the slots are read back at the next Run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/model_selection.h"
#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "fitting/model_params_transfer.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

// The private members copy the globals while the fixture is being constructed, before SetUp
// overwrites them, and TearDown writes the copies back. A test that changes another global has to
// add its own member here, or the value reaches the tests that follow.
class ElectrophoresisContiCommands : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallModelSelectionHooks();
        bTimesFromW2t = 0;
        bUseSpeedSteps = 0;
        SolutionParams.fVbar = 0.73f;
        SolutionParams.fRelViscosity = 1.1f;
        // D and the partial specific volume share dialog field 420, so 4.5 is chosen far from
        // 0.73: if one were read back as the other, ExpectSolventKept would show it.
        fCvD = 4.5f;
        bCvDFloated = 1;
    }
    void TearDown() override {
        // The tests set this mark by hand, so it goes back to 0, the state of data that are not
        // electrophoresis.
        bAltScanFormat = 0;
        bTimesFromW2t = timesFromW2t_;
        fContiResolution = resolution_;
        fCvD = cvD_;
        bCvDFloated = cvDFloated_;
        SolutionParams = solution_;
        ModelWindowFixture::TearDown();
    }
    // The slots read back as the next Run reads them: the solvent and the
    // partial specific volume are as before.
    static void ExpectSolventKept() {
        // The selection commands fill the slots of ModelParams; this call carries the slots over
        // into SolutionParams. Without it a wrong value in a slot would stay unnoticed here.
        ApplyModelParams();
        EXPECT_FLOAT_EQ(SolutionParams.fVbar, 0.73f);
        // The dialog shows the viscosity in poise to five decimals.
        EXPECT_NEAR(SolutionParams.fRelViscosity, 1.1f, 1e-3);
    }

  private:
    std::uint8_t timesFromW2t_ = bTimesFromW2t;
    float resolution_ = fContiResolution, cvD_ = fCvD;
    std::uint8_t cvDFloated_ = bCvDFloated;
    SolutionParamsRecord solution_ = SolutionParams;
};

TEST_F(ElectrophoresisContiCommands, CofVOnOtherDataIsRefusedAndChangesNothing) {
    // The discrete model's flag and its menu tick are set by hand, so that the checks at the end
    // can tell a refusal that leaves the selection alone from one that clears it first.
    bModelDiscreteSpecies = 1;
    menu().checkItem(198, true);
    Command(513);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "need electrophoresis data for this model");
    EXPECT_EQ(boxes[0].caption, "Electrophoresis: c(v) distribution with constant D");
    EXPECT_TRUE(session.events(Event::Kind::Sound).empty());
    EXPECT_EQ(bModelContiV, 0);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_TRUE(menu().isChecked(198));
    EXPECT_FALSE(menu().isChecked(513));
}

TEST_F(ElectrophoresisContiCommands, CofVOnElectrophoresisDataSelectsTheFixedGridAndItsD) {
    LoadHeaders({20.0f});
    // This mark alone stands for a load of electrophoresis scans; with it at 0, command 513
    // answers with the box of the test above.
    bAltScanFormat = 1;
    Command(198);
    Command(513);
    EXPECT_EQ(bModelContiV, 1);
    EXPECT_EQ(bModelCMInvariantD, 1);
    EXPECT_EQ(bModelElectrophoresis, 1);
    EXPECT_EQ(bModelContinuous, 1);
    // One of the three algorithm flags is on and the other two are off, whichever was chosen
    // before.
    EXPECT_EQ(bClaverie, 1);
    EXPECT_EQ(bMovingHat, 0);
    EXPECT_EQ(bAutoFEAlgorithm, 0);
    EXPECT_TRUE(menu().isChecked(513));
    EXPECT_FALSE(menu().isChecked(235));
    EXPECT_FALSE(menu().isChecked(275));
    EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.683f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 100);
    EXPECT_FLOAT_EQ(ModelParams.pValue[1], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], 20);
    // Slot 3 takes the D of c(v) from fCvD, and its float mark from bCvDFloated, which SetUp put
    // at 1.
    EXPECT_FLOAT_EQ(ModelParams.pValue[3], 4.5f);
    EXPECT_EQ(ModelParams.pFloated[3], 1);
    EXPECT_EQ(LammSolverState.nGridPoints, 200);
    // Electrophoresis data keep their range: no molar masses from s.
    EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
    ExpectSolventKept();
    // ExpectSolventKept has just read the slots back, so this also proves that D made the round
    // trip through slot 3.
    EXPECT_FLOAT_EQ(fCvD, 4.5f);

    // Chosen again it changes nothing.
    ModelParams.pValue[9] = 77;
    // 77 differs from the 100 that a fresh selection puts into slot 9, so it survives only if the
    // second choice leaves the slots alone.
    Command(513);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 77);
}

TEST_F(ElectrophoresisContiCommands, LsgOfVFixesEverythingWithoutTheSectorsTimeBase) {
    const struct {
        const char* name;
        std::uint8_t electrophoresisData;
        std::vector<std::string> boxes;
    } cases[] = {
        {"electrophoresis data keep their times",
         1,
         {"Please Note: Switching now to Tikhonov-Phillips Regularization"}},
        {"sedimentation data take the w^2t times",
         0,
         {"Please Note: Switching now to Tikhonov-Phillips Regularization",
          "switching on times from w^2t option"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bAltScanFormat = c.electrophoresisData;
        // Both cases start with the w^2t times off and maximum entropy on, because a switch is
        // announced only when something changes; the first round may have altered either.
        bTimesFromW2t = 0;
        bRegMaxEnt = 1;
        bRegTikhonov = 0;
        Command(198);
        // Every slot from 1 to 22 is floated first, so that the zeros found below are the work of
        // command 501.
        for (int slot = 1; slot <= 22; ++slot) {
            ModelParams.pFloated[slot] = 1;
        }
        session.clearTranscript();
        Command(501);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(bModelElectroLsgV, 1);
        EXPECT_EQ(bModelLsGStar, 1);
        EXPECT_EQ(bModelDiscreteSpecies, 0);
        EXPECT_TRUE(menu().isChecked(501));
        EXPECT_FALSE(menu().isChecked(288));
        // The flags are added as integers, so the sum is 0 only if all three are off.
        EXPECT_EQ(bAutoFEAlgorithm + bMovingHat + bClaverie, 0);
        for (int slot = 1; slot <= 23; ++slot) {
            EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
        }
        EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.683f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[9], 100);
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], 1);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 20);
        ExpectSolventKept();
        // Cleared by hand, so that the next round's check sees the flag set by its own command and
        // not a leftover.
        bModelElectroLsgV = 0;
    }
}

TEST_F(ElectrophoresisContiCommands, TheirDialogsShowVAndCofVItsD) {
    const struct {
        int command, resource;
        const char* title;
        bool showsD;
    } cases[] = {
        {513, 328, "Continuous c(v) for linear geometry (Electrophoretic Mobility Distribution)",
         true},
        {501, 323, "least-squares g*(s) for linear force (electrophoresis)", false},
    };
    LoadHeaders({20.0f});
    bAltScanFormat = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        Command(198);
        Command(c.command);
        session.clearTranscript();
        // The lambda acts as the user in the open dialog: for c(v) it finds D as 4.50000, types
        // 3.5 and unticks its float box, 417. For ls-g*(v) it accepts the dialog untouched.
        session.dialog([&](platform::Transfer& record) {
            if (c.showsD) {
                EXPECT_EQ(ParamsText(record, 420), "4.50000");
                ParamsText(record, 420) = "3.5";
                ParamsState(record, 417) = false;
            }
        });
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        EXPECT_EQ(dialogs[0].caption, c.title);
        for (const platform::ControlTemplate& control : dialogs[0].dialog.controls) {
            if (control.id == 406) {
                EXPECT_EQ(control.text, "v (um/s) min");
            }
            // Both dialogs have control 420: c(v) relabels it for D and shows it, while ls-g*(v)
            // keeps the vbar label and hides it.
            if (control.id == 420) {
                EXPECT_EQ(control.hidden, !c.showsD);
                EXPECT_EQ(control.text, c.showsD ? "D (1e-7 cm^2/s)" : "vbar (ml/g)");
            }
            if (control.id == 419) {
                EXPECT_TRUE(control.hidden) << "no frictional ratio";
            }
        }
        if (c.showsD) {
            EXPECT_FLOAT_EQ(fCvD, 3.5f);
            EXPECT_EQ(bCvDFloated, 0);
        }
        // The 3.5 typed into field 420 must have gone to fCvD only, with the partial specific
        // volume still 0.73.
        ExpectSolventKept();
        bModelContiV = bModelElectroLsgV = 0;
    }
}

}  // namespace
