#include <gtest/gtest.h>

#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"

namespace {

using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::ScanSet;
using lammtest::Species;

// Meniscus 5.9, bottom 7.2, left limit 6.0, s = 4 S, D = 6e-7 at 50000 rpm:
// the boundary reaches 6.0 cm after 0.1 / (omega^2 s 6.0) = 1519.8 s, with a
// spread of sqrt(D t) = 0.030197 cm; five points per spread over 1.3 cm.
const Species kExample{.s = 4, .D = 6e-7, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 6.0f};

TEST(LammGridSize, FollowsTheSpreadAtTheLeftFittingLimit) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, kExample);
    lamm.InitRotorSpeed();
    lamm.ChooseGridSize();
    EXPECT_EQ(lamm.fGridPointsUniform, 215);
    EXPECT_EQ(lamm.fGridPointsGeometric, 196);
    EXPECT_EQ(lamm.nGrid, 215);
    EXPECT_EQ(lamm.CLbShutOffBackDiffusion, 0);
    ASSERT_EQ(lamm.bGridAllocated, 1);
    EXPECT_DOUBLE_EQ(lamm.pRadius[1], 5.9);
    EXPECT_DOUBLE_EQ(lamm.pRadius[215], 7.2);
    EXPECT_NEAR(lamm.pRadius[2] - lamm.pRadius[1], 1.3 / 214, 1e-12);
}

TEST(LammGridSize, MovingFrameSchemeTakesTheGeometricSize) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.autoScheme = false;
    control.mainScheme = false;
    control.altScheme = true;
    Prepare(lamm, set, kExample, control);
    lamm.InitRotorSpeed();
    lamm.ChooseGridSize();
    ASSERT_EQ(lamm.nGrid, 196);
    // Geometric: constant ratio, half a step after the meniscus.
    const double e = std::pow(7.2 / 5.9, 1.0 / 195);
    EXPECT_NEAR(lamm.pRadius[2], 5.9 * std::pow(7.2 / 5.9, 0.5 / 195), 1e-12);
    EXPECT_NEAR(lamm.pRadius[100] / lamm.pRadius[99], e, 1e-12);
    EXPECT_DOUBLE_EQ(lamm.pRadius[196], 7.2);
}

TEST(LammGridSize, IsClampedToTheLimits) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    const struct { int min, max, size; } cases[] = {{100, 150, 150}, {300, 2000, 300}};
    for (const auto& c : cases) {
        CLammIdeal lamm;
        NumericalControl control;
        control.minPoints = c.min;
        control.maxPoints = c.max;
        Prepare(lamm, set, kExample, control);
        lamm.InitRotorSpeed();
        lamm.ChooseGridSize();
        EXPECT_EQ(lamm.nGrid, c.size);
    }
}

TEST(LammGridSize, SmallFrictionalRatioFallsBackToTheFixedSize) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.frictionalRatio = 0.4f;
    control.fixedPoints = 777;
    Prepare(lamm, set, kExample, control);
    lamm.InitRotorSpeed();
    lamm.ChooseGridSize();
    EXPECT_EQ(lamm.nGrid, 777);
    EXPECT_EQ(lamm.bHoldFullRange, 1);
}

TEST(LammGridSize, SpreadingGridUnderFiftyPointsBecomesFiftyUniform) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.forceSteep = true;
    control.minPoints = 60;
    control.maxPoints = 60;
    Prepare(lamm, set, {.s = 4, .D = 6e-7, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 5.95f},
            control);
    lamm.InitRotorSpeed();
    lamm.ChooseGridSize();
    EXPECT_EQ(lamm.CLbShutOffBackDiffusion, 1);
    ASSERT_EQ(lamm.nGrid, 50);
    EXPECT_EQ(lamm.bNonUniformGrid, 0);
    for (int i = 1; i <= 50; ++i) {
        EXPECT_NEAR(lamm.pRadius[i], 5.9 + (i - 1) * 1.3 / 49, 1e-12) << i;
    }
}

TEST(LammGridSize, SpreadingGridWidensBeyondTheLeftLimit) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.forceSteep = true;
    control.minPoints = 200;
    control.maxPoints = 200;
    Prepare(lamm, set, {.s = 4, .D = 6e-7, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 6.5f},
            control);
    lamm.InitRotorSpeed();
    lamm.ChooseGridSize();
    ASSERT_GE(lamm.nGrid, 50);
    EXPECT_LT(lamm.nGrid, 200);
    EXPECT_EQ(lamm.bNonUniformGrid, 1);
    const double u = 1.3 / 199;
    EXPECT_NEAR(lamm.pRadius[2] - lamm.pRadius[1], u, 1e-12);
    EXPECT_DOUBLE_EQ(lamm.pRadius[1], 5.9);
    EXPECT_DOUBLE_EQ(lamm.pRadius[lamm.nGrid], 7.2);
    int a = 1;
    while (lamm.pRadius[a] <= 6.5) {
        ++a;
    }
    for (int i = 2; i <= a; ++i) {
        EXPECT_NEAR(lamm.pRadius[i] - lamm.pRadius[i - 1], u, 1e-12) << i;
    }
    // Beyond the left limit the spacing is u sqrt(((x - m)/(rL - m)) (rL/x)).
    for (int i = a + 1; i < lamm.nGrid; ++i) {
        const double x = lamm.pRadius[i - 1];
        const double expected = u * std::sqrt(((x - 5.9) / (6.5 - 5.9)) * (6.5 / x));
        EXPECT_NEAR(lamm.pRadius[i] - x, expected, 1e-12) << i;
    }
}

TEST(LammGridSize, StrongFlotationCutsOffBackDiffusion) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.autoGrid = false;
    control.fixedPoints = 300;
    Prepare(lamm, set, {.s = -20, .D = 1e-9, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 6.0f},
            control);
    lamm.InitRotorSpeed();
    lamm.ChooseGridSize();
    EXPECT_EQ(lamm.CLbShutOffBackDiffusion, 1);
}

TEST(LammGridSize, SecondSolveWithALargerGridGetsLargerArrays) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.fixedPoints = 100;
    Prepare(lamm, set, {.s = 0, .D = 0}, control);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    ASSERT_EQ(lamm.nGrid, 100);
    control.fixedPoints = 5000;
    control.ApplyTo(lamm);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    ASSERT_EQ(lamm.nGrid, 5000);
    EXPECT_EQ(lamm.nAllocatedGrid, 5000);
    for (int i = 2; i <= 5000; ++i) {
        ASSERT_GT(lamm.pRadius[i], lamm.pRadius[i - 1]) << i;
        ASSERT_EQ(lamm.pConc[i], 1.0) << i;
    }
    EXPECT_DOUBLE_EQ(lamm.pRadius[5000], 7.2);
    for (int j = 1; j <= set.nPoints; ++j) {
        EXPECT_FLOAT_EQ(set.out[1][j], 1.0f) << j;
    }
}

TEST(LammGridSize, CellCentredGridForTheConcentrationDependentScheme) {
    CLammIdeal lamm;
    lamm.fMeniscus = 6.0;
    lamm.fBottom = 7.2;
    lamm.bMainScheme = 0;
    lamm.bAltScheme = 0;
    lamm.nGrid = 120;
    ASSERT_TRUE(lamm.AllocateGrid());
    EXPECT_NEAR(lamm.pRadius[1], 6.005, 1e-12);
    EXPECT_NEAR(lamm.pRadius[120], 7.195, 1e-12);
}

TEST(LammGridSize, SteepEquilibriumGradient) {
    ScanSet set({3600}, 50000, 5.9, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, kExample);
    EXPECT_FALSE(lamm.SteepEquilibriumGradient(4, 6e-7));
    EXPECT_TRUE(lamm.SteepEquilibriumGradient(20, 1e-7));
    EXPECT_FALSE(lamm.SteepEquilibriumGradient(-20, 1e-7));
}

TEST(LammGridSize, SmallDiffusionUnderAScheduleIsNeglected) {
    platform::headless::Session session;
    ScanSet set({600, 1200}, 50000, 6.0, 7.2, 0.01);
    const float start[] = {0, 0};
    const float rpm[] = {0, 50000};
    const float accel[] = {0, 400};
    CLammIdeal lamm;
    NumericalControl control;
    control.fixedPoints = 121;
    Prepare(lamm, set, {.s = 4, .D = 1e-9}, control);
    ASSERT_TRUE(lamm.SetSpeedSchedule(1, start, rpm, accel, 0));
    EXPECT_EQ(lamm.Solve(), kLammSolved);  // solved without diffusion
    EXPECT_EQ(lamm.fD, 0);
}

}  // namespace
