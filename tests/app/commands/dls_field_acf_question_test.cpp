// Run and Fit of a light-scattering model on intensity autocorrelations
// g(2)-1, from the program's start: the discrete species and the I(Rh)
// distribution ask whether to transform the data to the field
// autocorrelation g(1) their kernels compute. Yes turns every measurement
// into g(1) = sqrt(g(2)-1), labels the plots so and goes on to the fits; No
// ends the command with the data and the fits as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/run_at_startup_fixture.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/dls_text.h"

namespace {

using platform::headless::Event;

constexpr const char* kDiscreteQuestion =
    "possible error in DLS analysis of intensity autocorrelation data - transform to g(1)?";
constexpr const char* kDistributionQuestion =
    "DLS data for this model must be field autocorrelation g(1) - transform?";

struct Case {
    const char* name;
    bool discrete;
    int command;
    platform::Answer answer;
};

class DlsFieldAcfQuestion : public RunAtStartupFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // Two measurements of one decay of 1e-4 s, loaded as light-scattering
    // data: their intensity autocorrelation g(2) - 1 falls as exp(-tau/1e-4).
    void LoadLightScattering() {
        const std::string folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        session.choose(WriteOneDecayMeasurements(folder, 1e-4));
        Command(298);
        ASSERT_EQ(bDlsData, 1);
        ASSERT_EQ(nScans, 2);
        // The load gives the field autocorrelation; the toggle turns the
        // data back into what the instrument measured.
        if (DlsDataAreFieldAcf()) {
            Command(898);
        }
        ASSERT_FALSE(DlsDataAreFieldAcf());
    }

    // Discrete species with species 1 alone, by D (5e-7 cm^2/s), nothing
    // fitted, entered in its Parameters dialog.
    void DiscreteSpecies1() {
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        session.dialog([](platform::Transfer& record) {
            ParamsText(record, 405) = "1.0";
            ParamsText(record, 406) = "5.0";
            for (const int box : {401, 402, 403, 404, 431, 455}) {
                ParamsState(record, box) = box == 401;
            }
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    }

    // I(Rh) on a grid of 12 radii: the question and the transform are those
    // of any grid, and the Run that follows a Yes costs a twelfth of the
    // default grid's.
    void CoarseRhDistribution() {
        Command(503);
        ASSERT_EQ(bModelDlsRh, 1);
        session.dialog([](platform::Transfer& record) { ParamsText(record, 405) = "12"; });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        ASSERT_EQ(fContiResolution, 12.0f);
    }

    // Every value of every measurement.
    static std::vector<float> Values() {
        std::vector<float> values;
        for (int k = 1; k <= nScans; ++k) {
            values.insert(values.end(), ppData[k] + 1, ppData[k] + pnPoints[k] + 1);
        }
        return values;
    }
};

TEST_P(DlsFieldAcfQuestion, TheModelOffersTheTransformOnIntensityAutocorrelations) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadLightScattering());
    if (c.discrete) {
        ASSERT_NO_FATAL_FAILURE(DiscreteSpecies1());
    } else {
        ASSERT_NO_FATAL_FAILURE(CoarseRhDistribution());
    }
    ASSERT_FALSE(DlsDataAreFieldAcf());
    const std::vector<float> intensity = Values();
    // The data hold the decay meant: g(2)-1 starts near 1 and falls.
    ASSERT_GT(intensity.front(), 0.9f);
    ASSERT_LT(intensity.back(), intensity.front());
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 0);
    const char* question = c.discrete ? kDiscreteQuestion : kDistributionQuestion;
    session.clearTranscript();
    session.answer(c.answer, question);
    Command(c.command);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
    const std::vector<float> after = Values();
    ASSERT_EQ(after.size(), intensity.size());
    if (c.answer == platform::IdYes) {
        EXPECT_TRUE(DlsDataAreFieldAcf());
        for (std::size_t j = 0; j < after.size(); ++j) {
            const float v = intensity[j];
            const float g1 = v >= 0 ? std::sqrt(v) : -std::sqrt(-v);
            ASSERT_NEAR(after[j], g1, 1e-6f) << j;
        }
        EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, "g(1) field autocorrelation ");
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
        for (const Event& box : boxes) {
            EXPECT_EQ(box.text.find("no field ACF"), std::string::npos) << box.text;
        }
    } else {
        EXPECT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(after, intensity);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DlsFieldAcfQuestion,
                         ::testing::Values(Case{"DiscreteRunYes", true, 213, platform::IdYes},
                                           Case{"DiscreteFitNo", true, 215, platform::IdNo},
                                           Case{"RhRunYes", false, 213, platform::IdYes},
                                           Case{"RhRunNo", false, 213, platform::IdNo}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
