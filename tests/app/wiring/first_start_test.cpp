// The program at its first start works with the model its Model menu shows
// checked, "Non-Interacting Discrete Species": Parameters opens that model's
// dialog, and Generate > Single simulates its start species (0.5 at 4 S)
// into scans that hold the species' boundary, not only noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/generate_single_script.h"

namespace {

using platform::headless::Event;

constexpr double kRpm = 50000;
constexpr double kStartS = 4.0;        // S, species 1 at start
constexpr double kStartLoading = 0.5;  // its loading signal

class FirstStart : public StartedProgramFixture {
  protected:
    void TearDown() override {
        FreeInitialProfile();
        StartedProgramFixture::TearDown();
    }
};

TEST_F(FirstStart, TheCheckedModelIsTheActiveOne) {
    EXPECT_TRUE(menu().isChecked(198));
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_EQ(bModelContinuous, 0);
    EXPECT_EQ(bModelZone, 0);
    session.dialog([](platform::Transfer&) {}, platform::IdCancel);
    Run(212);
    const std::vector<Event> dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
    EXPECT_EQ(dialogs[0].caption, "noninteracting species model");
}

// Choosing the active model again changes nothing: neither its check mark
// nor the species, the cell and the floated parameters set before.
TEST_F(FirstStart, ChoosingTheActiveModelAgainKeepsWhatWasSet) {
    session.dialog([](platform::Transfer& record) {
        ParamsText(record, 435) = "6.05";
        ParamsText(record, 437) = "7.15";
        ParamsText(record, 407) = "5.5";
    });
    Run(212);
    ASSERT_FLOAT_EQ(Meniscus.fValue, 6.05f);
    Run(198);
    EXPECT_TRUE(menu().isChecked(198));
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.05f);
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.15f);
    EXPECT_FLOAT_EQ(DiscreteSpecies.pS[1], 5.5f);
    EXPECT_EQ(DiscreteSpecies.pPresent[1], 1);
    EXPECT_EQ(DiscreteSpecies.pSFloated[1], 1);
}

// Generate > Single without noise, 10 scans 600 s apart at 50000 rpm in the
// cell it places (meniscus 6.2 cm, bottom 7.2 cm): each scan holds the start
// species' boundary, its half height where 4 S puts it, r = m exp(s w^2 t),
// and its plateau the loading diluted radially, 0.5 exp(-2 s w^2 t).
TEST_F(FirstStart, GenerateSingleMakesTheStartSpeciesBoundary) {
    bWizardMessages = 0;
    const std::string folder = session.programFolder() + "/generated/";
    std::filesystem::create_directories(folder);
    generatescript::AnswerSingleOfSpecies(session, "0.002", "600", "10", "0", folder);
    Run(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(nScans, 10);
    const double omega = kRpm * M_PI / 30;
    for (const int scan : {piScanOrder[3], piScanOrder[8]}) {
        const double w2t = kStartS * 1e-13 * omega * omega * pScanHeaders[scan].dTime;
        const double boundary = Meniscus.fValue * std::exp(w2t);
        const double plateauRadius = 0.5 * (boundary + Bottom.fValue);
        const float* r = ppRadius[scan];
        const float* c = ppData[scan];
        const int n = pnPoints[scan];
        int k = 1;
        while (k < n && r[k] < plateauRadius) {
            ++k;
        }
        const double plateau = c[k];
        const double diluted = kStartLoading * std::exp(-2 * w2t);
        EXPECT_NEAR(plateau, diluted, 0.01 * diluted) << "scan " << scan;
        EXPECT_NEAR(c[1], 0, 0.01 * diluted) << "scan " << scan << ": signal at the meniscus";
        int half = 1;
        while (half < n && c[half] < 0.5 * plateau) {
            ++half;
        }
        ASSERT_GT(half, 1);
        const double midpoint = r[half - 1] + (0.5 * plateau - c[half - 1]) /
                                                  (c[half] - c[half - 1]) * (r[half] - r[half - 1]);
        EXPECT_NEAR(midpoint, boundary, 0.003) << "scan " << scan;
    }
}

}  // namespace
