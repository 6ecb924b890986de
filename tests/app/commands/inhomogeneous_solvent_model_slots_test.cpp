// Options > Inhomogeneous Solvent switched on and off under each continuous
// model, from the program's start-up with scans of one species loaded: the
// model chosen, a frictional ratio of 1.3 entered where the model holds
// one, a static gradient (density 1.1 g/ml, viscosity 0.012024 P, vbar
// 0.74) switched on, then off. The vbar of the dialog goes into the slot
// where the model holds vbar, and every other value of slots 3 and 11 (f/f0
// of the model with fixed f/f0 and floating vbar, the scaling law's Ks, an
// invariant D) stays as entered; c(s) chosen afterwards offers the
// frictional ratio entered.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/conti_slot_meanings.h"
#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/one_species_at_startup.h"
#include "app/static_gradient_record.h"
#include "app/window/program_paths.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/solvent_gradient_params.h"

namespace inhomogeneous_solvent_model_slots {

constexpr int kCofS = 275;
constexpr float kVbarEntered = 0.74f;
constexpr float kFf0Entered = 1.3f;
constexpr float kStartFf0 = 1.2f;

// The rows of the models the scans of sedimentation velocity serve: not the
// transform, c(v) (electrophoresis data) or the light-scattering models.
std::vector<int> SedimentationModels() {
    std::vector<int> items;
    for (const ContiSlotMeaning& row : ContiSlotMeanings()) {
        if (row.range != Quantity::Own && row.item != 513 && row.range != Quantity::StokesRadius &&
            row.range != Quantity::Diffusion) {
            items.push_back(row.item);
        }
    }
    return items;
}

class InhomogeneousSolventModelSlots : public OneSpeciesAtStartup,
                                       public ::testing::WithParamInterface<int> {
  protected:
    // The model's command with the values its questions ask for (the power
    // law s(M) takes the ones it offers).
    void ChooseModel(int item) {
        if (item == 278) {
            session.enterShown().enterShown();
        }
        Choose(item);
    }
    // The static gradient of the dialog switched on or off.
    void StaticGradient(bool on) {
        session.dialog([on](platform::Transfer& r) { FillStaticGradient(r, on, "0.74"); });
        Run(kInhomogeneousSolventCommand);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(bInhomogeneousSolvent, on ? 1 : 0) << session.transcriptText();
    }
    // The field the model's Parameters dialog shows for its frictional
    // ratio; 0 when it shows none.
    int FrictionalRatioField() {
        for (const platform::ControlTemplate& c : Offered().dialog.controls) {
            if (!c.hidden && (c.text == "frictional ratio f/f0" || c.text == "f/f0")) {
                return c.id;
            }
        }
        return 0;
    }
    // Slots 3 and 11 as the Parameters dialog offers them.
    std::pair<float, float> OfferedSlots() {
        Offered();
        return {ModelParams.pValue[3], ModelParams.pValue[11]};
    }
};

TEST_P(InhomogeneousSolventModelSlots, WritesVbarOnlyWhereTheModelHoldsIt) {
    const ContiSlotMeaning& row = *FindContiSlotMeaning(GetParam());
    ASSERT_NO_FATAL_FAILURE(LoadSpecies());
    ASSERT_NO_FATAL_FAILURE(ChooseModel(row.item));
    ASSERT_EQ(SelectedContiModel(), &row);
    const int ratioField = FrictionalRatioField();
    ASSERT_NO_FATAL_FAILURE(EnterParameters([ratioField](platform::Transfer& record) {
        if (ratioField != 0) {
            ParamsText(record, ratioField) = "1.3";
        }
    }));
    const auto [slot3, slot11] = OfferedSlots();
    if (ratioField != 0) {
        EXPECT_EQ(row.slot3 == Quantity::FrictionalRatio ? slot3 : slot11, kFf0Entered);
    }
    const int vbarSlot = SelectedModelVbarSlot();
    ASSERT_EQ(vbarSlot, row.slot3 == Quantity::Vbar ? 3 : row.slot11 == Quantity::Vbar ? 11 : 0);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        ASSERT_NO_FATAL_FAILURE(StaticGradient(on));
        const auto [now3, now11] = OfferedSlots();
        EXPECT_NEAR(now3, vbarSlot == 3 ? kVbarEntered : slot3, 1e-6);
        EXPECT_NEAR(now11, vbarSlot == 11 ? kVbarEntered : slot11, 1e-6);
    }
    // c(s) chosen afterwards offers the frictional ratio the model held: 1.3
    // where its dialog showed the field, else that of the start (zone
    // ls-g*(s) shows the ratio of its bands, which is its own).
    if (row.item == kCofS) {
        return;
    }
    const bool heldRatio = ratioField != 0 && (row.slot3 == Quantity::FrictionalRatio ||
                                               row.slot11 == Quantity::FrictionalRatio);
    ASSERT_NO_FATAL_FAILURE(Choose(kCofS));
    EXPECT_FLOAT_EQ(OfferedSlots().second, heldRatio ? kFf0Entered : kStartFf0);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, InhomogeneousSolventModelSlots,
                         ::testing::ValuesIn(SedimentationModels()),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace inhomogeneous_solvent_model_slots
