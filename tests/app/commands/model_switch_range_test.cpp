// The grid range Parameters offers after the user switches between the
// continuous models, in the program as it starts with velocity scans loaded
// by Load New Files at the radial resolution the size-and-shape models ask
// for: a range taken over keeps its meaning. An s range becomes the molar
// masses of its ends for c(M) and its variants, a molar-mass range the s of
// its ends for c(s) and its variants, with or without a Run before the
// switch; an s range stays an s range and a range of another quantity gives
// way to the model's default; choosing the model once more changes nothing,
// and Run computes c(s) or c(M) on a grid over the range offered.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/sigmoid_scans_at_startup.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

// s (S) of a molar mass (Da) at the program's start values: f/f0 1.2,
// vbar 0.73 cm^3/g, a buffer of density 1.0 g/cm^3 and the viscosity of water
// at 20 C, the scans' temperature. s = M (1 - vbar rho) / (N_A f) with the
// friction f = f/f0 6 pi eta R0 of the sphere of radius
// R0 = (3 M vbar / (4 pi N_A))^(1/3).
double SOfMass(double mass) {
    constexpr double kAvogadro = 6.02214e23, kFf0 = 1.2, kVbar = 0.73, kDensity = 1.0,
                     kViscosity = 0.01002;
    const double r0 = std::cbrt(3 * mass * kVbar / (4 * M_PI * kAvogadro));
    const double friction = kFf0 * 6 * M_PI * kViscosity * r0;
    return mass * (1 - kVbar * kDensity) / (kAvogadro * friction) * 1e13;
}

// The molar mass of an s under the same conditions: s grows as M^(2/3).
double SwitchMassOfS(double s) {
    return std::pow(s / SOfMass(1), 1.5);
}

constexpr int kContiM = 235;
constexpr int kContiS = 275;
constexpr int kSizeShape = 595;
constexpr int kFixFf0FloatVbar = 602;  // a c(s) variant with a default range of its own
constexpr int kFofM = 887;             // a c(M) variant that keeps the range
constexpr int kBuoyantCofM = 277;      // c(M) of buoyant masses with an invariant D
constexpr int kRun = 213;

// A step before the choice: a model command (or Run), then its s or M range
// set in Parameters (none when empty), with the grid's resolution where it
// is given: a coarse grid reaches the state after a Run as a fine one does,
// at a fraction of the regularization's work (the size-and-shape grid holds
// its resolution times ten values of f/f0).
struct Step {
    int command;
    const char* min = nullptr;
    const char* max = nullptr;
    const char* resolution = nullptr;
};

struct Order {
    const char* name;
    std::vector<Step> steps;
    int chosen;       // the model chosen last
    double min, max;  // the range Parameters offers then
};

void PrintTo(const Order& order, std::ostream* out) {
    *out << order.name;
}

const std::vector<Order>& Orders() {
    static const std::vector<Order> orders = {
        // c(s,ff0): a molar-mass range converted, an s range taken over.
        // The start model leaves c(M)'s start range, 10000 to 500000 Da.
        {"SizeShapeAfterTheStartModel", {}, kSizeShape, SOfMass(10000), SOfMass(500000)},
        {"SizeShapeAfterCofM",
         {{kContiM, "20000", "300000"}},
         kSizeShape,
         SOfMass(20000),
         SOfMass(300000)},
        {"SizeShapeAfterCofS", {{kContiS, "0", "10"}}, kSizeShape, 0, 10},
        {"SizeShapeAfterCofSChosenFromCofM", {{kContiM}, {kContiS, "1", "12"}}, kSizeShape, 1, 12},
        {"SizeShapeAfterItselfChosenAgain", {{kSizeShape, "1", "10"}}, kSizeShape, 1, 10},
        {"SizeShapeAfterItselfThenCofS",
         {{kSizeShape, "1", "10"}, {kContiS, "0", "10"}},
         kSizeShape,
         0,
         10},
        // c(M) and its variant after c(s), c(s,ff0) and a c(s) variant.
        {"CofMAfterSizeShapeAfterCofS",
         {{kContiS, "0.5", "12"}, {kSizeShape}},
         kContiM,
         SwitchMassOfS(0.5),
         SwitchMassOfS(12)},
        {"CofMAfterSizeShapeRun",
         {{kSizeShape, "1", "10", "12"}, {kRun}},
         kContiM,
         SwitchMassOfS(1),
         SwitchMassOfS(10)},
        {"CofMAfterCofS", {{kContiS, "0.5", "12"}}, kContiM, SwitchMassOfS(0.5), SwitchMassOfS(12)},
        {"CofMAfterCofSRun",
         {{kContiS, "0.5", "12"}, {kRun}},
         kContiM,
         SwitchMassOfS(0.5),
         SwitchMassOfS(12)},
        {"CofMAfterACofSVariant",
         {{kFixFf0FloatVbar, "1", "10"}},
         kContiM,
         SwitchMassOfS(1),
         SwitchMassOfS(10)},
        {"CofMVariantAfterCofS",
         {{kContiS, "0.5", "12"}},
         kFofM,
         SwitchMassOfS(0.5),
         SwitchMassOfS(12)},
        {"CofMVariantAfterCofSRun",
         {{kContiS, "0.5", "12"}, {kRun}},
         kFofM,
         SwitchMassOfS(0.5),
         SwitchMassOfS(12)},
        // Buoyant masses are no molar masses: c(M) with an invariant D
        // takes c(M)'s start range, and c(s) after it its own default (and
        // runs as c(s), not with the invariant D).
        {"BuoyantCofMAfterCofS", {{kContiS, "0.5", "12"}}, kBuoyantCofM, 10000, 500000},
        {"CofSAfterBuoyantCofM", {{kBuoyantCofM}}, kContiS, 0, 15},
        // c(s) and its variant after c(M), its variant and c(s,ff0).
        {"CofSAfterCofMAfterCofS", {{kContiS, "0.5", "12"}, {kContiM}}, kContiS, 0.5, 12},
        {"CofSAfterCofM", {{kContiM, "20000", "300000"}}, kContiS, SOfMass(20000), SOfMass(300000)},
        {"CofSAfterCofMRun",
         {{kContiM, "20000", "300000"}, {kRun}},
         kContiS,
         SOfMass(20000),
         SOfMass(300000)},
        {"CofSAfterACofMVariant",
         {{kFofM, "20000", "300000"}},
         kContiS,
         SOfMass(20000),
         SOfMass(300000)},
        {"CofSAfterSizeShape", {{kSizeShape, "1", "10"}}, kContiS, 1, 10},
        {"CofSVariantAfterCofM",
         {{kContiM, "20000", "300000"}},
         kFixFf0FloatVbar,
         SOfMass(20000),
         SOfMass(300000)},
    };
    return orders;
}

class RangeAcrossModelSwitches : public SigmoidScansAtStartup,
                                 public ::testing::WithParamInterface<Order> {
  protected:
    // The model command as the user gives it; f(M), when it is not the
    // model already, asks whether to calibrate its law anew, which the user
    // declines.
    void Choose(int command) {
        if (command == kFofM && !bModelFMScaling) {
            session.answer(platform::IdNo, "enter new s(M) power-law calibration?");
        }
        Run(command);
    }

    // The range Parameters shows, the dialog cancelled.
    std::pair<std::string, std::string> Offered() {
        std::pair<std::string, std::string> shown;
        session.dialog(
            [&shown](platform::Transfer& record) {
                shown = {ParamsText(record, 406), ParamsText(record, 407)};
            },
            platform::IdCancel);
        Run(212);
        return shown;
    }
};

TEST_P(RangeAcrossModelSwitches, OfferedRangeFollowsTheStepsBefore) {
    bWizardMessages = 0;
    ASSERT_NO_FATAL_FAILURE(LoadScansAtFineResolution());
    const Order& order = GetParam();
    for (const Step& step : order.steps) {
        Choose(step.command);
        if (step.command == kRun) {
            ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
        }
        if (step.min != nullptr) {
            session.dialog([&step](platform::Transfer& record) {
                ParamsText(record, 406) = step.min;
                ParamsText(record, 407) = step.max;
                if (step.resolution != nullptr) {
                    ParamsText(record, 405) = step.resolution;
                }
            });
            Run(212);
            ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
            ASSERT_EQ(fContiMin, std::stof(step.min));
            if (step.resolution != nullptr) {
                ASSERT_EQ(fContiResolution, std::stof(step.resolution));
            }
        }
    }
    session.clearTranscript();
    Choose(order.chosen);
    ASSERT_EQ(bModelContinuous, 1) << session.transcriptText();
    EXPECT_NEAR(fContiMin, order.min, 2e-3 * order.min);
    EXPECT_NEAR(fContiMax, order.max, 2e-3 * order.max);
    EXPECT_EQ(ModelParams.pValue[1], fContiMin);
    EXPECT_EQ(ModelParams.pValue[5], fContiMax);
    const auto [min, max] = Offered();
    // The c(s) dialog shows the limits to 0.1 S.
    const double shown = order.chosen == kContiS ? 0.05 : 1e-4;
    EXPECT_NEAR(std::stod(min), fContiMin, shown + 1e-4 * fContiMin);
    EXPECT_NEAR(std::stod(max), fContiMax, shown + 1e-4 * fContiMax);
    // Choosing the model once more keeps the range.
    Choose(order.chosen);
    EXPECT_EQ(Offered(), std::make_pair(min, max));
    // Run computes c(s) or c(M) on a grid over that range.
    if (order.chosen == kContiS || order.chosen == kContiM) {
        Run(kRun);
        ASSERT_GT(nKernelComponents, 1) << session.transcriptText();
        const float* grid = order.chosen == kContiS ? ContiArrays[0] : pContiGridAux;
        ASSERT_NE(grid, nullptr) << session.transcriptText();
        EXPECT_NEAR(grid[1], order.min, 2e-3 * order.min);
        EXPECT_NEAR(grid[nKernelComponents], order.max, 2e-3 * order.max)
            << session.transcriptText();
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, RangeAcrossModelSwitches, ::testing::ValuesIn(Orders()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
