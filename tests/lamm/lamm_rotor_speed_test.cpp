/*
 * Checks what CLammIdeal makes of rotor speeds: the speed at a given time, the effective speed
 * over a time step, the longest step allowed, the choice between two numerical schemes and the
 * stop on slow acceleration. Speeds come either from a schedule passed to SetSpeedSchedule or from
 * the estimates in the scan headers. A schedule can also be compared with the recorded speeds,
 * which needs Prepare first, because that supplies the headers. Many tests read the solver's
 * fields directly after calling one step of the preparation instead of solving.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"
#include "state/run_state.h"
#include "tests/support/numerical_failure_text.h"

namespace {

using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::ScanSet;
using lammtest::Species;

// Steps (0 s, 3000 rpm, 200 rpm/s) and (600 s, 50000 rpm, 400 rpm/s), 1-based.
const float kStepStart[] = {0, 0, 600};
// Slot 0 is a filler in all three arrays; a count of 2 means the entries 1 and 2.
const float kStepRpm[] = {0, 3000, 50000};
const float kStepAccel[] = {0, 200, 400};

// The first ramp takes 3000 / 200 = 15 s from rest. The second starts at 600 s from 3000 rpm and
// takes 47000 / 400 = 117.5 s.
TEST(LammSpeedSchedule, RampsEndWhereTheStepsReachTheirSpeeds) {
    CLammIdeal lamm;
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 0));
    EXPECT_DOUBLE_EQ(lamm.pStepRampEnd[1], 15);
    EXPECT_DOUBLE_EQ(lamm.pStepRampEnd[2], 717.5);
    EXPECT_EQ(lamm.bSpeedSchedule, 1);
    EXPECT_EQ(lamm.bCheckAcceleration, 0);
    EXPECT_DOUBLE_EQ(lamm.fFinalRpm, 50000);
}

TEST(LammSpeedSchedule, ScheduledSpeeds) {
    CLammIdeal lamm;
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 0));
    // The cases take both ends of a ramp, a point within it and the plateau after it, since an
    // error in choosing the step shows first at the ends.
    const struct {
        double t, rpm;
    } cases[] = {{0, 0},         {7.5, 1500},  {15, 3000},
                 {300, 3000},    {600, 3000},  {700, 3000 + 100 * 400},
                 {717.5, 50000}, {5000, 50000}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(lamm.ScheduledRotorSpeed(c.t), c.rpm) << c.t;
    }
}

// The first ramp would need 15 s, but the second step starts at 10 s, so the end is cut to 10 - 1
// = 9 s and the ramps cannot overlap.
TEST(LammSpeedSchedule, ARampLongerThanTheGapEndsOneSecondBeforeTheNextStep) {
    const float start[] = {0, 0, 10};
    CLammIdeal lamm;
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, start, kStepRpm, kStepAccel, 0));
    EXPECT_DOUBLE_EQ(lamm.pStepRampEnd[1], 9);
}

// The drop of 30000 rpm at 300 rpm/s takes 100 s, so the acceleration is given as a positive
// number for both directions. Halfway, at 1050 s, the speed is 50000 - 50 * 300 = 35000 rpm.
TEST(LammSpeedSchedule, DecelerationRampsDown) {
    const float rpm[] = {0, 50000, 20000};
    const float accel[] = {0, 400, 300};
    const float start[] = {0, 0, 1000};
    CLammIdeal lamm;
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, start, rpm, accel, 0));
    EXPECT_DOUBLE_EQ(lamm.pStepRampEnd[2], 1100);
    EXPECT_DOUBLE_EQ(lamm.ScheduledRotorSpeed(1050), 35000);
    // At 500 s the drop is still ahead. A drop that begins at exactly the given time, 1000 s, is
    // no longer counted.
    EXPECT_FALSE(lamm.SpeedNeverDrops(500));
    EXPECT_TRUE(lamm.SpeedNeverDrops(1000));
}

TEST(LammSpeedSchedule, ZeroAccelerationIsRefused) {
    platform::headless::Session session;
    const float accel[] = {0, 200, 0};
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.D = 0});
    EXPECT_FALSE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, accel, 0));
    // Step 1 was valid, but a schedule is taken as a whole or not at all, so no step remains.
    EXPECT_EQ(lamm.bSpeedSchedule, 0);
    EXPECT_EQ(lamm.nSpeedSteps, 0);
    EXPECT_TRUE(session.shownBox("invalid rotor speed schedule: step 2 has acceleration 0"));
    // The refusal is remembered: Solve fails with its own text and leaves the output at -1.
    set.Fill(-1);
    EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
              "the rotor speed steps cannot be simulated: change their speeds and accelerations "
              "where the steps were given");
    EXPECT_EQ(set.out[1][1], -1);
    // A valid schedule afterwards is accepted again.
    EXPECT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 0));
    EXPECT_EQ(lamm.Solve(), kLammSolved);
}

// At 700 s the schedule gives 3000 + 100 * 400 = 43000 rpm. The scan recorded at 42000 is
// reported, while the one at 42950, only 50 rpm off, is accepted, hence exactly one box.
TEST(LammSpeedSchedule, CheckModeOneReportsScansOffTheSchedule) {
    platform::headless::Session session;
    ScanSet set({700, 700}, 50000, 6.0, 7.2, 0.01);
    set.headers[1].fRpm = 42000;
    set.headers[2].fRpm = 42950;
    CLammIdeal lamm;
    Prepare(lamm, set, {.D = 0});
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 1));
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "\nrotor speed scan #1 is 42000.000000, incompatible with schedule at time "
              "700.000000 predicting 43000");
    // Mode 1 only reports; the recorded speed stays as it was.
    EXPECT_EQ(set.headers[1].fRpm, 42000);
}

// Mode 2 writes the scheduled speeds into the caller's own headers and shows no box, so the
// recorded values are lost after the call.
TEST(LammSpeedSchedule, CheckModeTwoOverwritesTheRecordedSpeeds) {
    platform::headless::Session session;
    ScanSet set({300, 700}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.D = 0});
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 2));
    EXPECT_EQ(set.headers[1].fRpm, 3000);
    EXPECT_EQ(set.headers[2].fRpm, 43000);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

TEST(LammSpeedSchedule, CheckWithoutDataSaysSo) {
    platform::headless::Session session;
    CLammIdeal lamm;
    // The schedule is still accepted; just the comparison is left out, and the box says why.
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 1));
    EXPECT_TRUE(session.shownBox("can't check rotor speeds - data not loaded"));
}

TEST(LammRotorSpeed, StepSpeedDuringTheScheduledRamp) {
    CLammIdeal lamm;
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, kStepStart, kStepRpm, kStepAccel, 0));
    // Root mean square of the speeds at both ends of the step.
    EXPECT_DOUBLE_EQ(lamm.RotorSpeedForStep(2, 4), std::sqrt((400.0 * 400 + 1200.0 * 1200) / 2));
    // 650 s lies within the second ramp, which runs from 600 to 717.5 s; 800 s lies behind it, and
    // no further step follows.
    lamm.AdvanceSpeedStep(650);
    EXPECT_EQ(lamm.iSpeedStep, 2);
    EXPECT_EQ(lamm.bAccelerating, 1);
    lamm.AdvanceSpeedStep(800);
    EXPECT_EQ(lamm.bAtPlateau, 1);
    EXPECT_EQ(lamm.bFinalPlateau, 1);
}

TEST(LammRotorSpeed, ShortEstimatedAccelerationGivesNoAccelerationPhase) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    // An estimate of 8 s is treated as no acceleration phase at all, while 125 s is kept.
    set.headers[1].dEstAccelDuration = 8;
    CLammIdeal lamm;
    NumericalControl control;
    control.rotorAcceleration = true;
    Prepare(lamm, set, {}, control);
    lamm.InitRotorSpeed();
    EXPECT_EQ(lamm.fAccelDuration, 0);
    EXPECT_EQ(lamm.bAccelerating, 0);
    // The header is changed after Prepare and the new value takes effect, so InitRotorSpeed reads
    // the caller's headers anew at each call.
    set.headers[1].dEstAccelDuration = 125;
    lamm.InitRotorSpeed();
    EXPECT_EQ(lamm.fAccelDuration, 125);
    EXPECT_EQ(lamm.bAccelerating, 1);
    // 50000 rpm in 125 s are 400 rpm/s, so the step from 10 to 20 s runs from 4000 to 8000 rpm.
    EXPECT_DOUBLE_EQ(lamm.RotorSpeedForStep(10, 10),
                     std::sqrt((4000.0 * 4000 + 8000.0 * 8000) / 2));
}

TEST(LammRotorSpeed, StepLengthBound) {
    // The bound stays within 10 and 1000 in these rows. Species with s of 0 or 0.5 S get the upper
    // value; low speed and the floating species get the lower one.
    const struct {
        double rpm, s, D, bound;
    } cases[] = {{50000, 4, 6e-7, 187.5},
                 {3000, 4, 6e-7, 10},
                 {50000, 0, 6e-7, 1000},
                 {50000, 0.5, 6e-7, 1000},
                 {50000, -1, 6e-7, 10}};
    for (const auto& c : cases) {
        CLammIdeal lamm;
        lamm.fS = c.s;
        lamm.fD = c.D;
        lamm.fRpm = c.rpm;
        lamm.SetStepLengthBound();
        EXPECT_DOUBLE_EQ(lamm.fMaxDt, c.bound) << c.rpm << " " << c.s;
    }
    CLammIdeal given;
    // A step length given by the caller wins over the computed one, even with no species or speed
    // set.
    given.SetMaxTimeStep(42);
    given.SetStepLengthBound();
    EXPECT_EQ(given.fMaxDt, 42);
}

// The rows with 6 and -6 S give the same answer, so the size of s decides and not its sign.
// Exactly one of the two flags is set in each case.
TEST(LammSchemeChoice, FastSpeciesTakeTheMovingFrameScheme) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    const struct {
        double s;
        bool alt;
    } cases[] = {{6, true}, {1, false}, {-6, true}};
    for (const auto& c : cases) {
        CLammIdeal lamm;
        NumericalControl control;
        control.spreadingGrid = false;
        Prepare(lamm, set, {.s = c.s, .D = 6e-7}, control);
        lamm.ChooseScheme();
        EXPECT_EQ(lamm.bAltScheme, c.alt) << c.s;
        EXPECT_EQ(lamm.bMainScheme, !c.alt) << c.s;
    }
}

// Same species and speed as the 6 S row above, but with the default control instead of
// spreadingGrid switched off, and the main scheme is kept.
TEST(LammSchemeChoice, SpreadingGridRaisesTheThreshold) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 6, .D = 6e-7});
    lamm.ChooseScheme();
    EXPECT_EQ(lamm.bMainScheme, 1);
}

// The size 0.6 S is above the lowered threshold, although 1 S was too slow for this scheme with D
// = 6e-7 at 50000 rpm.
TEST(LammSchemeChoice, SlowFloatingSpeciesWithSmallDiffusionLowerTheThreshold) {
    ScanSet set({3600}, 30000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.spreadingGrid = false;
    Prepare(lamm, set, {.s = -0.6, .D = 5e-9}, control);  // threshold 0.5 S
    lamm.ChooseScheme();
    EXPECT_EQ(lamm.bAltScheme, 1);
}

TEST(LammAccelerationCheck, SlowAccelerationStopsTheComputation) {
    platform::headless::Session session;
    // The stop happens at 100 but not at 150. An estimate near 0, here 0.0001, does not count as
    // slow acceleration and lets the run go on.
    const struct {
        double acceleration;
        int code;
    } cases[] = {{100, kLammSlowAcceleration}, {150, kLammSolved}, {0.0001, kLammSolved}};
    for (const auto& c : cases) {
        // The flag is global, so it is cleared before each case and once more after the loop;
        // otherwise a stop would carry over into the next case or test.
        bAbortComputation = 0;
        ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
        set.headers[1].dEstAcceleration = c.acceleration;
        CLammIdeal lamm;
        NumericalControl control;
        control.rotorAcceleration = true;
        Prepare(lamm, set, {.D = 0}, control);
        EXPECT_EQ(lamm.Solve(), c.code) << c.acceleration;
        EXPECT_EQ(bAbortComputation, c.code == kLammSlowAcceleration) << c.acceleration;
    }
    EXPECT_TRUE(session.shownBox("too slow rotor acceleration"));
    bAbortComputation = 0;
}

}  // namespace
