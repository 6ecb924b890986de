// How a run of the default scheme proceeds: step lengths, landing on scan
// times, the early stops and the scans they fill, the run past the last scan,
// a key press, and the loading's units.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"
#include "state/run_state.h"

namespace {

using lammtest::kRpm;
using lammtest::NumericalControl;
using lammtest::Omega2S;
using lammtest::Prepare;
using lammtest::PressEscapeAtFirstPoll;
using lammtest::ScanSet;
using lammtest::Species;

std::vector<float> Row(const ScanSet& set, int scan) {
    return std::vector<float>(set.out[scan] + 1, set.out[scan] + set.nPoints + 1);
}

// The step control with the default tolerance setting 1.0: largest accepted
// change 1.0, growth below 0.05, target 0.2.
class StepLength : public ::testing::Test {
  protected:
    void SetUp() override {
        lamm.fStepControl = 1.0;
        lamm.fStepControlLow = 0.05;
        lamm.fStepControlHigh = 0.2;
        lamm.fMaxDt = 1000;
    }
    CLammIdeal lamm;
};

TEST_F(StepLength, AChangeOfTwoRetriesWithATenth) {
    lamm.fDt = 100;
    lamm.ReduceStepLength(2.0);
    EXPECT_DOUBLE_EQ(lamm.fDt, 10);
}

TEST_F(StepLength, AChangeOfTwoHundredthsMakesTheNextStepTenTimesLonger) {
    const struct { double dt, maxDt, next; } cases[] = {{10, 1000, 100}, {10, 50, 50}};
    for (const auto& c : cases) {
        lamm.fDt = c.dt;
        lamm.fMaxDt = c.maxDt;
        lamm.GrowStepLength(0.02);
        EXPECT_DOUBLE_EQ(lamm.fDt, c.next) << c.maxDt;
    }
}

TEST_F(StepLength, NoChangeGrowsTenfoldAndAChangeInTheBandKeepsTheLength) {
    lamm.fDt = 100;
    lamm.fMaxDt = 50;
    lamm.GrowStepLength(0);
    EXPECT_DOUBLE_EQ(lamm.fDt, 1000);
    lamm.GrowStepLength(0.5);
    EXPECT_DOUBLE_EQ(lamm.fDt, 1000);
}

class DefaultSchemeRun : public ::testing::Test {
  protected:
    platform::headless::Session session;
};

TEST_F(DefaultSchemeRun, StepsLandOnScanTimes) {
    const std::vector<double> times = {333.3, 1000.7, 2222.2};
    ScanSet set(times, kRpm, 6.0, 7.2, 0.002);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4.4, .D = 6e-7});
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_EQ(lamm.fTime, times.back());
    // The plateau dilutes by 2.4e-5 per second: its value dates each scan.
    for (int i = 1; i <= set.nScans; ++i) {
        const int j = set.nPoints - 100;  // 7.0 cm
        EXPECT_NEAR(set.out[i][j], std::exp(-2 * Omega2S(4.4) * times[i - 1]), 2e-7) << i;
    }
}

// A fast species empties the fitting window long before the last scan: 50 S,
// D 2e-7 cm^2/s, 50,000 rpm, meniscus 6.0, bottom 7.2, limits 6.1 and 7.1,
// scans every 300 s. The run stops when the point just beyond the right limit
// holds less than 1e-4 of the loading; every later scan must show the empty
// window, as a run with neither stop shows it (a copy of the last scan
// produced, taken before the stop, still held the boundary at 7.05 and 7.10
// cm). Both schemes with error control stop so and share the filling.
TEST_F(DefaultSchemeRun, ScansAfterADepletedWindowShowTheEmptyWindow) {
    const std::vector<double> times = lammtest::Times(300, 20);
    const Species fast{.s = 50, .D = 2e-7, .fitLeft = 6.1f, .fitRight = 7.1f};
    const struct {
        const char* name;
        bool mainScheme;
    } schemes[] = {{"default", true}, {"moving frame", false}};
    for (const auto& scheme : schemes) {
        const NumericalControl control{.altScheme = !scheme.mainScheme,
                                       .mainScheme = scheme.mainScheme};
        ScanSet set(times, kRpm, 6.0, 7.2, 0.005);
        set.Fill(-1);
        CLammIdeal lamm;
        Prepare(lamm, set, fast, control);
        ASSERT_EQ(lamm.Solve(), kLammSolved) << scheme.name;
        ASSERT_EQ(lamm.bSteadyStop, 1) << scheme.name;
        const double stopTime = lamm.fTime;
        const double depletionLevel = lamm.fFitEdgeLevel;
        EXPECT_LT(stopTime, times.back()) << scheme.name;
        EXPECT_NEAR(depletionLevel, 1e-4, 1e-6) << scheme.name;
        if (scheme.mainScheme) {
            // The edge is the grid point just beyond the right limit.
            EXPECT_GT(lamm.pRadius[lamm.iFitEdge], 7.1);
            EXPECT_LT(lamm.pRadius[lamm.iFitEdge - 1], 7.1 + 1e-6);
            EXPECT_LT(lamm.pConc[lamm.iFitEdge], depletionLevel);
        }

        // The same run without the early stops: no stop level, no steady
        // test, and the edge tested for depletion moved next to the bottom,
        // where the material gathers (the lower end of the active range
        // never passes it there).
        NumericalControl uninterrupted = control;
        uninterrupted.stopLevel = 0;
        uninterrupted.steadyTolerance = 0;
        Species nearBottom = fast;
        nearBottom.fitRight = 7.2f;
        ScanSet reference(times, kRpm, 6.0, 7.2, 0.005);
        CLammIdeal full;
        Prepare(full, reference, nearBottom, uninterrupted);
        ASSERT_EQ(full.Solve(), kLammSolved) << scheme.name;
        ASSERT_EQ(full.bSteadyStop, 0) << scheme.name;
        EXPECT_EQ(full.fTime, times.back()) << scheme.name;

        int later = 0;
        for (int i = 1; i <= set.nScans; ++i) {
            if (times[i - 1] <= stopTime) {
                continue;
            }
            ++later;
            for (int j = 1; j <= set.nPoints; ++j) {
                if (set.radii[j] < fast.fitLeft || set.radii[j] > fast.fitRight) {
                    continue;
                }
                EXPECT_LT(set.out[i][j], depletionLevel)
                    << scheme.name << ", scan " << i << " at " << set.radii[j];
                EXPECT_NEAR(set.out[i][j], reference.out[i][j], depletionLevel)
                    << scheme.name << ", scan " << i << " at " << set.radii[j];
            }
        }
        EXPECT_GE(later, 10) << scheme.name;
    }
}

TEST_F(DefaultSchemeRun, ElevenSteadyStepsStopAndFillTheLaterScans) {
    // Equilibrium in a short column is reached within about 1e5 s; steps of at
    // least 30 s (the bound here is 750 s) then change the profile by less
    // than 1e-6 per second.
    const std::vector<double> times = {5e4, 1.5e5, 8e5, 1.6e6};
    const Species column{
        .s = 0.5, .D = 6e-7, .meniscus = 7.0, .bottom = 7.2, .fitLeft = 7.02f, .fitRight = 7.18f};
    ScanSet set(times, kRpm, 7.0, 7.2, 0.002);
    set.Fill(-1);
    CLammIdeal lamm;
    Prepare(lamm, set, column);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_EQ(lamm.bSteadyStop, 1);
    EXPECT_GT(lamm.fTime, times[1]);
    EXPECT_LT(lamm.fTime, times[2]);
    // Both later scans hold the steady profile, which is what a run without
    // the steady test shows at their times (within 1e-4, where a copy of the
    // scan at 1.5e5 s, before the stop, was off by 3e-4).
    EXPECT_EQ(Row(set, 4), Row(set, 3));
    ScanSet reference(times, kRpm, 7.0, 7.2, 0.002);
    CLammIdeal full;
    Prepare(full, reference, column, {.steadyTolerance = 0});
    ASSERT_EQ(full.Solve(), kLammSolved);
    ASSERT_EQ(full.bSteadyStop, 0);
    double worst = 0;
    for (int i = 3; i <= 4; ++i) {
        for (int j = 1; j <= set.nPoints; ++j) {
            worst = std::fmax(worst, std::fabs(set.out[i][j] - reference.out[i][j]));
        }
    }
    EXPECT_LT(worst, 1e-4);
    RecordProperty("steady_fill_worst_difference", lammtest::Figure(worst));
}

// A cell without material is not stepped; the run past the last scan ends
// with the last scan instead of running on to its far end.
TEST_F(DefaultSchemeRun, AnEmptyProfileEndsAfterTheLastScan) {
    ScanSet set({600, 1200}, kRpm, 6.0, 7.2, 0.01);
    set.Fill(-1);
    CLammIdeal lamm;
    NumericalControl control;
    control.runPastLastScan = true;
    Prepare(lamm, set, {.s = 4.4, .D = 6e-7, .c0 = 0}, control);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_GE(lamm.fTime, 1200);
    EXPECT_LT(lamm.fTime, 1210);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= set.nPoints; ++j) {
            EXPECT_EQ(set.out[i][j], 0) << i << " " << j;
        }
    }
}

// Running on towards equilibrium leaves every scan as it was at its time.
TEST_F(DefaultSchemeRun, RunningPastTheLastScanNeverProducesAScanAgain) {
    const std::vector<double> times = {600, 1800};
    ScanSet past(times, kRpm, 6.0, 7.2, 0.004);
    ScanSet normal(times, kRpm, 6.0, 7.2, 0.004);
    CLammIdeal lamm;
    NumericalControl control;
    control.runPastLastScan = true;
    Prepare(lamm, past, {.s = 4.4, .D = 6e-7}, control);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_GT(lamm.fTime, 1800);
    CLammIdeal reference;
    Prepare(reference, normal, {.s = 4.4, .D = 6e-7});
    ASSERT_EQ(reference.Solve(), kLammSolved);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(Row(past, i), Row(normal, i)) << i;
    }
}

// The profile is linear in the loading, whatever its units: a loading of
// 1e7 (counts, say) gives 1e7 times the profile of a loading of 1.
TEST_F(DefaultSchemeRun, TheProfileScalesWithTheLoading) {
    ScanSet one({900, 1800, 3600}, kRpm, 6.0, 7.2, 0.004);
    ScanSet many({900, 1800, 3600}, kRpm, 6.0, 7.2, 0.004);
    CLammIdeal a;
    Prepare(a, one, {.s = 4.4, .D = 6e-7, .c0 = 1});
    ASSERT_EQ(a.Solve(), kLammSolved);
    ASSERT_EQ(a.CLbShutOffBackDiffusion, 1);  // the upper end follows the boundary
    CLammIdeal b;
    Prepare(b, many, {.s = 4.4, .D = 6e-7, .c0 = 1e7});
    ASSERT_EQ(b.Solve(), kLammSolved);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= one.nPoints; ++j) {
            EXPECT_NEAR(many.out[i][j] / 1e7, one.out[i][j], 1e-6) << i << " " << j;
        }
    }
}

// A sharp boundary drives the meniscus point negative in the first seconds,
// which fails the first runs; the last retry succeeds. The signal factors
// are applied once, to the result of that retry.
TEST_F(DefaultSchemeRun, AFailedRunIsRepeatedAndItsResultScaledOnce) {
    const std::vector<double> times = {600, 1200};
    ScanSet set(times, kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 20, .D = 1e-7});
    lamm.SetRadialMagnificationGradient(true, 1.1f);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_EQ(lamm.bRetrying, 0);
    EXPECT_EQ(lamm.bMovingRange, 1);
    const int j = static_cast<int>(std::lround((6.9 - 6.0) / 0.01)) + 1;
    for (int i = 1; i <= 2; ++i) {
        const double plateau = std::exp(-2 * Omega2S(20) * times[i - 1]);
        EXPECT_NEAR(set.out[i][j], plateau * (1 + 0.1 * 0.9), 1e-5) << i;
    }
}

TEST_F(DefaultSchemeRun, AKeyPressStopsTheRun) {
    bAbortComputation = 0;
    ScanSet set({600, 1200, 1800, 2400, 3000}, kRpm, 6.0, 7.2, 0.01);
    set.Fill(-1);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4.4, .D = 6e-7});
    PressEscapeAtFirstPoll(session);
    EXPECT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_EQ(bAbortComputation, 1);
    EXPECT_EQ(lamm.bInterrupted, 1);
    EXPECT_EQ(lamm.fTime, 1200);
    EXPECT_GT(set.out[2][set.nPoints], 0);  // the scan whose time was reached
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(set.out[i][1], -1) << i;
    }
    bAbortComputation = 0;
}

// A species of 5000 S crosses the cell within the first second: the solver
// takes hundreds of short steps before the first scan at 600 s. A key
// pressed after the start stops the run between those steps, before any
// scan is produced, instead of after the first scan.
TEST_F(DefaultSchemeRun, AKeyStopsTheRunBetweenScans) {
    bAbortComputation = 0;
    ScanSet set({600, 1200}, kRpm, 6.0, 7.2, 0.01);
    set.Fill(-1);
    {
        CLammIdeal unstopped;
        Prepare(unstopped, set, {.s = 5000, .D = 6e-7});
        ASSERT_EQ(unstopped.Solve(), kLammSolved);
        ASSERT_GT(unstopped.nIterations, 300) << "steps before the scans";
        ASSERT_EQ(bAbortComputation, 0);
        set.Fill(-1);
    }
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 5000, .D = 6e-7});
    PressEscapeAtFirstPoll(session);
    lamm.Solve();
    EXPECT_EQ(bAbortComputation, 1);
    EXPECT_EQ(lamm.bInterrupted, 1);
    EXPECT_LT(lamm.fTime, 600);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(set.out[i][1], -1) << i;
    }
    bAbortComputation = 0;
}

}  // namespace
