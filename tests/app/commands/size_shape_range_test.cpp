// The s range that "Continuous c(s,ff0)" offers in Parameters after the
// steps a user takes before it, in the program as it starts with velocity
// scans loaded by Load New Files: a range that still holds molar masses is
// converted to s, an s range gives way to the model's default of 2 to 20 S,
// and choosing the model again changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/sigmoid_scans_at_startup.h"
#include "data/data_set.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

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

// A step before the choice: a model command, then its s or M range set in
// Parameters (none when empty).
struct Step {
    int command;
    const char* min = nullptr;
    const char* max = nullptr;
};

struct Order {
    const char* name;
    std::vector<Step> steps;
    double min, max;  // the range offered after choosing c(s,ff0)
};

void PrintTo(const Order& order, std::ostream* out) {
    *out << order.name;
}

constexpr int kContiM = 235;
constexpr int kContiS = 275;
constexpr int kSizeShape = 595;

const std::vector<Order>& Orders() {
    static const std::vector<Order> orders = {
        // The start model leaves c(M)'s start range, 10000 to 500000 Da.
        {"AfterTheStartModel", {}, SOfMass(10000), SOfMass(500000)},
        {"AfterCofM", {{kContiM, "20000", "300000"}}, SOfMass(20000), SOfMass(300000)},
        {"AfterCofS", {{kContiS, "0", "10"}}, 2, 20},
        {"AfterCofSChosenFromCofM", {{kContiM}, {kContiS, "1", "12"}}, 2, 20},
        {"AfterItselfChosenAgain", {{kSizeShape, "1", "10"}}, 1, 10},
        {"AfterItselfThenCofS", {{kSizeShape, "1", "10"}, {kContiS, "0", "10"}}, 2, 20},
    };
    return orders;
}

class SizeShapeRange : public SigmoidScansAtStartup, public ::testing::WithParamInterface<Order> {
  protected:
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

TEST_P(SizeShapeRange, OfferedRangeFollowsTheStepsBefore) {
    bWizardMessages = 0;
    ASSERT_NO_FATAL_FAILURE(LoadScansAtFineResolution());
    const Order& order = GetParam();
    for (const Step& step : order.steps) {
        Run(step.command);
        if (step.min != nullptr) {
            session.dialog([&step](platform::Transfer& record) {
                ParamsText(record, 406) = step.min;
                ParamsText(record, 407) = step.max;
            });
            Run(212);
            ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
            ASSERT_EQ(fContiMin, std::stof(step.min));
        }
    }
    session.clearTranscript();
    Run(kSizeShape);
    ASSERT_EQ(bModelCsFf0, 1) << session.transcriptText();
    EXPECT_NEAR(fContiMin, order.min, 1e-3 * order.min);
    EXPECT_NEAR(fContiMax, order.max, 1e-3 * order.max);
    EXPECT_EQ(ModelParams.pValue[1], fContiMin);
    EXPECT_EQ(ModelParams.pValue[5], fContiMax);
    const auto [min, max] = Offered();
    EXPECT_NEAR(std::stod(min), fContiMin, 1e-4);
    EXPECT_NEAR(std::stod(max), fContiMax, 1e-4);
    // Choosing the model once more keeps the range.
    Run(kSizeShape);
    EXPECT_EQ(Offered(), std::make_pair(min, max));
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, SizeShapeRange, ::testing::ValuesIn(Orders()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
