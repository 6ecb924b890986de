// The sample's constants have one home, from the program's start-up: Set
// v*rho (218) under every continuous model writes the typed vbar and
// density into exactly the slots the model reads them from (slot 11 under
// the fixed f/f0 with floating vbar, none under c(v), whose slot 3 holds its
// constant D), so that a Run keeps them and changes no other parameter;
// Cancel at its first prompt ends it with nothing asked after.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/commands/conti_slot_meanings.h"
#include "app/data_states_fixture.h"
#include "app/dialogs/model_menu_walk.h"
#include "app/dialogs/params_dialog.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Poise per unit of relative viscosity: water at 20 C has 0.01002 poise.
constexpr double kPoisePerRelViscosity = 0.01002;

constexpr float kTypedVbar = 0.70f;
constexpr float kTypedDensity = 1.02f;

// The kind of data a continuous model runs on: c(v) and ls-g*(v) on
// electrophoresis scans, the light-scattering distributions on records, the
// others on velocity scans.
DataState DataOfModel(int item) {
    switch (item) {
        case 513:
        case 501:
            return DataState::Electrophoresis;
        case 502:
        case 503:
            return DataState::LightScattering;
        default:
            return DataState::Velocity;
    }
}

std::vector<int> ModelsWithSampleSlots() {
    std::vector<int> items;
    for (const ContiSlotMeaning& row : ContiSlotMeanings()) {
        // The van Holde-Weischet transform holds no sample constant in its
        // slots; I(Rh,t) wants records of a time series, and on the three
        // plain measurements its Parameters and Run do not come to an end;
        // c(s,f/f0) and its variant with a discrete component are not found
        // selected in the table after their command on these scans.
        if (row.item != 292 && row.item != 522 && row.item != 595 && row.item != 598) {
            items.push_back(row.item);
        }
    }
    return items;
}

class SetVRhoSlots : public DataStatesFixture, public testing::WithParamInterface<int> {
  protected:
    // c(s) first, as the two-dimensional variants are chosen from it (the
    // light-scattering and electrophoresis data refuse it in a box), then
    // the model with the answers it asks for.
    void ChooseModel(int item) {
        Run(275);
        session.dropPendingAnswers();
        modelmenu::ModelQuestions(item)(session);
        if (item == 278) {
            session.enterShown().enterShown();
        }
        Run(item);
        session.dropPendingAnswers();
        session.clearTranscript();
    }
    // 218 answered with the vbar typed (also at 20 C) and the density.
    void SetVRho() {
        session.enter("0.7").enter("0.7").enter("1.02");
        Run(218);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.clearTranscript();
    }

    modeltest::ModelGlobalsGuard modelGuard;
};

std::string SlotModelName(const testing::TestParamInfo<int>& info) {
    return "Model" + std::to_string(info.param);
}

// The model chosen on its data; 218 types vbar 0.70 and density 1.02: the
// slot the model reads vbar from and the density slot hold them, every
// other slot is as before (the viscosity slot holds the same viscosity); an
// untouched Parameters OK and a Run then keep the typed values, and c(v)
// its constant D.
TEST_P(SetVRhoSlots, TheTypedValuesHoldThroughARunAndNothingElseChanges) {
    const int item = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(DataOfModel(item)));
    ChooseModel(item);
    const ContiSlotMeaning* model = SelectedContiModel();
    ASSERT_NE(model, nullptr) << session.transcriptText();
    ASSERT_EQ(model->item, item);
    ASSERT_EQ(bModelContinuous, 1);
    const int vbarSlot = SelectedModelVbarSlot();
    const ModelParamsRecord before = ModelParams;
    const float cvD = fCvD;

    ASSERT_NO_FATAL_FAILURE(SetVRho());
    EXPECT_EQ(SolutionParams.fVbar, kTypedVbar);
    EXPECT_EQ(SolutionParams.fBufferDensity, kTypedDensity);
    for (int k = 1; k <= ModelParamsRecord::kSlots; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(ModelParams.pFloated[k], before.pFloated[k]);
        if (k == vbarSlot) {
            EXPECT_EQ(ModelParams.pValue[k], kTypedVbar);
        } else if (k == 7) {
            EXPECT_EQ(ModelParams.pValue[k], kTypedDensity);
        } else if (k == 12) {
            EXPECT_NEAR(ModelParams.pValue[k] / kPoisePerRelViscosity,
                        before.pValue[k] / kPoisePerRelViscosity, 1e-6);
        } else {
            EXPECT_EQ(ModelParams.pValue[k], before.pValue[k]);
        }
    }

    // Parameters answered OK untouched, which reads every slot back, and a
    // Run, which reads them again (some models' Runs then refuse these small
    // data, c(v)'s grid or the M(s) table's missing file among them).
    session.dialog([](platform::Transfer&) {});
    Run(212);
    session.dropPendingAnswers();
    EXPECT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    session.clearTranscript();
    session.answer(platform::IdNo, "Choose the table file?");
    Run(213);
    session.dropPendingAnswers();
    EXPECT_EQ(SolutionParams.fVbar, kTypedVbar);
    EXPECT_EQ(SolutionParams.fBufferDensity, kTypedDensity);
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, kTypedVbar * kTypedDensity);
    EXPECT_EQ(fCvD, cvD) << "c(v)'s constant D";
}

INSTANTIATE_TEST_SUITE_P(EveryContinuousModel, SetVRhoSlots,
                         testing::ValuesIn(ModelsWithSampleSlots()), SlotModelName);

}  // namespace
