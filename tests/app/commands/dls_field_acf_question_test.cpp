// Run and Fit of a light-scattering model on intensity autocorrelations
// g(2)-1: the discrete species and the I(Rh) distribution ask whether to
// transform the data to the field autocorrelation g(1) their kernels
// compute. Yes turns every measurement into g(1) = sqrt(g(2)-1), labels the
// plots so and goes on to the fits; No ends the command with the data and
// the fits as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/model_run_fixture.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using platform::headless::Event;

constexpr const char* kDiscreteQuestion =
    "possible error in DLS analysis of intensity autocorrelation data - transform to g(1)?";
constexpr const char* kDistributionQuestion =
    "DLS data for this model must be field autocorrelation g(1) - transform?";

class DlsFieldAcfQuestion : public ModelRunFixture {
  protected:
    void SetUp() override {
        ModelRunFixture::SetUp();
        LoadLightScattering();
    }
    void DiscreteSpecies1() {
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        Command(198);
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        for (int i = 1; i <= 4; ++i) {
            DiscreteSpecies.pPresent[i] = i == 1;
            DiscreteSpecies.pSpeciesConc[i] = 1.0f;
            DiscreteSpecies.pMOrD[i] = i == 1 ? 5.0f : 0.0f;
        }
        CollectModelParams();
    }
    void DistributionOfRh() {
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        Command(503);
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

TEST_F(DlsFieldAcfQuestion, TheModelOffersTheTransformOnIntensityAutocorrelations) {
    struct Case {
        const char* name;
        bool discrete;
        int command;
        platform::Answer answer;
    };
    const Case cases[] = {
        {"discrete species, Run, Yes", true, 213, platform::IdYes},
        {"discrete species, Fit, No", true, 215, platform::IdNo},
        {"I(Rh), Run, Yes", false, 213, platform::IdYes},
        {"I(Rh), Run, No", false, 213, platform::IdNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.discrete ? DiscreteSpecies1() : DistributionOfRh();
        if (DlsDataAreFieldAcf()) {
            Command(898);
        }
        ASSERT_FALSE(DlsDataAreFieldAcf());
        const std::vector<float> intensity = Values();
        // The data hold the decay meant: g(2)-1 starts near 1 and falls.
        ASSERT_GT(intensity.front(), 0.9f);
        ASSERT_LT(intensity.back(), intensity.front());
        CurrentPlots.bFitCurvesValid = 0;
        const char* question = c.discrete ? kDiscreteQuestion : kDistributionQuestion;
        session.clearTranscript();
        session.answer(c.answer, question);
        Command(c.command);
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
}

}  // namespace
