// The self-association model commands by id: the refusal of light-scattering
// data, a second choice that changes nothing, the oligomer masses of the
// series from the monomer's, and the Parameters dialog of each model with
// its title.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"

namespace {

using platform::headless::Event;

// Sends the menu ids of four self-association models through Command and checks what they leave in
// the global model flags, FitControl, AssocParams and ModelParams. The tests write those globals
// directly, run a command and read them back, or read the boxes and dialogs in the session's
// transcript. As the state is shared, each loop sets up its flags again before every pass. Id 212
// opens the dialog of whichever model is selected at that moment, so a model command has to come
// first.
class AssociationModelCommands : public ModelWindowFixture {
  protected:
    // The flag is cleared here as well because a fatal assertion in the refusal test returns
    // before that test's own reset.
    void TearDown() override {
        bDlsData = 0;
        ModelWindowFixture::TearDown();
    }
};

struct ModelCommand {
    int id;
    // Points at the live global, so one table row serves both to reset the flag and to read it.
    std::uint8_t* flag;
};

const ModelCommand kCommands[] = {
    {197, &bModelMonomerDimer},
    {229, &bModelMonomerTrimer},
    {520, &bModelSelfAssoc148},
    {228, &bModelSelfAssoc124},
};

TEST_F(AssociationModelCommands, LightScatteringDataAreRefused) {
    for (const ModelCommand& c : kCommands) {
        bDlsData = 1;
        // Another model is selected beforehand, so the checks show that a refused command leaves
        // the former choice in place.
        bModelDiscreteSpecies = 1;
        *c.flag = 0;
        session.clearTranscript();
        Command(c.id);
        EXPECT_EQ(*c.flag, 0) << c.id;
        EXPECT_EQ(bModelDiscreteSpecies, 1) << c.id;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << c.id;
        EXPECT_EQ(boxes[0].text, "this model is not implemented for DLS data");
        EXPECT_EQ(boxes[0].caption, "ERROR");
        bDlsData = 0;
    }
}

TEST_F(AssociationModelCommands, EachSelectsItsModelAndASecondChoiceChangesNothing) {
    for (const ModelCommand& c : kCommands) {
        bModelDiscreteSpecies = 1;
        // All four flags start at 0, so a 1 afterwards can only come from this command and not
        // from the previous pass.
        for (const ModelCommand& other : kCommands) {
            *other.flag = 0;
        }
        Command(c.id);
        EXPECT_EQ(*c.flag, 1) << c.id;
        EXPECT_EQ(bModelDiscreteSpecies, 0) << c.id;
        // A changed slot stays as it is when the model is chosen again.
        ModelParams.pValue[5] = 3.25f;
        ApplyModelParams();
        Command(c.id);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 3.25f) << c.id;
    }
}

TEST_F(AssociationModelCommands, TheSeriesTakeMAndTheOligomerMassesFromTheMonomer) {
    struct Row {
        int id;
        float second, third;
    };
    // With a monomer of 50000, the 1-4-8 series gives 4 x 50000 = 200000 and 8 x 50000 = 400000;
    // the 1-2-4 series gives 100000 and 200000.
    const Row rows[] = {{520, 200000, 400000}, {228, 100000, 200000}};
    for (const Row& row : rows) {
        bModelSelfAssoc148 = bModelSelfAssoc124 = 0;
        bModelDiscreteSpecies = 1;
        // These start opposite to the values checked after the command, so each check sees a real
        // change.
        FitControl.bParamsAsM = 0;
        AssocParams = AssociationParamsRecord{};
        AssocParams.fOligoMassOrDiff[0] = 50000;
        bMovingHat = 1;
        bFixedTimeStep = 1;
        Command(row.id);
        EXPECT_EQ(FitControl.bParamsAsM, 1) << row.id;
        EXPECT_EQ(bMovingHat, 0) << row.id;
        EXPECT_EQ(bClaverie, 1) << row.id;
        EXPECT_EQ(bFixedTimeStep, 0) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], 50000) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[2], row.second) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[12], row.third) << row.id;
        EXPECT_FLOAT_EQ(AssocParams.fOligoMassOrDiff[1], row.second) << row.id;
        EXPECT_FLOAT_EQ(AssocParams.fOligoMassOrDiff[2], row.third) << row.id;
        // The start values of the set: the s, the constants, the floated loading.
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 2.2f) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[6], 6.03f) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[8], 9.06f) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[3], 3.155f) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[7], 7.4048f) << row.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[11], 0.5f) << row.id;
        // Only the loading is floated; the masses in slots 2 and 12 are multiples of the monomer's
        // and stay fixed.
        EXPECT_EQ(ModelParams.pFloated[11], 1) << row.id;
        EXPECT_EQ(ModelParams.pFloated[2], 0) << row.id;
        EXPECT_EQ(ModelParams.pFloated[12], 0) << row.id;
    }
}

TEST_F(AssociationModelCommands, ParametersShowsEachModelsDialog) {
    struct Row {
        int id;
        bool asM;
        int resource;
        const char* title;
        const char* monomerLabel;
    };
    // The first two models have separate dialogs for M and D; the two series have only an M row,
    // as their commands turn bParamsAsM on.
    const Row rows[] = {
        {197, true, 308, "rapid monomer-dimer self-association", "monomer M"},
        {197, false, 307, "rapid monomer-dimer self-association", "monomer D"},
        {229, true, 310, "rapid monomer-trimer self-association", "monomer M"},
        {229, false, 309, "rapid monomer-trimer self-association", "monomer D"},
        {520, true, 330, "Fit and Simulation Parameters for 1-4-8 rapid self-association",
         "monomer M"},
        {228, true, 331, "Fit and Simulation Parameters for 1-2-4 rapid self-association",
         "monomer M"},
    };
    for (const Row& row : rows) {
        for (const ModelCommand& c : kCommands) {
            *c.flag = 0;
        }
        FitControl.bParamsAsM = row.asM;
        Command(row.id);
        // Set again because choosing a model can itself change bParamsAsM, and the dialog has to
        // open in the row's mode.
        FitControl.bParamsAsM = row.asM;
        session.clearTranscript();
        // The answer is queued before the command that opens the dialog.
        session.cancel();
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u) << row.resource;
        EXPECT_EQ(dialogs[0].dialog.id, row.resource);
        EXPECT_EQ(dialogs[0].caption, row.title);
        bool monomer = false, present = false;
        for (const platform::ControlTemplate& control : dialogs[0].dialog.controls) {
            // A control with the right label counts only if it is visible.
            monomer = monomer ||
                      (control.id == 403 && control.text == row.monomerLabel && !control.hidden);
            present = present || (control.id == 401 && !control.hidden);
        }
        EXPECT_TRUE(monomer) << row.resource;
        EXPECT_FALSE(present) << "the component has no species to switch";
    }
}

TEST_F(AssociationModelCommands, TheDialogKeepsTheConstantsItShows) {
    bModelDiscreteSpecies = 1;
    Command(520);
    // OK without a change: the entries come back as they were shown.
    session.clearTranscript();
    // Even an untouched dialog sends its texts back to be read, so a value such as 7.4048 must be
    // shown with enough digits to survive.
    session.dialog([](platform::Transfer&) {});
    Command(212);
    EXPECT_FLOAT_EQ(ModelParams.pValue[3], 3.155f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[7], 7.4048f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[8], 9.06f);
    // The octamer slot holds 8 x 34237 = 273896, eight times the monomer mass in effect here.
    EXPECT_FLOAT_EQ(ModelParams.pValue[12], 8 * 34237.0f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], 0.5f);
}

}  // namespace
