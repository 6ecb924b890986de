// The moving-frame scheme against independent truth: agreement with a much
// finer solution of the default scheme for a moderate and a fast species,
// the conserved amount between two regrids, the radial dilution of the
// plateau, a speed schedule whose second speed the whole-interval matrices
// must follow, and a profile that is not a number reported as a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm/moving_frame_scheme.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"

namespace {

using lammtest::Figure;
using lammtest::kRpm;
using lammtest::NumericalControl;
using lammtest::Omega;
using lammtest::Prepare;
using lammtest::RmsDifference;
using lammtest::ScanSet;
using lammtest::Species;
using lammtest::Times;

NumericalControl MovingFrame() {
    NumericalControl control;
    control.autoScheme = false;
    control.mainScheme = false;
    control.altScheme = true;
    return control;
}

// The default scheme with four times the grid points and a ten times tighter
// step tolerance.
void SolveReference(ScanSet& set, const Species& species) {
    CLammIdeal reference;
    NumericalControl control;
    control.autoScheme = false;
    control.gridFactor = 20;
    control.minPoints = 400;
    control.maxPoints = 8000;
    Prepare(reference, set, species, control);
    reference.fStepControlSetting = 0.1;
    ASSERT_EQ(reference.Solve(), kLammSolved);
}

class MovingFrameScheme_ : public ::testing::Test {
  protected:
    platform::headless::Session session;
};

TEST_F(MovingFrameScheme_, AgreesWithAFineDefaultSolution) {
    const struct {
        const char* what;
        Species species;
        double every;
        int scans;
    } cases[] = {
        {"moderate", {.s = 4.4, .D = 6e-7}, 300, 36},
        {"fast", {.s = 50, .D = 2e-7}, 60, 20},
    };
    for (const auto& c : cases) {
        ScanSet set(Times(c.every, c.scans), kRpm, 6.0, 7.2, 0.002);
        ScanSet fine(Times(c.every, c.scans), kRpm, 6.0, 7.2, 0.002);
        CLammIdeal lamm;
        Prepare(lamm, set, c.species, MovingFrame());
        ASSERT_EQ(lamm.Solve(), kLammSolved) << c.what;
        ASSERT_EQ(lamm.bAltScheme, 1);
        SolveReference(fine, c.species);
        double worst = 0;
        for (int i = 1; i <= set.nScans; ++i) {
            worst = std::fmax(worst, RmsDifference(set, fine, i));
        }
        EXPECT_LE(worst, 1e-3) << c.what;
        RecordProperty(std::string(c.what) + "_worst_rms", Figure(worst));
        RecordProperty(std::string(c.what) + "_grid", std::to_string(lamm.nGrid));
    }
}

struct AmountChanges {
    double step = 0;    // largest relative change in a step without a regrid
    double regrid = 0;  // largest in a step that ended with a regrid
    double total = 0;   // over the whole run
    int regrids = 0;
};

// Runs the scheme step by step from the loading, with the given number of
// steps per frame interval, and follows the amount.
AmountChanges FollowAmount(double s, int stepsPerInterval) {
    ScanSet set({3600}, kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control = MovingFrame();
    control.steepTest = false;
    Prepare(lamm, set, {.s = s, .D = 6e-7, .c0 = 1.5}, control);
    EXPECT_EQ(lamm.Solve(), kLammSolved);
    lamm.SetInitialConcentration();
    lamm.fTime = 0;
    lamm.nIterations = 0;
    lamm.bRunning = 1;
    lamm.bHitOutputTime = 0;
    lamm.fStepControl = 1.0 / stepsPerInterval;
    MovingFrameScheme scheme(lamm);
    EXPECT_TRUE(scheme.Start());
    EXPECT_FALSE(scheme.FrameStepMode());
    const double loaded = 1.5 * (7.2 * 7.2 - 6.0 * 6.0) / 2 * 1.2 * M_PI / 90;
    EXPECT_NEAR(scheme.TotalAmount() / loaded, 1.0, 1e-14);
    AmountChanges changes;
    double before = scheme.TotalAmount();
    while (lamm.fTime < 3600) {
        const int regrids = scheme.Regrids();
        scheme.TimeStep();
        double& worst = scheme.Regrids() == regrids ? changes.step : changes.regrid;
        worst = std::fmax(worst, std::fabs(scheme.TotalAmount() / before - 1));
        before = scheme.TotalAmount();
    }
    changes.total = scheme.TotalAmount() / loaded - 1;
    changes.regrids = scheme.Regrids();
    return changes;
}

// Between two regrids the steps keep exp(2 k tau) sum W_i(tau) c_i up to the
// second-order error of the moving end elements; the regrid keeps the amount
// of the end where the material accumulates.
TEST_F(MovingFrameScheme_, ConservesTheAmountBetweenRegrids) {
    for (const double s : {4.4, -3.0}) {
        const AmountChanges coarse = FollowAmount(s, 10);
        const AmountChanges fine = FollowAmount(s, 20);
        EXPECT_GT(coarse.regrids, 10) << s;
        EXPECT_LT(coarse.step, 1e-7) << s;
        EXPECT_LT(coarse.regrid, 1e-7) << s;
        EXPECT_LT(std::fabs(coarse.total), 2e-5) << s;
        // Halving the step cuts the change of a step by eight.
        EXPECT_NEAR(coarse.step / fine.step, 8, 2) << s;
        RecordProperty("step_change_s" + Figure(s), Figure(coarse.step) + " " + Figure(fine.step));
        RecordProperty("regrid_change_s" + Figure(s), Figure(coarse.regrid));
        RecordProperty("total_change_s" + Figure(s), Figure(coarse.total));
    }
}

TEST_F(MovingFrameScheme_, PlateauFollowsTheRadialDilution) {
    const double s = 10;
    const double D = 3e-7;
    ScanSet set(Times(300, 6), kRpm, 6.0, 7.2, 0.002);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = s, .D = D}, MovingFrame());
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    const double w2s = Omega(kRpm) * Omega(kRpm) * s * 1e-13;
    double worst = 0;
    for (int i = 1; i <= set.nScans; ++i) {
        const double t = set.headers[i].dTime;
        const double boundary = 6.0 * std::exp(w2s * t);
        const double r = 0.5 * (boundary + 6 * std::sqrt(2 * D * t) + 7.0);
        const int j = static_cast<int>(std::lround((r - 6.0) / 0.002)) + 1;
        const double error = set.out[i][j] / std::exp(-2 * w2s * t) - 1;
        EXPECT_NEAR(error, 0, 1e-4) << "t " << t;
        worst = std::fmax(worst, std::fabs(error));
    }
    RecordProperty("plateau_worst_relative_error", Figure(worst));
}

// A schedule at 30000 rpm, then 50000 rpm from 1800 s: the whole-interval
// steps must follow both speeds.
TEST_F(MovingFrameScheme_, FollowsTheSpeedsOfASchedule) {
    const float start[] = {0, 0, 1800};
    const float rpm[] = {0, 30000, 50000};
    const float accel[] = {0, 5000, 5000};
    ScanSet set(Times(300, 12), kRpm, 6.0, 7.2, 0.002);
    ScanSet fine(Times(300, 12), kRpm, 6.0, 7.2, 0.002);
    const Species species{.s = 4.4, .D = 6e-7};
    CLammIdeal lamm;
    Prepare(lamm, set, species, MovingFrame());
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, start, rpm, accel, 0));
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    CLammIdeal reference;
    NumericalControl fineControl;
    fineControl.autoScheme = false;
    fineControl.fixedPoints = 4000;
    // Both keep the material in the cell.
    fineControl.steepTest = false;
    Prepare(reference, fine, species, fineControl);
    ASSERT_TRUE(reference.SetSpeedSchedule(2, start, rpm, accel, 0));
    reference.fStepControlSetting = 0.1;
    ASSERT_EQ(reference.Solve(), kLammSolved);
    // Away from the bottom, where the material piles up.
    double worst = 0;
    for (int i = 1; i <= set.nScans; ++i) {
        worst = std::fmax(worst, RmsDifference(set, fine, i, 7.0));
    }
    // Matrices kept from the first speed miss by about 0.2.
    EXPECT_LE(worst, 2e-3);
    RecordProperty("schedule_worst_rms", Figure(worst));
}

// A profile that is not a number ends the run as a discretization error.
TEST_F(MovingFrameScheme_, ANotANumberProfileIsADiscretizationError) {
    ScanSet set(Times(300, 3), kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control = MovingFrame();
    control.autoGrid = false;
    control.fixedPoints = 200;
    Prepare(lamm, set, {.s = 4.4, .D = 6e-7}, control);
    lamm.fD = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(lamm.Solve(), kLammDiscretizationError);
}

}  // namespace
