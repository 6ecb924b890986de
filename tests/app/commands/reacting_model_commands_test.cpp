// The reacting-system model commands by id: the refusal of light-scattering
// data, the slots each fills from the stored set with the complex of the
// loading mixture, a second choice that changes nothing, the equilibrium
// model's note without equilibrium data, and the Parameters dialog with its
// title and its refusal of extinction coefficients not above 0.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/reacting_system_params.h"

namespace {

using platform::headless::Event;

// Each test starts with the stored reacting-system record at its defaults and the discrete-species
// model chosen, and leaves both data-kind flags at 0. The commands act on globals, so whatever a
// test sets and does not reset here reaches the next test.
class ReactingModelCommands : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        ReactingSystemParams = ReactingSystemParamsRecord{};
        // A known starting model lets the tests tell a refusal from a change: the flag stays 1
        // when a command is refused and falls to 0 when another model takes over.
        bModelDiscreteSpecies = 1;
    }
    void TearDown() override {
        // Tests raise these two flags themselves; they are cleared even when a test stopped at a
        // failed ASSERT.
        bDlsData = 0;
        bEquilibriumData = 0;
        ModelWindowFixture::TearDown();
    }
};

TEST_F(ReactingModelCommands, LightScatteringDataAreRefusedByTheVelocityModel) {
    bDlsData = 1;
    Command(267);
    EXPECT_EQ(bModelHeteroAB, 0);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "this model is not implemented for DLS data");
    EXPECT_EQ(boxes[0].caption, "ERROR");
}

TEST_F(ReactingModelCommands, VelocityModelTakesTheStoredSetAndTheLoadingComplex) {
    // These three flags are set to the opposite of what is expected after the command, so that the
    // checks below cannot pass on values left from before.
    FitControl.bParamsAsM = 0;
    bMovingHat = 0;
    bLinearAmplitudes = 1;
    Command(267);
    EXPECT_EQ(bModelHeteroAB, 1);
    EXPECT_EQ(bModelDiscreteSpecies, 0);
    EXPECT_EQ(FitControl.bParamsAsM, 1);
    EXPECT_EQ(bMovingHat, 1);
    EXPECT_EQ(bConstantInitialDist, 1);
    EXPECT_EQ(bLinearAmplitudes, 0);
    // a = b = 0.5, K = 1: (2 - sqrt(3))/2 in slot 11, MA + MB in slot 3.
    EXPECT_NEAR(ModelParams.pValue[11], 0.1340, 5e-5);
    EXPECT_FLOAT_EQ(ModelParams.pValue[3], 200000);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 0.5f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[4], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[12], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[7], 11);
    EXPECT_FLOAT_EQ(ModelParams.pValue[8], 0);
    EXPECT_EQ(ModelParams.pFloated[8], 1);
    // A second choice changes nothing.
    ModelParams.pValue[5] = 3.25f;
    // Slot 5 now holds 3.25 as a mark: a second command that filled the slots again would
    // overwrite it.
    ApplyModelParams();
    Command(267);
    EXPECT_FLOAT_EQ(ModelParams.pValue[5], 3.25f);
}

TEST_F(ReactingModelCommands, EquilibriumModelAsksForItsDataAndGoesOn) {
    struct Row {
        std::uint8_t equilibriumData;
        std::size_t boxes;
    };
    // The first pass has no equilibrium data and expects one note, the second has the data and
    // expects none; the model and its slots must come out alike in both.
    for (const Row row : {Row{0, 1}, Row{1, 0}}) {
        // The pass before left this flag and the noise flags at 1, so they go back to 0 for the
        // checks to show what this command did.
        bModelSedEq[1] = 0;
        bEquilibriumData = row.equilibriumData;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        session.clearTranscript();
        Command(523);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), row.boxes);
        if (row.boxes == 1) {
            EXPECT_EQ(boxes[0].text, "please load equilibrium data");
            EXPECT_EQ(boxes[0].caption, "Equilibrium Analysis");
        }
        EXPECT_EQ(bModelSedEq[1], 1);
        EXPECT_EQ(FitControl.bFitTINoise, 1);
        EXPECT_EQ(bFitRINoise, 1);
        for (const int slot : {5, 6, 7}) {
            EXPECT_FLOAT_EQ(ModelParams.pValue[slot], 1) << slot;
            EXPECT_EQ(ModelParams.pFloated[slot], 0) << slot;
        }
        // The complex c solves c = (0.5 - c)(0.5 - c), that is c*c - 2c + 0.25 = 0, whose smaller
        // root is 0.13397.
        EXPECT_NEAR(ModelParams.pValue[11], 0.1340, 5e-5);
        EXPECT_FLOAT_EQ(ModelParams.pValue[3], 200000);
        EXPECT_DOUBLE_EQ(ReactingSystemParams.dExtinctionAB, 2);
    }
}

TEST_F(ReactingModelCommands, ParametersShowsTheDialogAndRefusesExtinctionsNotAboveZero) {
    Command(267);
    session.clearTranscript();
    // The answer is queued before the command, because the dialog opens and closes within
    // Command(212).
    session.cancel();
    Command(212);
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].dialog.id, 318);
    EXPECT_EQ(dialogs[0].caption, "A + B <--> AB");
    std::string labels;
    // The semicolon closes each label, so that a search for "log10(K);" does not match a label
    // that merely goes on after these characters. Hidden controls are left out, since the user
    // would not see them.
    for (const platform::ControlTemplate& control : dialogs[0].dialog.controls) {
        if (control.id >= 402 && control.id <= 425 && !control.hidden) {
            labels += control.text + ";";
        }
    }
    EXPECT_NE(labels.find("A M;"), std::string::npos) << labels;
    EXPECT_NE(labels.find("log10(K);"), std::string::npos) << labels;
    EXPECT_NE(labels.find("ext. coeff. A;"), std::string::npos) << labels;

    // 0 is the bound itself, which "above 0" excludes, and -1 lies below it.
    for (const char* entry : {"0", "-1"}) {
        session.clearTranscript();
        // The first answer types the entry into field 427, and the Cancel after it leaves the
        // dialog once the entry is refused.
        session.dialog([entry](platform::Transfer& record) { ParamsText(record, 427) = entry; });
        session.cancel();
        Command(212);
        EXPECT_TRUE(session.shownBox("ext. coeff. A must be finite, above 0 and at most 1e+12"))
            << entry << session.transcriptText();
        // The velocity model put 1 into this slot; finding it unchanged shows that the refused
        // entry was not taken over.
        EXPECT_FLOAT_EQ(ModelParams.pValue[4], 1) << entry;
    }
}

}  // namespace
