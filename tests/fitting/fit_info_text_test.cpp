// The fit information lines: the progress and rmsd lines as the optimizers
// leave them, the species entries of the model lines, long file names, and
// the throttled live refresh the display asks for.
#include "fitting/fit_info_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "plot/fit_refresh.h"
#include "state/preference_settings.h"
#include "tests/fitting/simulation_fixture.h"

namespace {

using simtest::SimulationTest;

class FitInfoTextTest : public SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.01);
        ModelParams.pValue[1] = 6.0f;
        ModelParams.pValue[3] = 3.0f;
        ModelParams.pValue[5] = 4.4f;
        ModelParams.pValue[7] = 9.5f;
        DiscreteSpecies.pPresent[1] = DiscreteSpecies.pPresent[3] = 1;
    }
    void TearDown() override {
        FitRefreshHooks = FitRefreshHookTable{};
        SimulationTest::TearDown();
    }
    static std::string LineAt(int y) {
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            if (line.y == y) {
                return line.text;
            }
        }
        return "<none>";
    }
};

TEST_F(FitInfoTextTest, TheProgressAndRmsdLinesCarryTheOptimizersCounters) {
    FitControl.nFitRounds = 3;
    FitControl.nFitSteps = 17;
    FitControl.fRmsd = 0.005f;
    FitControl.fRmsdPoints = 1000;
    EXPECT_EQ(LineAt(30), "s3, step #17     ");
    EXPECT_EQ(LineAt(50), "rmsd=0.005000 (n=1000,SSR=0.025000)");
}

TEST_F(FitInfoTextTest, AnAbsentSpeciesLeavesNoEntry) {
    EXPECT_EQ(LineAt(70), "D*10e7 = 6.000 | 3.000 | ");
    EXPECT_EQ(LineAt(90), "s = 4.400 | 9.500 | ");
    FitControl.bParamsAsM = 1;
    EXPECT_EQ(LineAt(70), "M = 6.000 | 3.000 | ");
}

TEST_F(FitInfoTextTest, LongFileNamesAreShownWhole) {
    const std::string name(700, 'x');
    ppFileNames[1] = name + ".RA1";
    const std::string files = LineAt(10);
    EXPECT_NE(files.find(name + ".RA1 to "), std::string::npos);
}

TEST_F(FitInfoTextTest, WithoutScansNothingIsDrawn) {
    FreeDataSet();
    session.window().clearDirectDrawing();
    DisplayBestParams(nullptr);
    EXPECT_TRUE(ComposeFitInfoLines().empty());
    EXPECT_TRUE(session.window().directDrawing().empty());
}

TEST_F(FitInfoTextTest, AnImprovementRefreshesTheDisplaysAtMostOncePerInterval) {
    const std::uint8_t saved = bUpdateDataPlotDuringFit;
    const float interval = fMaxUpdateInterval;
    bUpdateDataPlotDuringFit = 1;
    fMaxUpdateInterval = 1.0f;
    int replays = 0;
    FitRefreshHooks.replayDataPlot = [&replays](TXLAWindow*) { ++replays; };
    FitControl.fRmsdStart = FitControl.fRmsdBest = 1.0f;
    FitControl.fRmsd = 0.5f;
    // Far past any refresh an earlier test made.
    session.advanceClock(100000000);
    DisplayBestParams(nullptr);
    const int first = replays;
    EXPECT_EQ(first, 1);
    FitControl.fRmsd = 0.4f;
    DisplayBestParams(nullptr);  // within the interval
    EXPECT_EQ(replays, first);
    EXPECT_FLOAT_EQ(FitControl.fRmsdBest, 0.4f);
    session.advanceClock(1500);
    FitControl.fRmsd = 0.3f;
    DisplayBestParams(nullptr);
    EXPECT_EQ(replays, first + 1);
    // No improvement, no refresh.
    session.advanceClock(1500);
    FitControl.fRmsd = 0.35f;
    DisplayBestParams(nullptr);
    EXPECT_EQ(replays, first + 1);
    bUpdateDataPlotDuringFit = saved;
    fMaxUpdateInterval = interval;
}

}  // namespace
