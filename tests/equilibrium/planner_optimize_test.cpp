#include "equilibrium/planner_optimize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/rotor_speed_profile.h"
#include "equilibrium/planner_params.h"
#include "equilibrium/planner_programme.h"
#include "platform/headless/headless.h"
#include "plot/auxiliary_plots.h"
#include "state/preference_settings.h"
#include "tests/equilibrium/planner_sample.h"

namespace {

constexpr float kObjectiveTolerance = 0.001f;

class PlannerObjective : public ::testing::Test {
  protected:
    void SetUp() override {
        planner_test::SetSampleRecord(TimeToEqParams);
        TimeToEqParams.simDuration = 50 * 3600.0f;
        TimeToEqParams.profileParams.assign(6, 1.0f);
        PlannerRunPaths = {};
        bPlannerOptimizerRunning = false;
        saved_ = FitControl;
        FitControl.fRmsdBest = 1e30f;
    }
    void TearDown() override {
        FitControl = saved_;
        TimeToEqParams = TimeToEqParamsRecord{};
        FreeAuxiliaryDisplay();
        ReleasePlannerProgressPlot();
    }
    float Objective() {
        return ApproachToEqSimplexSim(TimeToEqParams.profileParams.data(), nullptr);
    }

    platform::headless::Session session_;
    FitControlRecord saved_;
};

TEST_F(PlannerObjective, TimeToEquilibriumAndItsPenalties) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    const float plain = Objective();
    const CApproachToEqSim& sim = *p.pEqSimResult;
    ASSERT_TRUE(sim.bReached);
    EXPECT_FLOAT_EQ(plain, sim.tEqRmsd / 3600);
    EXPECT_LT(plain, 39.0f);  // the overspeed programme beats constant speed
    EXPECT_FLOAT_EQ(FitControl.fRmsdBest, plain);

    // 0.1 over the allowed bottom ratio costs 1000 x 0.1^2 = 10 h.
    const float ratio = sim.MaxBottomRatio();
    ASSERT_GT(ratio, 1.2f);
    p.maxOverConc = ratio - 0.1f;
    EXPECT_NEAR(Objective(), plain + 10, 1e-3);
    p.maxOverConc = 0;

    // Inside a refinement the rms at the time reached adds 10 x its value.
    bPlannerOptimizerRunning = true;
    const float refining = Objective();
    const CApproachToEqSim& again = *p.pEqSimResult;
    float expected = plain + 10 * again.rmsdCurve[again.idxRmsd];
    const float rise = again.rmsdCurve[again.scanCount - 1] - again.rmsdCurve[again.idxRmsd];
    if (rise > 0) {
        expected += 1000 / (kObjectiveTolerance * kObjectiveTolerance) * rise * rise;
    }
    EXPECT_NEAR(refining, expected, 1e-4);
    bPlannerOptimizerRunning = false;
}

TEST_F(PlannerObjective, NotReachedCostsItsShortfall) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    p.simDuration = 5 * 3600.0f;
    const float value = Objective();
    const CApproachToEqSim& sim = *p.pEqSimResult;
    ASSERT_FALSE(sim.bReached);
    const float over = sim.rmsdCurve[sim.scanCount] - kObjectiveTolerance;
    EXPECT_NEAR(value, 5 + 1000 / (kObjectiveTolerance * kObjectiveTolerance) * over * over,
                1e-3f * value);
}

TEST_F(PlannerObjective, FailuresCostTenToTheTen) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    p.stepInterval = 0;  // no programme
    EXPECT_EQ(Objective(), 1e10f);
    p.stepInterval = 900;
    p.simDuration = 0;  // no simulation
    EXPECT_EQ(Objective(), 1e10f);
    p.simDuration = 3600;
    p.meniscus = 7.3f;  // no column: the set-up refuses
    EXPECT_EQ(Objective(), 1e10f);
}

}  // namespace

namespace {

// For the sample alone and with 130 kDa at 0.3 beside it, at epsilon 0.001:
// a programme starting at 2.2 times the final speed and decaying over 2 h
// reaches equilibrium in under 0.7 of the constant-speed time (about half
// of it), so the best programme needs no more, and the step table it leaves in its
// result file, loaded back as a rotor-speed profile and simulated on twice
// the grid, is at equilibrium one scan after the time the objective
// reported.
TEST_F(PlannerObjective, WrittenProgrammeHoldsOnAFinerGrid) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "two species" : "one species");
        planner_test::SetSampleRecord(p, second);
        p.simDuration = 50 * 3600.0f;
        std::vector<float> constant(p.profileParamCount + 1, 0.0f);
        constant[1] = 1;
        const float tConst = ApproachToEqSimplexSim(constant.data(), nullptr);
        ASSERT_TRUE(p.pEqSimResult->bReached);
        ASSERT_EQ(p.pEqSimResult->speciesCount, second ? 2 : 1);
        p.profileParams.assign(p.profileParamCount + 1, 1.2f);
        p.profileParams[1] = 2 / p.decayTimeFactor;
        const float hours = Objective();
        std::printf("t(const) %.1f h, programme %.1f h\n", tConst, hours);
        EXPECT_LE(hours, 0.7f * tConst);
        const CApproachToEqSim& sim = *p.pEqSimResult;
        ASSERT_TRUE(sim.bReached);
        const std::filesystem::path dir = session_.programFolder();
        const std::string path = (dir / "programme.txt").string();
        std::ofstream((dir / "params.ini").string()) << "0\n";
        ASSERT_TRUE(sim.SaveSpeedSteps(path, (dir / "params.ini").string()));
        EXPECT_TRUE(std::filesystem::exists(dir / "programme_rpmtimecourse.txt"));
        EXPECT_TRUE(std::filesystem::exists(dir / "simparams.txt"));
        CRotorSpeedProfile written;
        ASSERT_TRUE(written.Load(path.c_str()));
        ASSERT_EQ(written.nSteps, sim.stepCount);
        CApproachToEqSim check;
        check.gridSetting = 2 * p.gridSetting;
        ASSERT_TRUE(check.Setup(nullptr, hours + 0.5, p.bottom, p.meniscus, p.leftLimit,
                                p.rightLimit, p.speciesCount, p.speciesConc.data(),
                                p.speciesS.data(), p.speciesD.data(), p.vbar, p.temperature,
                                p.finalRpm));
        // The profile's arrays count from 1: hand them over with a slot 0.
        const auto fromOne = [&](const float* from) {
            std::vector<float> to(1, 0.0f);
            to.insert(to.end(), from + 1, from + written.nSteps + 1);
            return to;
        };
        const std::vector<float> start = fromOne(written.pStepStart);
        const std::vector<float> rpm = fromOne(written.pStepRpm);
        const std::vector<float> acc = fromOne(written.pStepAccel);
        check.SetSpeedSteps(written.nSteps, start.data(), rpm.data(), acc.data(), 2);
        ASSERT_TRUE(check.Solve());
        check.Evaluate(kObjectiveTolerance, kObjectiveTolerance);
        EXPECT_LT(check.rmsdCurve[check.scanCount], kObjectiveTolerance);
    }
}

}  // namespace
