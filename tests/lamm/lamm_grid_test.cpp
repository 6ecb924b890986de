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

// A cell from 5.9 to 7.2 cm with one scan at 3600 s and 50000 rpm, its
// solver prepared for the species with the numerical control given, the
// rotor started and the grid chosen.
struct ChosenGrid {
    explicit ChosenGrid(const NumericalControl& control = {}, const Species& species = kExample) {
        Prepare(lamm, set, species, control);
        lamm.InitRotorSpeed();
        lamm.ChooseGridSize();
    }
    ScanSet set{{3600}, 50000, 5.9, 7.2, 0.01};
    CLammIdeal lamm;
};

TEST(LammGridSize, FollowsTheSpreadAtTheLeftFittingLimit) {
    const ChosenGrid chosen;
    const CLammIdeal& lamm = chosen.lamm;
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
    const ChosenGrid chosen({.autoScheme = false, .altScheme = true, .mainScheme = false});
    const CLammIdeal& lamm = chosen.lamm;
    ASSERT_EQ(lamm.nGrid, 196);
    // Geometric: constant ratio, half a step after the meniscus.
    const double e = std::pow(7.2 / 5.9, 1.0 / 195);
    EXPECT_NEAR(lamm.pRadius[2], 5.9 * std::pow(7.2 / 5.9, 0.5 / 195), 1e-12);
    EXPECT_NEAR(lamm.pRadius[100] / lamm.pRadius[99], e, 1e-12);
    EXPECT_DOUBLE_EQ(lamm.pRadius[196], 7.2);
}

// The geometric size is the smallest size whose second element is no wider
// than the uniform spacing sigma / factor (at least the lower limit, which
// each uniform size here exceeds): found here by walking the sizes up from
// the lower limit. A factor of 1e30 points
// per spread asks for a grid of about 1e33 points; the choice ends at once
// with the upper limit, and its geometric size stays a finite number below
// the uniform one.
TEST(LammGridSize, GeometricSizeIsTheSmallestWithANarrowSecondElement) {
    for (const float factor : {5.0f, 20.0f, 60.0f, 400.0f}) {
        const ChosenGrid chosen({.maxPoints = 100000, .gridFactor = factor});
        const CLammIdeal& lamm = chosen.lamm;
        const double m = 5.9, b = 7.2;
        const double h = (b - m) / lamm.fGridPointsUniform;
        const auto second = [&](int n) {
            return m * (std::pow(b / m, 1.5 / (n - 1)) - std::pow(b / m, 0.5 / (n - 1)));
        };
        int smallest = lamm.nGridMin;
        while (smallest <= lamm.fGridPointsUniform && second(smallest) > h + 1e-15) {
            ++smallest;
        }
        // The uniform size is floored: h is the spacing up to that rounding.
        EXPECT_NEAR(lamm.fGridPointsGeometric, smallest, 1) << factor;
    }
    const ChosenGrid huge({.maxPoints = 3000, .gridFactor = 1e30f});
    EXPECT_EQ(huge.lamm.nGrid, 3000);
    EXPECT_TRUE(std::isfinite(huge.lamm.fGridPointsGeometric));
    EXPECT_GT(huge.lamm.fGridPointsGeometric, 1e30f);
    EXPECT_LT(huge.lamm.fGridPointsGeometric, huge.lamm.fGridPointsUniform);
}

TEST(LammGridSize, IsClampedToTheLimits) {
    const struct { int min, max, size; } cases[] = {{100, 150, 150}, {300, 2000, 300}};
    for (const auto& c : cases) {
        const ChosenGrid chosen({.minPoints = c.min, .maxPoints = c.max});
        EXPECT_EQ(chosen.lamm.nGrid, c.size) << c.min << " to " << c.max;
    }
}

TEST(LammGridSize, SmallFrictionalRatioFallsBackToTheFixedSize) {
    const ChosenGrid chosen({.frictionalRatio = 0.4f, .fixedPoints = 777});
    const CLammIdeal& lamm = chosen.lamm;
    EXPECT_EQ(lamm.nGrid, 777);
    EXPECT_EQ(lamm.bHoldFullRange, 1);
}

TEST(LammGridSize, SpreadingGridUnderFiftyPointsBecomesFiftyUniform) {
    const ChosenGrid chosen({.minPoints = 60, .maxPoints = 60, .forceSteep = true},
                            {.s = 4, .D = 6e-7, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 5.95f});
    const CLammIdeal& lamm = chosen.lamm;
    EXPECT_EQ(lamm.CLbShutOffBackDiffusion, 1);
    ASSERT_EQ(lamm.nGrid, 50);
    EXPECT_EQ(lamm.bNonUniformGrid, 0);
    for (int i = 1; i <= 50; ++i) {
        EXPECT_NEAR(lamm.pRadius[i], 5.9 + (i - 1) * 1.3 / 49, 1e-12) << i;
    }
}

TEST(LammGridSize, SpreadingGridWidensBeyondTheLeftLimit) {
    const ChosenGrid chosen({.minPoints = 200, .maxPoints = 200, .forceSteep = true},
                            {.s = 4, .D = 6e-7, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 6.5f});
    const CLammIdeal& lamm = chosen.lamm;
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
    const ChosenGrid chosen({.autoGrid = false, .fixedPoints = 300},
                            {.s = -20, .D = 1e-9, .meniscus = 5.9, .bottom = 7.2, .fitLeft = 6.0f});
    EXPECT_EQ(chosen.lamm.CLbShutOffBackDiffusion, 1);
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
