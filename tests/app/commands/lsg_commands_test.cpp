// The ls-g*(s) commands as a user chooses them: the regularization and its
// notes, the w^2t time base (and what leaves it alone), the grid, the
// discrete component and the hybrid's set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/commands/model_selection.h"
#include "app/model_flags_fixture.h"
#include "app/one_species_scans.h"
#include "data/data_set.h"
#include "data/speed_steps.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

class LsgCommands : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallModelSelectionHooks();
        // Two scans at 50,000 rpm recorded 60 s after their w^2t times.
        AllocateScanArrays(2);
        nScans = 2;
        const double omega = 50000 * 2 * M_PI / 60;
        for (int i = 1; i <= 2; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.fRpm = 50000;
            h.fTemperature = 20;
            h.dTime = h.dRecordedTime = 1000.0 * i + 60;
            h.dW2t = omega * omega * 1000.0 * i;
        }
        bTimesFromW2t = 0;
        bUseSpeedSteps = 0;
        bModelDiscreteSpecies = 1;
        bRegMaxEnt = 1;
        bRegTikhonov = 0;
    }
    void TearDown() override {
        FreeDataSet();
        bTimesFromW2t = timesFromW2t_;
        bUseSpeedSteps = speedSteps_;
        fContiResolution = resolution_;
        fDiscreteM = discreteM_;
        ModelWindowFixture::TearDown();
    }

  private:
    std::uint8_t timesFromW2t_ = bTimesFromW2t, speedSteps_ = bUseSpeedSteps;
    float resolution_ = fContiResolution, discreteM_ = fDiscreteM;
};

const char* const kTikhonovNote = "Please Note: Switching now to Tikhonov-Phillips Regularization";
const char* const kTimeBaseNote = "switching on times from w^2t option";

TEST_F(LsgCommands, LsgStarSelectsItsGridTikhonovAndTheW2tTimeBase) {
    Command(288);
    EXPECT_EQ(bModelLsGStar, 1);
    EXPECT_EQ(bModelContinuous, 1);
    EXPECT_EQ(bModelContinuousInS, 1);
    EXPECT_TRUE(menu().isChecked(288));
    EXPECT_FALSE(menu().isChecked(235));
    EXPECT_EQ((std::vector<std::string>{kTikhonovNote, kTimeBaseNote}), BoxTexts());
    EXPECT_EQ(bRegTikhonov, 1);
    EXPECT_EQ(bRegMaxEnt, 0);
    EXPECT_TRUE(menu().isChecked(294));
    EXPECT_FLOAT_EQ(ModelParams.pValue[2], 0.683f);
    EXPECT_FLOAT_EQ(fConfidenceLevel, 0.683f);
    EXPECT_EQ(ModelParams.pValue[9], 100.0f);
    // The start's molar masses (c(M), 10000 to 500000 g/mol) as the s of
    // their ends.
    EXPECT_NEAR(ModelParams.pValue[1], one_species::SOfMass(10000), 2e-3);
    EXPECT_NEAR(ModelParams.pValue[5], one_species::SOfMass(500000), 2e-2);
    EXPECT_EQ(bTimesFromW2t, 1);
    EXPECT_EQ(bAutoTimesFromW2t, 1);
    EXPECT_NEAR(pScanHeaders[1].dTime, 1000.0, 1e-6);
    EXPECT_NEAR(pScanHeaders[2].dTime, 2000.0, 1e-6);

    // c(s) afterwards gives the scans their recorded times back, saying so.
    session.clearTranscript();
    Command(275);
    EXPECT_EQ(bTimesFromW2t, 0);
    EXPECT_EQ(bAutoTimesFromW2t, 0);
    EXPECT_EQ(pScanHeaders[1].dTime, 1060.0);
    EXPECT_EQ(BoxTexts().front(), "switching off times from w^2t option");
}

TEST_F(LsgCommands, LsgStarWithSecondDerivativeOnShowsNoNote) {
    bRegMaxEnt = 0;
    bRegTikhonov = 1;
    bTimesFromW2t = 1;
    Command(288);
    EXPECT_TRUE(BoxTexts().empty()) << session.transcriptText();
    EXPECT_EQ(bRegTikhonov, 1);
    // The time base was on already: the next model leaves it on.
    EXPECT_EQ(bAutoTimesFromW2t, 0);
}

TEST_F(LsgCommands, ARotorSpeedProfileKeepsTheRecordedTimes) {
    bUseSpeedSteps = 1;
    Command(288);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kTikhonovNote});
    EXPECT_EQ(bTimesFromW2t, 0);
    EXPECT_EQ(pScanHeaders[1].dTime, 1060.0);
}

// The discrete component's M goes into slot 10 under either
// parameterization: its grid point is made from M. The time base it
// switches on is switched off again, saying so, when another model is
// chosen, as that of ls-g*(s) is.
TEST_F(LsgCommands, LsgStarWithADiscreteComponentGivesTheTimeBaseBack) {
    for (const bool byMass : {true, false}) {
        SCOPED_TRACE(byMass ? "M and s" : "s and D");
        fDiscreteM = 350;
        FitControl.bParamsAsM = byMass;
        bRegMaxEnt = 1;
        bRegTikhonov = 0;
        bTimesFromW2t = 0;
        session.clearTranscript();
        Command(539);
        EXPECT_EQ(bModelLsgStarPlusDiscrete, 1);
        EXPECT_TRUE(menu().isChecked(539));
        EXPECT_EQ((std::vector<std::string>{kTikhonovNote, kTimeBaseNote}), BoxTexts());
        EXPECT_EQ(ModelParams.pValue[10], 350.0f);
        EXPECT_FLOAT_EQ(ModelParams.pValue[6], fDiscreteS);
        EXPECT_EQ(bTimesFromW2t, 1);
        EXPECT_EQ(bAutoTimesFromW2t, 1);
        EXPECT_NEAR(pScanHeaders[1].dTime, 1000.0, 1e-6);
        session.clearTranscript();
        Command(275);
        EXPECT_EQ(bTimesFromW2t, 0);
        EXPECT_EQ(bAutoTimesFromW2t, 0);
        EXPECT_EQ(pScanHeaders[1].dTime, 1060.0);
        ASSERT_FALSE(BoxTexts().empty());
        EXPECT_EQ(BoxTexts().front(), "switching off times from w^2t option");
    }
}

TEST_F(LsgCommands, LsgStarWithADiscreteComponentInHelpModeSelectsNothing) {
    window->bHelpMode = 1;
    session.answer(platform::IdNo, "On-line help");
    Command(539);
    EXPECT_EQ(bModelDiscreteSpecies, 1);
    EXPECT_EQ(bModelLsgStarPlusDiscrete, 0);
    EXPECT_EQ(bModelContinuous, 0);
    EXPECT_EQ(bTimesFromW2t, 0);
}

TEST_F(LsgCommands, HybridSetsUpThroughTheBimodalModelOnce) {
    bRegTikhonov = 1;
    bRegMaxEnt = 0;
    Command(275);
    session.clearTranscript();
    Command(950);
    EXPECT_EQ(bModelHybrid, 1);
    EXPECT_EQ(bModelBimodalPlusDiscrete, 0);
    EXPECT_EQ(bModelContinuousInS, 0);
    EXPECT_TRUE(menu().isChecked(950));
    EXPECT_FALSE(menu().isChecked(870));
    EXPECT_FALSE(menu().isChecked(275));
    EXPECT_TRUE(BoxTexts().empty()) << "no regularization note: " << session.transcriptText();
    EXPECT_EQ(bRegTikhonov, 1);
    EXPECT_EQ(bRegMaxEnt, 0);
    EXPECT_EQ(fContiResolution, 101.0f);
    EXPECT_EQ(ModelParams.pValue[9], 101.0f);
    EXPECT_EQ(ModelParams.pFloated[6], 0);
    EXPECT_EQ(ModelParams.pFloated[10], 0);
    EXPECT_EQ(ModelParams.pValue[10], fDiscreteM);
    EXPECT_EQ(bHybridDiscreteComponent, 0);

    // Chosen again only the last step runs: the resolution the user set stays.
    ModelParams.pValue[9] = 50;
    fDiscreteM = 999;
    Command(950);
    EXPECT_EQ(ModelParams.pValue[9], 50.0f);
    EXPECT_EQ(ModelParams.pValue[10], 999.0f);
    EXPECT_EQ(bModelHybrid, 1);
}

TEST_F(LsgCommands, LightScatteringDataRefuseTheLsgModels) {
    bDlsData = 1;
    for (int id : {288, 539, 950}) {
        session.clearTranscript();
        Command(id);
        EXPECT_EQ(bModelDiscreteSpecies, 1) << id;
        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{"this model is not implemented for DLS data"})
            << id;
    }
    bDlsData = 0;
}

}  // namespace
