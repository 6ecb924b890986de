// The nonideal sedimentation commands by id, single species (227) and
// several (893): the refusals of light-scattering and equilibrium data, the
// selection in D and s with nothing floated, the stored constants in their
// slots, a second choice that changes nothing, the Parameters dialog of each
// with its title and the switches of the single species; and the nonideal
// first component of the discrete species, whose prompts fill slots 20, 21.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/dialogs/params_resource.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "state/association_params.h"
#include "state/model_params.h"

namespace {

using platform::headless::Event;

class NonidealModelCommands : public ModelWindowFixture {
  protected:
    void TearDown() override {
        bDlsData = 0;
        bEquilibriumData = 0;
        ModelWindowFixture::TearDown();
    }
};

struct NonidealModelCommand {
    int id;
    std::uint8_t* flag;
    const char* caption;  // the menu item's
};

const NonidealModelCommand kNonidealCommands[] = {
    {227, &bModelNonidealSingle, "Single Species"},
    {893, &bModelNonidealMultiple, "Multiple Species"},
};

TEST_F(NonidealModelCommands, LightScatteringAndEquilibriumDataAreRefused) {
    struct Row {
        bool dls, equilibrium;
        const char* text;
    };
    const Row rows[] = {
        {true, false, "this model is not implemented for DLS data"},
        {false, true, "this model is not implemented for equilibrium data"},
        {true, true, "this model is not implemented for DLS data"},
    };
    // The data are loaded: their kind is refused, not their absence.
    LoadHeaders({20.0f});
    for (const NonidealModelCommand& c : kNonidealCommands) {
        for (const Row& row : rows) {
            bDlsData = row.dls;
            bEquilibriumData = row.equilibrium;
            bModelDiscreteSpecies = 1;
            *c.flag = 0;
            session.clearTranscript();
            Command(c.id);
            EXPECT_EQ(*c.flag, 0) << c.id;
            EXPECT_EQ(bModelDiscreteSpecies, 1) << c.id;
            const auto boxes = session.events(Event::Kind::Box);
            ASSERT_EQ(boxes.size(), 1u) << c.id;
            EXPECT_EQ(boxes[0].text, row.text) << c.id;
            EXPECT_EQ(boxes[0].caption, c.caption) << c.id;
        }
    }
}

// From the M parameterization with species 1 at M 50000 and s 4: each model
// takes D and s, floats nothing, puts log10 ks and log10 kd in slots 10 and
// 11 and species 1's s and D into the nonideal set.
TEST_F(NonidealModelCommands, EachSelectsItsModelInDAndSWithTheStoredConstants) {
    for (const NonidealModelCommand& c : kNonidealCommands) {
        for (const NonidealModelCommand& other : kNonidealCommands) {
            *other.flag = 0;
        }
        Command(198);
        if (!FitControl.bParamsAsM) {
            Command(217);
        }
        DiscreteSpecies.pMOrD[1] = 50000;
        DiscreteSpecies.pS[1] = 4;
        DiscreteSpecies.pSFloated[1] = 1;
        CollectModelParams();
        AssocParams = AssociationParamsRecord{};
        AssocParams.fLogKs = -1.5f;
        AssocParams.fLogKd = -2.25f;
        Command(c.id);
        EXPECT_EQ(*c.flag, 1) << c.id;
        EXPECT_EQ(bModelDiscreteSpecies, 0) << c.id;
        EXPECT_EQ(FitControl.bParamsAsM, 0) << c.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[10], -1.5f) << c.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[11], -2.25f) << c.id;
        EXPECT_FLOAT_EQ(AssocParams.fSed1, 4) << c.id;
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 4) << c.id;
        // The M converted to D (1e-7 cm^2/s), in the set and in slot 1.
        EXPECT_GT(ModelParams.pValue[1], 0) << c.id;
        EXPECT_LT(ModelParams.pValue[1], 100) << c.id;
        EXPECT_FLOAT_EQ(AssocParams.fDiff1, ModelParams.pValue[1]) << c.id;
        for (int k = 1; k <= 24; ++k) {
            EXPECT_EQ(ModelParams.pFloated[k], 0) << c.id << " slot " << k;
        }
        // A changed slot stays as it is when the model is chosen again.
        ModelParams.pValue[5] = 3.25f;
        ApplyModelParams();
        session.clearTranscript();
        Command(c.id);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], 3.25f) << c.id;
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << c.id;
    }
}

TEST_F(NonidealModelCommands, SeveralSpeciesTakeTheKsKdLawAndTheirStoredFurtherParameters) {
    AssocParams.bCsClLaws = 1;
    AssocParams.bPolynomialLaws = 1;
    AssocParams.bRepulsive = 0;
    for (int k = 1; k <= 10; ++k) {
        ExtraParams[k] = {k % 2, 0.5f * k};
    }
    Command(893);
    EXPECT_EQ(AssocParams.bCsClLaws, 0);
    EXPECT_EQ(AssocParams.bPolynomialLaws, 0);
    EXPECT_EQ(AssocParams.bRepulsive, 1);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_FLOAT_EQ(ModelParams.pValue[24 + k], 0.5f * k) << k;
        EXPECT_EQ(ModelParams.pFloated[24 + k], k % 2) << k;
    }
}

TEST_F(NonidealModelCommands, ParametersShowsEachModelsDialog) {
    struct Row {
        int id;
        int resource;
        const char* title;
    };
    const Row rows[] = {
        {227, 325, "Non-Ideal Sedimentation"},
        {893, 892,
         "Non-Ideal Sedimentation of Multiple Species s=s0(1-ks*c), D0=D(1+kd*c) [no "
         "backdiffusion]"},
    };
    for (const Row& row : rows) {
        for (const NonidealModelCommand& c : kNonidealCommands) {
            *c.flag = 0;
        }
        Command(row.id);
        session.clearTranscript();
        session.cancel();
        Command(212);
        const auto dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u) << row.resource;
        EXPECT_EQ(dialogs[0].dialog.id, row.resource);
        EXPECT_EQ(dialogs[0].caption, row.title);
    }
}

// The single species' dialog: the switches and the signal per mg/ml are
// shown as they stand and read back; the boxes that carry the switches
// float no slot of the hidden species.
TEST_F(NonidealModelCommands, SingleSpeciesSwitchesRoundTripAndFloatNothingElse) {
    Command(227);
    AssocParams.bRepulsive = 1;
    AssocParams.bPolynomialLaws = 0;
    AssocParams.bCsClLaws = 0;
    dSignalPerConc = 1.0;
    platform::Transfer shown;
    session.dialog([&](platform::Transfer& record) {
        shown = record;
        ParamsState(record, kRepulsiveBox) = false;
        ParamsState(record, kPolynomialLawsBox) = true;
        ParamsState(record, kCsClLawsBox) = true;
        ParamsText(record, kSignalPerConcField) = "3.3";
        ParamsState(record, 409) = true;  // log10 ks floated
    });
    Command(212);
    EXPECT_TRUE(ParamsState(shown, kRepulsiveBox));
    EXPECT_FALSE(ParamsState(shown, kPolynomialLawsBox));
    EXPECT_EQ(ParamsText(shown, kSignalPerConcField), "1.0000");
    EXPECT_EQ(AssocParams.bRepulsive, 0);
    EXPECT_EQ(AssocParams.bPolynomialLaws, 1);
    EXPECT_EQ(AssocParams.bCsClLaws, 1);
    EXPECT_DOUBLE_EQ(dSignalPerConc, static_cast<double>(3.3f));
    EXPECT_EQ(ModelParams.pFloated[10], 1);
    EXPECT_EQ(AssocParams.bLogKsFloated, 1);
    EXPECT_EQ(ModelParams.pFloated[2], 0);
    EXPECT_EQ(ModelParams.pFloated[6], 0);
    EXPECT_EQ(ModelParams.pFloated[4], 0);
}

// The discrete species by D: "c1 nonideal" checked, the prompts in turn
// give log10 ks (fitted), log10 kd (fixed) and the signal per mg/ml; the
// constants go to slots 20 and 21 with their floated flags.
TEST_F(NonidealModelCommands, NonidealFirstComponentPromptsFillSlots20And21) {
    Command(198);
    if (FitControl.bParamsAsM) {
        Command(217);
    }
    ASSERT_EQ(ParamsResourceForModel().resource, 400);
    AssocParams.bRepulsive = 0;
    session.dialog(
        [](platform::Transfer& record) { ParamsState(record, kNonidealComponentBox) = true; });
    session.enter("-2.5").answer(platform::IdYes, "fit ks?");
    session.enter("-3").answer(platform::IdNo, "fit kd?");
    session.enter("3.3");
    Command(212);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(bNonidealComponent1, 1);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].text, "log10(ks/(mg/ml)):");
    EXPECT_EQ(prompts[1].text, "log10(kd/(mg/ml)):");
    EXPECT_EQ(prompts[2].text, "Signal per mg/ml:");
    for (const Event& e : session.transcript()) {
        const bool question = e.kind == Event::Kind::Box && e.text.starts_with("fit k");
        if (e.kind == Event::Kind::Prompt || question) {
            EXPECT_EQ(e.caption, "NONIDEAL COMPONENT 1") << e.text;
        }
    }
    EXPECT_FLOAT_EQ(ModelParams.pValue[20], -2.5f);
    EXPECT_EQ(ModelParams.pFloated[20], 1);
    EXPECT_FLOAT_EQ(ModelParams.pValue[21], -3.0f);
    EXPECT_EQ(ModelParams.pFloated[21], 0);
    EXPECT_FLOAT_EQ(AssocParams.fLogKs, -2.5f);
    EXPECT_FLOAT_EQ(AssocParams.fLogKd, -3.0f);
    EXPECT_DOUBLE_EQ(dSignalPerConc, static_cast<double>(3.3f));
    EXPECT_EQ(AssocParams.bRepulsive, 1);
    // The option shows as it stands when the dialog opens again.
    platform::Transfer shown;
    session.dialog([&](platform::Transfer& record) { shown = record; }, platform::IdCancel);
    Command(212);
    EXPECT_TRUE(ParamsState(shown, kNonidealComponentBox));
}

// A constant or signal no macromolecule has is refused where it is typed
// and asked for again; the value typed then is taken.
TEST_F(NonidealModelCommands, NonidealFirstComponentRefusesWhatNoSampleHas) {
    Command(198);
    if (FitControl.bParamsAsM) {
        Command(217);
    }
    const struct {
        int prompt;  // 0 ks, 1 kd, 2 signal
        const char* bad;
        const char* refusal;
    } cases[] = {
        {0, "1e30", "log10(ks/(mg/ml)) must be finite, at least -10 and at most 10"},
        {1, "-40", "log10(kd/(mg/ml)) must be finite, at least -10 and at most 10"},
        {2, "0", "the signal per mg/ml must be finite, above 0 and at most 1e+09"},
        {2, "-3.3", "the signal per mg/ml must be finite, above 0 and at most 1e+09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        session.clearTranscript();
        session.dialog(
            [](platform::Transfer& record) { ParamsState(record, kNonidealComponentBox) = true; });
        const char* answers[] = {"-2.5", "-3", "3.3"};
        for (int i = 0; i < 3; ++i) {
            if (i == c.prompt) {
                session.enter(c.bad);
            }
            session.enter(answers[i]);
            if (i < 2) {
                session.answer(platform::IdNo, i == 0 ? "fit ks?" : "fit kd?");
            }
        }
        Command(212);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.shownBox(c.refusal)) << session.transcriptText();
        EXPECT_FLOAT_EQ(AssocParams.fLogKs, -2.5f);
        EXPECT_FLOAT_EQ(AssocParams.fLogKd, -3.0f);
        EXPECT_DOUBLE_EQ(dSignalPerConc, static_cast<double>(3.3f));
    }
}

}  // namespace
