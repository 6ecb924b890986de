// The fixed-grid solver: its schedule and range rules, its failures, and its
// solutions against independent truth (conservation of the amount, the
// radially diluted plateau, a much finer per-species solution).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "global_solver_fixture.h"
#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"

namespace {

using gstest::LoadedAmount;
using gstest::Omega2;

class FixedGrid : public gstest::GlobalSolverTest {};

TEST_F(FixedGrid, AZeroProfileAdvancesInTenSecondStepsAndEveryScanIsZero) {
    Allocate(200, false);
    Load(0);
    Start(4.4, 6e-7, {300, 600, 900});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 3u);
    for (const auto& snap : snapshots) {
        EXPECT_EQ(*std::max_element(snap.c.begin() + 1, snap.c.end()), 0.0);
    }
    for (const auto& step : steps) {
        EXPECT_EQ(step.dt, 10.0);
    }
    EXPECT_EQ(steps.size(), 90u);
}

TEST_F(FixedGrid, AZeroProfileRunningOnToEquilibriumEndsAtTheEndOfTheRunOn) {
    Allocate(100, false);
    Load(0);
    Start(4.4, 6e-7, {300, 600});
    runOn = true;
    RunLammFE();
    EXPECT_EQ(snapshots.size(), 2u);
    EXPECT_GE(LammSolverState.dTime, 1e8);
    EXPECT_LT(steps.size(), 100u);
}

TEST_F(FixedGrid, LargestStepAndRangeTrackingFollowTheSpecies) {
    struct Case {
        double s, D;
        bool truncate, outflow;
        double maxDt;
        bool tracks;
    };
    const Case cases[] = {
        {-3, 6e-7, true, true, 10, false},       // flotation: 10 s and never a range
        {0, 6e-7, true, true, 1000, false},      // no sedimentation: 1000 s
        {4.4, 1e-8, true, false, 10, true},      // 0.5 rpm^2 D / s below 10 s
        {4.4, 1e-4, false, false, 1000, false},  // no truncation: whole grid
    };
    for (const Case& c : cases) {
        Allocate(300, false);
        Load(1);
        bTruncateGrid = c.truncate;
        bBackDiffusionOff = c.outflow;
        Start(c.s, c.D, {600});
        RunLammFE();
        EXPECT_EQ(LammSolverState.dMaxDt,
                  std::clamp(c.s == 0 ? 1000.0 : 0.5 * gstest::kRpm * gstest::kRpm * c.D / c.s,
                             10.0, 1000.0))
            << c.s;
        EXPECT_EQ(LammSolverState.dMaxDt, c.maxDt) << c.s;
        EXPECT_EQ(FixedGridRange.bTrackRange, c.tracks ? 1 : 0) << c.s;
    }
}

TEST_F(FixedGrid, AStepLandingOnAScanTimeIsAcceptedWithoutTheChangeTest) {
    Allocate(400, false);
    Load(1);
    Start(4.4, 6e-7, {100, 250, 400, 1000});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 4u);
    for (std::size_t k = 0; k < snapshots.size(); ++k) {
        EXPECT_DOUBLE_EQ(snapshots[k].time, scanTimes[k]);
    }
    // The step ending on a scan time reports 1; the very first step its length.
    EXPECT_EQ(steps.front().ri, 1.0);
    for (const auto& step : steps) {
        const bool onScan =
            std::find(scanTimes.begin(), scanTimes.end(), step.time) != scanTimes.end();
        if (onScan && &step != &steps.front()) {
            EXPECT_EQ(step.ri, 1.0) << step.time;
        } else if (&step != &steps.front()) {
            EXPECT_LE(step.ri, LammSolverState.dStepTolerance) << step.time;
        }
    }
}

TEST_F(FixedGrid, ElevenStationaryStepsEndTheSolutionAndLaterScansKeepTheLastProfile) {
    Allocate(100, false);
    Load(0.7);
    // Without sedimentation a constant loading is already stationary.
    Start(0, 6e-7, {5000, 20000, 40000, 60000});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 4u);
    // Steps grow tenfold to 1000 s; eleven of at least 30 s end the
    // solution (a few more land on scan times), long before the last scan.
    EXPECT_LE(LammSolverState.nSteps, 20);
    // The solver's own steps (the hand-over to the later scans takes none):
    // the last eleven changed next to nothing over at least 30 s each, the one
    // before did not count (it landed on a scan time and reported 1).
    std::vector<Step> taken;
    for (const Step& step : steps) {
        if (taken.empty() || step.solverSteps != taken.back().solverSteps) {
            taken.push_back(step);
        }
    }
    ASSERT_GE(taken.size(), 13u);
    for (std::size_t k = taken.size() - 11; k < taken.size(); ++k) {
        const double length = taken[k].time - taken[k - 1].time;
        EXPECT_GE(length, 30.0) << k;
        EXPECT_LT(taken[k].ri / length, LammSolverState.dStationaryChange) << k;
    }
    EXPECT_EQ(taken[taken.size() - 12].ri, 1.0);
    for (const auto& snap : snapshots) {
        EXPECT_NEAR(snap.c[50], 0.7, 1e-12);
    }
    EXPECT_EQ(LammSolverState.bContinue, 0);
}

TEST_F(FixedGrid, TheRangeRisesAtTheMeniscusAndGrowsTowardTheBottom) {
    const int n = 500;
    Allocate(n, false);
    Load(1);
    bTruncateGrid = 1;
    bBackDiffusionOff = 1;
    dTruncateThreshold = 1e-4;
    Start(4.4, 6e-7, {1800, 3600, 5400, 7200, 9000, 10800});
    RunLammFE();
    ASSERT_FALSE(LammSolverState.bSolverFailed);
    ASSERT_FALSE(steps.empty());
    const int margin = n / 10;
    int first = 1, last = margin;
    bool rose = false;
    for (const auto& step : steps) {
        EXPECT_GE(step.rangeFirst, first);
        EXPECT_LE(step.rangeFirst, static_cast<int>(std::floor(0.95 * n)));
        EXPECT_LE(step.rangeFirst, step.rangeLast - 10);
        if (step.rangeLast != last) {
            EXPECT_TRUE(step.rangeLast == last + margin || step.rangeLast == n) << step.rangeLast;
            EXPECT_TRUE(step.rangeLast <= n - 10 || step.rangeLast == n) << step.rangeLast;
        }
        rose = rose || step.rangeFirst > 1;
        first = step.rangeFirst;
        last = step.rangeLast;
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(last, n);
    // After the solution the range is the whole grid again.
    EXPECT_EQ(FixedGridRange.iRangeFirst, 1);
}

TEST_F(FixedGrid, AZeroPivotIsReportedAndTheStepRestored) {
    // On the element [-1, 3] the r-weighted mass of the first hat vanishes;
    // without transport the first pivot is 0.
    Meniscus.fValue = -1;
    Bottom.fValue = 11;
    Allocate(4, false);
    Load(1);
    Start(0, 0, {100});
    RunLammFE();
    EXPECT_EQ(LammSolverState.bSolverFailed, 1);
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u);
    EXPECT_TRUE(session.shownBox("Error 1 in tridag"));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(LammSolverArrays.pConc[i], 1.0);
    }
}

TEST_F(FixedGrid, ValuesThatAreNotNumbersAreADiscretizationError) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), 1e101, -1e101}) {
        Allocate(100, false);
        Load(1);
        LammSolverArrays.pConc[40] = bad;
        Start(4.4, 6e-7, {300});
        RunLammFE();
        EXPECT_EQ(LammSolverState.bDiscretizationError, 1) << bad;
        EXPECT_TRUE(snapshots.empty());
    }
}

TEST_F(FixedGrid, GridsUnderFourPointsAreADiscretizationError) {
    Allocate(3, false);
    Load(1);
    Start(4.4, 6e-7, {300});
    RunLammFE();
    EXPECT_EQ(LammSolverState.bDiscretizationError, 1);
    EXPECT_TRUE(steps.empty());
}

TEST_F(FixedGrid, SpeedStepsOrMissingArraysLeaveEverythingAlone) {
    Allocate(100, false);
    Load(1);
    Start(4.4, 6e-7, {300});
    bUseSpeedSteps = 1;
    RunLammFE();
    EXPECT_TRUE(steps.empty());
    bUseSpeedSteps = 0;
    FreeLammArrays();
    RunLammFE();
    EXPECT_TRUE(steps.empty());
}

TEST_F(FixedGrid, ConservesTheAmountWithoutRangeOrOutflow) {
    const struct { double s, D; } cases[] = {{4.4, 6e-7}, {2, 1e-6}, {0, 6e-7}, {-3, 4e-7}};
    for (const auto& c : cases) {
        Allocate(600, false);
        Load(1.5);
        bTrackTotalAmount = 1;
        Start(c.s, c.D, {1200, 2400, 3600});
        RunLammFE();
        ASSERT_EQ(snapshots.size(), 3u) << c.s;
        EXPECT_NEAR(LammSolverState.dTotalAmount / LoadedAmount(1.5), 1, 1e-10) << c.s;
        RecordProperty("fixed_grid_amount_error_s" + lammtest::Figure(c.s),
                       lammtest::Figure(LammSolverState.dTotalAmount / LoadedAmount(1.5) - 1));
    }
}

TEST_F(FixedGrid, PlateauFollowsTheRadialDilution) {
    const double s = 4.4, D = 6e-7;
    Allocate(1000, false);
    Load(1);
    Start(s, D, {600, 1200, 1800});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 3u);
    const double worst = WorstPlateauError(s, 2);
    EXPECT_LT(worst, 1e-6);
    RecordProperty("fixed_grid_plateau_error", lammtest::Figure(worst));
}

}  // namespace
