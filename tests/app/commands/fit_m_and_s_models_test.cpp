// "Fit M and s" (217) under each discrete-type model selected by its own
// command, from the program's start: v*rho entered by its command (218), the
// model's values entered in its Parameters dialog (212); only the slots that
// hold a molar mass or a diffusion coefficient change, by the Svedberg
// relation with their own s, and a second 217 gives them back; association
// constants, extinction coefficients and every other slot keep their bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "state/association_params.h"
#include "state/model_params.h"
#include "state/reacting_system_params.h"
#include "state/solution_params.h"

namespace {

constexpr int kSlots = 34;
constexpr double kRT = 8.314e7 * 293;  // assumed without loaded scans
constexpr double kVRho = 0.73;

class FitMandSModels : public ProgramStartupFixture {};

struct SlotValue {
    int slot;
    float value;
};

struct ModelCase {
    const char* name;
    int command;
    std::vector<SlotValue> values;  // entered after the model is chosen
    // Each M-or-D slot with the slot of its s.
    std::vector<std::pair<int, int>> massOrDiffusion;
};

// The other of M and D by the Svedberg relation in cgs units: M = s RT /
// ((1 - v*rho) D) with D in 1e-7 cm^2/s, and the same formula for D from M.
double Svedberg(double s, double x) {
    return std::fabs(s) * 1e-13 * kRT / ((1 - kVRho) * x * 1e-7);
}

// The Parameters dialog's field of a slot: species i's M or D, s and
// loading (slots i, 4 + i, 8 + i) in its column of seven controls; the
// further parameters of several nonideal species (slots 25-34) in the
// fields the dialog lends them.
int FieldOfSlot(int slot) {
    constexpr int kStride = 7;
    if (slot >= 1 && slot <= 4) {
        return 406 + kStride * (slot - 1);
    }
    if (slot >= 5 && slot <= 8) {
        return 407 + kStride * (slot - 5);
    }
    if (slot >= 9 && slot <= 12) {
        return 405 + kStride * (slot - 9);
    }
    static const std::map<int, int> further{{28, 414}, {29, 413}};
    const auto f = further.find(slot);
    if (f == further.end()) {
        throw std::logic_error("no field for slot " + std::to_string(slot));
    }
    return f->second;
}

struct Snapshot {
    float value[kSlots + 1];
    std::int32_t floated[kSlots + 1];
};

Snapshot Take() {
    Snapshot s{};
    std::memcpy(s.value, ModelParams.pValue, sizeof s.value);
    std::memcpy(s.floated, ModelParams.pFloated, sizeof s.floated);
    return s;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(FitMandSModels, OnlyTheMassAndDiffusionSlotsOfTheModelAreConverted) {
    const ModelCase cases[] = {
        {"non-interacting species",
         198,
         {{1, 50000},
          {2, 120000},
          {3, 8000},
          {4, 300000},
          {5, 4.4f},
          {6, 7.1f},
          {7, 1.2f},
          {8, 11.5f},
          {9, 0.5f},
          {10, 0.2f},
          {11, 0.1f},
          {12, 0.3f}},
         {{1, 5}, {2, 6}, {3, 7}, {4, 8}}},
        {"monomer-dimer",
         197,
         {{1, 50000}, {3, 5.0f}, {4, 2.5f}, {5, 4.4f}, {6, 6.6f}, {11, 0.8f}},
         {{1, 5}, {2, 6}}},
        {"1-2-4 series",
         228,
         {{1, 40000},
          {2, 80000},
          {3, 3.155f},
          {5, 3.5f},
          {6, 5.4f},
          {7, 4.25f},
          {8, 8.6f},
          {11, 0.6f},
          {12, 160000}},
         {{1, 5}, {2, 6}, {12, 8}}},
        {"1-4-8 series",
         520,
         {{1, 40000},
          {2, 160000},
          {3, 3.155f},
          {5, 3.5f},
          {6, 8.1f},
          {7, 4.25f},
          {8, 12.9f},
          {11, 0.6f},
          {12, 320000}},
         {{1, 5}, {2, 6}, {12, 8}}},
        {"A + B <-> AB",
         267,
         {{1, 60000},
          {2, 25000},
          {4, 1.0f},
          {5, 4.5f},
          {6, 2.6f},
          {7, 6.2f},
          {8, 5.5f},
          {9, 0.4f},
          {10, 0.3f},
          {12, 0.7f}},
         {{1, 5}, {2, 6}, {3, 7}}},
        {"nonideal single species",
         227,
         {{1, 6.0f},
          {2, 3.5f},
          {3, 2.0f},
          {4, 1.5f},
          {5, 4.4f},
          {9, 0.9f},
          {10, -1.3f},
          {11, -1.7f}},
         {{1, 5}}},
        {"nonideal several species",
         893,
         {{1, 6.0f}, {5, 4.4f}, {9, 0.9f}, {10, -1.3f}, {11, -1.7f}, {28, 6.5f}, {29, 4.2f}},
         {{1, 5}}},
    };
    // v*rho = 0.73 x 1: vbar, vbar at 20 C and the buffer density.
    session.enter(std::to_string(kVRho)).enter(std::to_string(kVRho)).enter("1");
    Command(218);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_FLOAT_EQ(SolutionParams.fVRho, static_cast<float>(kVRho));
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        // Masses at the start; the nonideal models switch to D themselves.
        if (!FitControl.bParamsAsM) {
            Command(217);
        }
        ASSERT_EQ(FitControl.bParamsAsM, 1);
        Command(c.command);
        // The values entered, species 1's M or D and its s floated; the
        // model's own derivations (oligomer masses, the complex of the
        // loading mixture) settle as the dialog closes.
        session.dialog([&c](platform::Transfer& record) {
            for (const SlotValue& v : c.values) {
                ParamsText(record, FieldOfSlot(v.slot)) = std::to_string(v.value);
            }
            ParamsState(record, 403) = ParamsState(record, 404) = true;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        for (const SlotValue& v : c.values) {
            ASSERT_FLOAT_EQ(ModelParams.pValue[v.slot], v.value) << "slot " << v.slot;
        }
        ASSERT_EQ(ModelParams.pFloated[1], 1);
        ASSERT_EQ(ModelParams.pFloated[5], 1);
        const Snapshot before = Take();
        const std::uint8_t byMass = FitControl.bParamsAsM;
        std::set<int> converted;
        for (const auto& [x, s] : c.massOrDiffusion) {
            converted.insert(x);
            ASSERT_GT(before.value[x], 0) << "slot " << x;
            ASSERT_NE(before.value[s], 0) << "slot " << s;
        }

        Command(217);
        ASSERT_NE(FitControl.bParamsAsM, byMass);
        const Snapshot after = Take();
        for (int k = 1; k <= kSlots; ++k) {
            EXPECT_EQ(after.floated[k], before.floated[k]) << "flag of slot " << k;
            if (!converted.count(k)) {
                EXPECT_TRUE(SameBits(after.value[k], before.value[k]))
                    << "slot " << k << ": " << before.value[k] << " became " << after.value[k];
            }
        }
        for (const auto& [x, s] : c.massOrDiffusion) {
            const double expected = Svedberg(before.value[s], before.value[x]);
            EXPECT_NEAR(after.value[x], expected, 1e-6 * expected) << "slot " << x;
        }

        Command(217);
        EXPECT_EQ(FitControl.bParamsAsM, byMass);
        const Snapshot back = Take();
        for (int k = 1; k <= kSlots; ++k) {
            if (converted.count(k)) {
                EXPECT_NEAR(back.value[k], before.value[k], 1e-6 * before.value[k]) << k;
            } else {
                EXPECT_TRUE(SameBits(back.value[k], before.value[k])) << "slot " << k;
            }
        }
        // Back to the plain model for the next case.
        Command(198);
    }
}

}  // namespace
