// The moving-hat solver: its step schedule and frame, the grid shift without
// diffusion, and its solutions against independent truth (conservation of
// the amount at second order in the step, the radially diluted plateau).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "global_solver_fixture.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/moving_hat_solver.h"
#include "lamm_fixture.h"

namespace {

using gstest::kBottom;
using gstest::kMeniscus;
using gstest::LoadedAmount;
using gstest::Omega2;

class MovingHat : public gstest::GlobalSolverTest {
  protected:
    // The frame of the species itself or a fixed one, and the step tolerance.
    void Frame(bool automatic, double sGrid, double tolerance) {
        bAutoSGrid = automatic;
        dSGrid = sGrid;
        LammSolverState.dStepTolerance = tolerance;
    }
    // The relative drift of the amount after an hour at `perPeriod` steps per
    // period of the species' own frame.
    double AmountDrift(int perPeriod) {
        bTrackTotalAmount = 1;
        Allocate(400, true);
        Load(1);
        bAutoSGrid = 1;
        Start(4.4, 6e-7, {3600});
        LammSolverState.dStepTolerance = 1.0 / perPeriod;
        RunLammMovingHat();
        return std::fabs(LammSolverState.dTotalAmount / LoadedAmount(1) - 1);
    }
    // The length of one period of a frame of s (S) on n points.
    static double Period(double s, int n) {
        return std::log(kBottom / kMeniscus) / (n - 1) / (Omega2() * s * 1e-13);
    }
};

TEST_F(MovingHat, AStaticFrameHasNoPeriodAndStepsOfATenthOfASecond) {
    Allocate(100, true);
    Load(1);
    Start(4.4, 6e-7, {2, 3});
    Frame(false, 0, 1);
    RunLammMovingHat();
    EXPECT_EQ(MovingHatState.dHatPeriod, 1e10);
    EXPECT_EQ(LammSolverState.dStepTolerance, 0.1);
    EXPECT_EQ(bFixedTimeStep, 1);
    ASSERT_EQ(snapshots.size(), 2u);
    ASSERT_GE(steps.size(), 30u);
    for (std::size_t k = 1; k < 15; ++k) {
        EXPECT_NEAR(steps[k].time - steps[k - 1].time, 0.1, 1e-9) << k;
    }
}

TEST_F(MovingHat, ASlowFrameTakesTenStepsPerPeriod) {
    const int n = 100;
    Allocate(n, true);
    Load(1);
    const double period = Period(0.5, n);
    Start(4.4, 6e-7, {3 * period + 1});
    Frame(false, 0.5, 1);
    RunLammMovingHat();
    EXPECT_NEAR(MovingHatState.dHatPeriod, period, 1e-6 * period);
    EXPECT_EQ(MovingHatState.bWholePeriodMode, 0);
    ASSERT_GE(steps.size(), 30u);
    EXPECT_NEAR(steps[0].time, 0.1 * period, 1e-6 * period);
    EXPECT_NEAR(steps[9].time, period, 1e-6 * period);
    EXPECT_NEAR(steps[29].time, 3 * period, 1e-6 * period);
}

TEST_F(MovingHat, PeriodEndsAreRecognizedLateInALongRun) {
    // Near 1e8 s, the end of a run-on to equilibrium, the time's rounding
    // (about 1e-8 s) is far above a fixed slack: the period ends must still
    // be met, without a remainder step of a few nanoseconds after each.
    const int n = 100;
    const double period = Period(0.5, n);
    // Steps that no longer advance the time would never end the solution.
    GlobalSolverHooks.showProgress = [this](double ri) {
        Record(ri);
        if (steps.size() > 100) {
            LammSolverState.bContinue = 0;
        }
    };
    for (const double start : {0.0, 9e7}) {
        Allocate(n, true);
        Load(1);
        Start(4.4, 6e-7, {start + 3 * period + 1});
        LammSolverState.dTime = start;
        Frame(false, 0.5, 1);
        RunLammMovingHat();
        ASSERT_GE(steps.size(), 30u) << start;
        for (std::size_t k = 1; k < 30; ++k) {
            EXPECT_NEAR(steps[k].time - steps[k - 1].time, 0.1 * period, 1e-6 * period)
                << start << " " << k;
        }
    }
    // Whole periods of the species' own frame after the start-up steps.
    const double own = Period(4.4, n);
    for (const double start : {0.0, 9e7}) {
        Allocate(n, true);
        Load(1);
        Start(4.4, 6e-7, {start + 8 * own});
        LammSolverState.dTime = start;
        Frame(true, 0, 1);
        RunLammMovingHat();
        ASSERT_EQ(MovingHatState.bWholePeriodMode, 1);
        ASSERT_EQ(snapshots.size(), 1u) << start;
        ASSERT_GE(steps.size(), 6u) << start;
        for (std::size_t k = 3; k + 1 < steps.size(); ++k) {
            EXPECT_NEAR(steps[k].time - steps[k - 1].time, own, 1e-6 * own) << start << " " << k;
        }
    }
}

TEST_F(MovingHat, WholePeriodModeStartsUpThenStepsWholePeriodsAndStopsInsideOne) {
    const int n = 200;
    Allocate(n, true);
    Load(1);
    const double period = Period(4.4, n);
    const double stop = 5.5 * period;
    Start(4.4, 6e-7, {stop, 8 * period});
    Frame(true, 0, 1);
    RunLammMovingHat();
    ASSERT_EQ(MovingHatState.bWholePeriodMode, 1);
    ASSERT_GE(steps.size(), 8u);
    const double expected[] = {1,          1 + 0.1 * period, period, 2 * period, 3 * period,
                               4 * period, 5 * period,       stop,   6 * period, 7 * period};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_NEAR(steps[k].time, expected[k], 1e-5 * period) << k;
    }
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_NEAR(snapshots[0].time, stop, 1e-9 * stop);
}

TEST_F(MovingHat, AfterTheSolutionTheGridEndsAreMeniscusAndBottom) {
    const int n = 150;
    Allocate(n, true);
    Load(1);
    const double period = Period(4.4, n);
    Start(4.4, 6e-7, {2.5 * period});
    Frame(true, 0, 0.1);
    RunLammMovingHat();
    UpdateMovingHatGrid();
    const double* r = LammSolverArrays.pRadius;
    EXPECT_EQ(r[1], Meniscus.fValue);
    EXPECT_EQ(r[n], Bottom.fValue);
    const double e =
        std::exp(MovingHatState.dHatRate * (LammSolverState.dTime - MovingHatState.dHatT0));
    for (int i = 2; i < n; ++i) {
        EXPECT_DOUBLE_EQ(r[i], MovingHatState.pHatGrid[i] * e) << i;
        EXPECT_GT(r[i], r[i - 1]) << i;
    }
}

TEST_F(MovingHat, WithoutDiffusionTheShiftEmptiesTheMeniscusAndPilesUpAtTheBottom) {
    const int n = 80;
    Allocate(n, true);
    Load(1);
    const double period = Period(4.4, n);
    Start(4.4, 0, {4 * period});
    Frame(true, 0, 1);
    RunLammMovingHat();
    ASSERT_EQ(snapshots.size(), 1u);
    const auto& c = snapshots[0].c;
    // The last shift left the meniscus node empty.
    EXPECT_EQ(MovingHatState.dNewEndValue[2], 0.0);
    EXPECT_NEAR(c[1], 0.0, 1e-6);
    // The pile-up at the bottom never falls below its neighbour.
    EXPECT_GE(MovingHatState.dNewEndValue[1], MovingHatState.dNewEndValue[0]);
    EXPECT_GT(c[n], 1.0);
}

TEST_F(MovingHat, SpeedStepsLeaveEverythingAloneAndSmallGridsAreAnError) {
    Allocate(100, true);
    Load(1);
    Start(4.4, 6e-7, {300});
    bUseSpeedSteps = 1;
    bFixedTimeStep = 0;
    RunLammMovingHat();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(bFixedTimeStep, 0);
    bUseSpeedSteps = 0;
    Allocate(3, true);
    Load(1);
    Start(4.4, 6e-7, {300});
    RunLammMovingHat();
    EXPECT_EQ(LammSolverState.bDiscretizationError, 1);
    EXPECT_TRUE(steps.empty());
}

TEST_F(MovingHat, TheAmountDriftsAtSecondOrderInTheStep) {
    const double coarse = AmountDrift(10);
    const double fine = AmountDrift(20);
    EXPECT_LT(coarse, 2e-5);
    EXPECT_GT(coarse / fine, 3.0);
    RecordProperty("moving_hat_amount_drift_10_per_period", lammtest::Figure(coarse));
    RecordProperty("moving_hat_amount_drift_20_per_period", lammtest::Figure(fine));
}

TEST_F(MovingHat, PlateauFollowsTheRadialDilution) {
    const double s = 4.4;
    Allocate(600, true);
    Load(1);
    Start(s, 6e-7, {600, 1200, 1800});
    Frame(true, 0, 0.1);
    RunLammMovingHat();
    ASSERT_EQ(snapshots.size(), 3u);
    const double worst = WorstPlateauError(s, 2);
    EXPECT_LT(worst, 1e-4);
    RecordProperty("moving_hat_plateau_error", lammtest::Figure(worst));
}

}  // namespace
