// The distributions of a zone-loaded sample as a user chooses them from the
// Model menu and sets them in the Parameters dialog: c(s) (511), refused for
// light-scattering data even in help mode, and ls-g*(s) (510), each with its
// range from c(M) by the switch rule; both with the lamella fitted in slot
// 23 and shown in species 4's s field (428) and box (425).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/commands/model_selection.h"
#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "numerics/hydrodynamics.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

// Has to match the program's box text to the letter, because the selection test compares the whole
// list of box texts with it.
const char* const kZoneTikhonovNote =
    "Please Note: Switching now to Tikhonov-Phillips Regularization";

// Starts each test from maximum entropy and a lamella held at 0.02, then puts back the globals the
// tests disturb. The saved values are member initializers, so they are taken at construction,
// before SetUp changes bTimesFromW2t; a global saved inside SetUp after its assignment would bring
// the test's value back.
class ZoneContiCommands : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallModelSelectionHooks();
        bRegMaxEnt = 1;
        bRegTikhonov = bRegShowBoth = 0;
        bTimesFromW2t = 1;
        // The flag starts at 0 so that a fitted lamella after a menu command can be put down to
        // that command, while 0.02 is the width it should carry along.
        LamellaWidth = ExtraPair{0, 0.02f};
    }
    void TearDown() override {
        // Releases the scans that LoadTwoScans may have allocated, so the next test starts without
        // data.
        FreeDataSet();
        bDlsData = 0;
        bTimesFromW2t = timesFromW2t_;
        fContiResolution = resolution_;
        SolutionParams = solution_;
        ModelWindowFixture::TearDown();
    }
    // Two scans at 20 C.
    static void LoadTwoScans() {
        // The headers can be written only once the arrays exist. Scans count from 1, so the loop
        // fills entries 1 and 2, with times 1000 and 2000; only headers are set, which is enough
        // for the range conversion at 20 C.
        AllocateScanArrays(2);
        nScans = 2;
        for (int i = 1; i <= 2; ++i) {
            pScanHeaders[i].fRpm = 50000;
            pScanHeaders[i].fTemperature = 20;
            pScanHeaders[i].dTime = 1000.0 * i;
        }
    }

  private:
    std::uint8_t timesFromW2t_ = bTimesFromW2t;
    float resolution_ = fContiResolution;
    SolutionParamsRecord solution_ = SolutionParams;
};

// The order of the two checks shows in the help flag: the light-scattering refusal comes first and
// leaves help mode at 1, while sedimentation data reach the help question, which uses the mode up.
// Neither path may select the model or check its menu item.
TEST_F(ZoneContiCommands, ZoneCofSRefusesLightScatteringDataBeforeTheHelpMode) {
    const struct {
        const char* name;
        bool dls;
        std::vector<std::string> boxes;
        std::uint8_t helpModeAfter;
    } cases[] = {
        {"light-scattering data", true, {"this model is not implemented for DLS data"}, 1},
        {"sedimentation data", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bDlsData = c.dls ? 1 : 0;
        window->bHelpMode = 1;
        session.clearTranscript();
        if (!c.dls) {
            // Queued just for the sedimentation case, since with light-scattering data the command
            // stops before the help question and the answer would stay pending.
            session.answer(platform::IdNo, "On-line help");
        }
        Command(511);
        std::vector<std::string> texts = BoxTexts();
        // The help box is judged by its count and caption, not its text; the list is then emptied
        // so that the shared comparison below can expect no further boxes.
        if (!c.dls) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(session.events(Event::Kind::Box)[0].caption, "HELP");
            texts.clear();
        }
        EXPECT_EQ(texts, c.boxes);
        EXPECT_EQ(window->bHelpMode, c.helpModeAfter);
        EXPECT_EQ(bModelZoneContiS, 0);
        EXPECT_EQ(bModelContinuous, 0);
        EXPECT_FALSE(menu().isChecked(511));
    }
}

TEST_F(ZoneContiCommands, ZoneCofSSelectsTheZoneOnTheMovingHatWithTheLamellaFitted) {
    Command(511);
    EXPECT_EQ(bModelZoneContiS, 1);
    EXPECT_EQ(bModelZone, 1);
    EXPECT_EQ(bModelContinuous, 1);
    EXPECT_EQ(bModelContinuousInS, 1);
    EXPECT_TRUE(menu().isChecked(511));
    EXPECT_FALSE(menu().isChecked(235));
    EXPECT_FALSE(menu().isChecked(275));
    // The base step leaves maximum entropy on; the zone model takes the
    // second derivative with its note.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kZoneTikhonovNote});
    EXPECT_EQ(bRegTikhonov, 1);
    EXPECT_TRUE(menu().isChecked(294));
    EXPECT_FLOAT_EQ(ModelParams.pValue[1], 2);
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], 20);
    EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.99f);
    EXPECT_FLOAT_EQ(fConfidenceLevel, 0.99f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.02f);
    // SetUp left the lamella unfitted, so this 1, and the matching one in LamellaWidth, come from
    // the command; the slot and the global have to agree.
    EXPECT_EQ(ModelParams.pFloated[23], 1);
    EXPECT_EQ(LamellaWidth.bFloated, 1);
    EXPECT_EQ(bConstantInitialDist, 1);
    EXPECT_EQ(bMovingHat, 1);
    EXPECT_EQ(bClaverie, 0);
    EXPECT_EQ(bAutoFEAlgorithm, 0);

    // Chosen again it changes nothing.
    ModelParams.pValue[9] = 77;
    session.clearTranscript();
    Command(511);
    // The marker 77 survives, so a second choice does not refill the slots, and no box means the
    // note is not repeated either.
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 77);
    EXPECT_TRUE(BoxTexts().empty());
}

// Starts from c(M) with the range 20000 to 500000 and switches to zone c(s). With scans each limit
// goes through D and then s at 20 C; without them the masses are dropped for the default 2 to 20.
TEST_F(ZoneContiCommands, ZoneCofSFromCofMConvertsAMassRangeOnlyWithData) {
    const float t = 20;
    const struct {
        const char* name;
        bool data;
        float min, max;
    } cases[] = {
        {"with data the masses become s", true, SFromMandD(20000, CalculateDfromM(20000, t), t),
         SFromMandD(500000, CalculateDfromM(500000, t), t)},
        {"without data the zone range", false, 2, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the scans of the first pass; otherwise the case without data would still convert
        // the masses.
        FreeDataSet();
        if (c.data) {
            LoadTwoScans();
        }
        // Drops the selection left by the previous pass, because a model that already counts as
        // chosen ignores its command and would leave the range alone.
        bModelZoneContiS = bModelZone = bModelContinuousInS = 0;
        Command(235);
        // Set after command 235, so that the range to convert is known whatever c(M) itself puts
        // there.
        fContiMin = 20000;
        fContiMax = 500000;
        Command(511);
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], c.min);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], c.max);
        // The global limit must follow the slot, or the two would disagree on whether the range is
        // in masses or in s.
        EXPECT_FLOAT_EQ(fContiMin, c.min);
    }
}

TEST_F(ZoneContiCommands, ZoneLsgStarFixesEverythingButTheLamellaAndKeepsTheSolvent) {
    LoadTwoScans();
    Command(235);
    SolutionParams.fRelViscosity = 1.1f;
    // Slot 12 holds the relative viscosity times 0.01002, here 0.011022, and ApplyModelParams
    // turns that back into 1.1. Slot and global are set together so that they agree before the
    // switch.
    ModelParams.pValue[12] = 1.1f * 0.01002f;
    // Floats every slot below the lamella's, so the zeros expected after the command cannot be
    // leftovers.
    for (int slot = 1; slot <= 22; ++slot) {
        ModelParams.pFloated[slot] = 1;
    }
    ApplyModelParams();
    // The switch rule converts c(M)'s masses to s, as for zone c(s).
    const float t = 20;
    // Worked out before command 510, while fContiMin and fContiMax still hold masses.
    const float sMin = SFromMandD(fContiMin, CalculateDfromM(fContiMin, t), t);
    const float sMax = SFromMandD(fContiMax, CalculateDfromM(fContiMax, t), t);
    Command(510);
    EXPECT_EQ(bModelZone, 1);
    EXPECT_EQ(bModelZoneLsgStar, 1);
    EXPECT_EQ(bModelLsGStar, 1);
    EXPECT_EQ(bModelDiscreteSpecies, 0);
    EXPECT_TRUE(menu().isChecked(510));
    EXPECT_FALSE(menu().isChecked(288));
    // With flags of 0 or 1 the sum is zero only when all three are off.
    EXPECT_EQ(bAutoFEAlgorithm + bMovingHat + bClaverie, 0);
    for (int slot = 1; slot <= 22; ++slot) {
        EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
    }
    EXPECT_EQ(ModelParams.pFloated[23], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.02f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.95f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 100);
    EXPECT_FLOAT_EQ(ModelParams.pValue[1], sMin);
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], sMax);
    EXPECT_FLOAT_EQ(fContiFf0, 1);
    // The buffer viscosity stays in slot 12: the next Run reads it back.
    ApplyModelParams();
    EXPECT_FLOAT_EQ(SolutionParams.fRelViscosity, 1.1f);
    // Slot 9 feeds the resolution, so the 100 put there by the command arrives here.
    EXPECT_FLOAT_EQ(fContiResolution, 100);
    EXPECT_FLOAT_EQ(fContiFf0, 1);

    // Chosen again it changes nothing.
    ModelParams.pValue[9] = 77;
    Command(510);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 77);
}

TEST_F(ZoneContiCommands, TheirDialogsShowAndSetTheLamella) {
    const struct {
        int command, resource;
        const char* title;
    } cases[] = {
        {511, 326, "Analytical Zone Centrifugation Sedimentation Coefficient Distribution c(s)"},
        {510, 327, "least-squares g*(s) for analytical zone centrifugation "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        Command(198);
        LamellaWidth = ExtraPair{1, 0.03f};
        Command(c.command);
        // Species 4's s in its slot, where the dialog's fill reads it.
        ModelParams.pValue[8] = 9;
        session.clearTranscript();
        // The callback is queued now and runs when command 212 opens the dialog: it first checks
        // what the fill put in the record, then edits it as a user would before OK.
        session.dialog([](Transfer& record) {
            EXPECT_EQ(ParamsText(record, 428), "0.03000");
            EXPECT_TRUE(ParamsState(record, 425));
            ParamsText(record, 428) = "0.015";
            ParamsState(record, 425) = false;
        });
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        // Titles are compared exactly, including the blank that ends the one for command 510.
        EXPECT_EQ(dialogs[0].caption, c.title);
        const platform::DialogTemplate& d = dialogs[0].dialog;
        EXPECT_EQ(Control(d, 428).text, "lamella (cm)");
        EXPECT_EQ(Control(d, 425).text, "fit lamella");
        EXPECT_FALSE(Control(d, 428).hidden);
        EXPECT_FALSE(Control(d, 425).hidden);
        EXPECT_FLOAT_EQ(LamellaWidth.fValue, 0.015f);
        EXPECT_EQ(LamellaWidth.bFloated, 0);
        EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.015f);
        EXPECT_EQ(ModelParams.pFloated[23], 0);
        // The lamella borrows species 4's field, so the typed 0.015 must go to LamellaWidth and
        // slot 23, while the 9 placed in slot 8 still reaches pS[4].
        EXPECT_FLOAT_EQ(DiscreteSpecies.pS[4], 9) << "species 4 keeps its s";
    }
}

}  // namespace
