// Analytical zone centrifugation of discrete species (246) as a user chooses
// it from the Model menu and sets it in the Parameters dialog (212): chosen
// again, and the lamella and, by M, the inverted band in the dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

// Saves the inverted-band setting at construction and restores it after each test, since the
// dialog test switches it on; the light-scattering flag is simply reset to 0.
class ZoneModelCommands : public ModelWindowFixture {
  protected:
    void TearDown() override {
        bDlsData = 0;
        bInvertedZoneLoading = inverted_;
        ModelWindowFixture::TearDown();
    }

  private:
    std::uint8_t inverted_ = bInvertedZoneLoading;
};

// Alters two slots and removes the menu check by hand, then repeats the command. If the command
// ran its setup again, the slots or the check mark would give it away.
TEST_F(ZoneModelCommands, ChosenAgainChangesNothing) {
    Command(246);
    ModelParams.pFloated[23] = 0;
    ModelParams.pValue[9] = 0.7f;
    menu().checkItem(246, false);
    // A copy of the whole record lets the comparison catch a change in any slot, not just in the
    // two altered ones.
    const ModelParamsRecord before = ModelParams;
    Command(246);
    EXPECT_EQ(std::memcmp(&before, &ModelParams, sizeof before), 0);
    EXPECT_FALSE(menu().isChecked(246));
}

// Runs the same edits through both forms of the dialog, 316 by M and 317 by D. The lamella must
// work in both, the inverted band by M alone.
TEST_F(ZoneModelCommands, TheDialogShowsTheLamellaAndByMTheInvertedBand) {
    struct Case {
        bool asM;
        int resource;
        const char* mOrDLabel;
    };
    const Case cases[] = {{true, 316, "MW"}, {false, 317, "D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // Without this the second pass would find the zone model already chosen, and its command
        // would do nothing.
        bModelZone = 0;
        FitControl.bParamsAsM = c.asM ? 1 : 0;
        Command(246);
        LamellaWidth = ExtraPair{1, 0.03f};
        bInvertedZoneLoading = 0;
        DiscreteSpecies.pS[4] = 9.0f;
        DiscreteSpecies.pSFloated[4] = 0;
        // Copies the globals assigned above into the parameter slots, from which the dialog is
        // filled; without it the field would not show 0.03000.
        CollectModelParams();
        session.clearTranscript();
        session.dialog([](Transfer& record) {
            EXPECT_EQ(ParamsText(record, 428), "0.03000");
            EXPECT_TRUE(ParamsState(record, 425));
            ParamsText(record, 428) = "0.015";
            ParamsState(record, 425) = false;
            // Set in both passes on purpose: by D the box is hidden, and the tick must then have
            // no effect.
            ParamsState(record, 446) = true;
        });
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].dialog.id, c.resource);
        EXPECT_EQ(dialogs[0].caption, "analytical zone centrifugation for non-interacting species");
        const platform::DialogTemplate& d = dialogs[0].dialog;
        EXPECT_EQ(Control(d, 428).text, "lamella (cm)");
        EXPECT_FALSE(Control(d, 428).hidden);
        EXPECT_FALSE(Control(d, 425).hidden);
        EXPECT_TRUE(Control(d, 422).hidden) << "species 4 gives way to the lamella";
        if (c.asM) {
            EXPECT_EQ(Control(d, 446).text, "invert band (buffer lamella over sample)");
            EXPECT_FALSE(Control(d, 446).disabled);
        } else {
            EXPECT_TRUE(Control(d, 446).hidden);
        }
        EXPECT_FLOAT_EQ(LamellaWidth.fValue, 0.015f);
        EXPECT_EQ(LamellaWidth.bFloated, 0);
        EXPECT_FLOAT_EQ(ModelParams.pValue[23], 0.015f);
        EXPECT_EQ(ModelParams.pFloated[23], 0);
        // The tick counts by M and is ignored by D, where the setting keeps the 0 given before the
        // dialog.
        EXPECT_EQ(bInvertedZoneLoading, c.asM ? 1 : 0);
        // Field 428 is species 4's s field on loan to the lamella, so 0.015 landing here would
        // mean the edit went to the wrong owner.
        EXPECT_FLOAT_EQ(DiscreteSpecies.pS[4], 9.0f) << "species 4 keeps its s";
        EXPECT_EQ(DiscreteSpecies.pSFloated[4], 0);
    }
}

}  // namespace
