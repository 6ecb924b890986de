// The default scheme against independent truth: conservation of the amount,
// the radially diluted plateau, the second-moment boundary position, the
// limit of small diffusion, sedimentation equilibrium, the order of the
// spatial discretization, and the accuracy of the default settings against a
// much finer solution.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"

namespace {

using lammtest::Figure;
using lammtest::kCellFactor;
using lammtest::kRpm;
using lammtest::NumericalControl;
using lammtest::Omega;
using lammtest::Omega2S;
using lammtest::Prepare;
using lammtest::RmsDifference;
using lammtest::ScanSet;
using lammtest::Species;
using lammtest::Times;

// The output value at the output radius nearest to r.
double ValueAt(const ScanSet& set, int scan, double r) {
    int best = 1;
    for (int j = 1; j <= set.nPoints; ++j) {
        if (std::fabs(set.radii[j] - r) < std::fabs(set.radii[best] - r)) {
            best = j;
        }
    }
    return set.out[scan][best];
}

// The second-moment boundary position from the mass balance up to the plateau
// radius rp: c_p (rp^2 - rw^2) = 2 int_m^rp c r dr (trapezoid rule).
double SecondMomentRadius(const ScanSet& set, int scan, double rp) {
    double integral = 0;
    int j = 1;
    for (; j < set.nPoints && set.radii[j + 1] <= rp + 1e-9; ++j) {
        const double a = set.radii[j];
        const double b = set.radii[j + 1];
        integral += 0.5 * (b - a) * (set.out[scan][j] * a + set.out[scan][j + 1] * b);
    }
    const double r = set.radii[j];
    return std::sqrt(r * r - 2 * integral / set.out[scan][j]);
}

class DefaultScheme : public ::testing::Test {
  protected:
    platform::headless::Session session;
};

TEST_F(DefaultScheme, ConservesTheAmountWithoutMovingRangeAndOutflow) {
    const struct { double s, D; } cases[] = {{4.4, 6e-7}, {10, 3e-7}, {0, 6e-7}, {-3, 4e-7}};
    for (const auto& c : cases) {
        ScanSet set(Times(1200, 9), kRpm, 6.0, 7.2, 0.01);
        CLammIdeal lamm;
        NumericalControl control;
        control.steepTest = false;
        control.showMass = 1;
        Prepare(lamm, set, {.s = c.s, .D = c.D, .c0 = 1.5}, control);
        lamm.bMovingRange = 0;
        ASSERT_EQ(lamm.Solve(), kLammSolved) << c.s;
        ASSERT_EQ(lamm.CLbShutOffBackDiffusion, 0);
        const double loaded = 1.5 * (7.2 * 7.2 - 6.0 * 6.0) / 2 * kCellFactor;
        EXPECT_NEAR(lamm.TotalAmount() / loaded, 1.0, 1e-10) << c.s;
        RecordProperty("amount_error_s" + Figure(c.s), Figure(lamm.TotalAmount() / loaded - 1));
        EXPECT_NEAR(lamm.fMass / loaded, 1.0, 1e-10) << c.s;
    }
}

TEST_F(DefaultScheme, PlateauFollowsTheRadialDilution) {
    // With and without the outflow at the bottom (and so with and without the
    // upper end of the active range following the boundary).
    double worst = 0;
    for (const bool steepTest : {true, false}) {
        const double s = 4.4;
        const double D = 6e-7;
        ScanSet set(Times(600, 6), kRpm, 6.0, 7.2, 0.002);
        CLammIdeal lamm;
        NumericalControl control;
        control.steepTest = steepTest;
        Prepare(lamm, set, {.s = s, .D = D, .c0 = 1}, control);
        ASSERT_EQ(lamm.Solve(), kLammSolved);
        EXPECT_EQ(lamm.CLbShutOffBackDiffusion, steepTest);
        for (int i = 1; i <= set.nScans; ++i) {
            const double t = set.headers[i].dTime;
            const double boundary = 6.0 * std::exp(Omega2S(s) * t);
            const double r = 0.5 * (boundary + 6 * std::sqrt(2 * D * t) + 7.0);
            const double error = ValueAt(set, i, r) / std::exp(-2 * Omega2S(s) * t) - 1;
            EXPECT_NEAR(error, 0, 1e-6) << "t " << t << " r " << r << " steep test " << steepTest;
            worst = std::fmax(worst, std::fabs(error));
        }
    }
    RecordProperty("plateau_worst_relative_error", Figure(worst));
}

TEST_F(DefaultScheme, SecondMomentMovesWithTheSedimentationRate) {
    const struct { double s, D; } cases[] = {{4.4, 6e-7}, {10, 3e-7}, {2, 1e-6}};
    double worst = 0;
    for (const auto& c : cases) {
        ScanSet set(Times(900, 4), kRpm, 6.0, 7.2, 0.001);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = c.s, .D = c.D});
        ASSERT_EQ(lamm.Solve(), kLammSolved);
        for (int i = 1; i <= set.nScans; ++i) {
            const double t = set.headers[i].dTime;
            const double expected = 6.0 * std::exp(Omega2S(c.s) * t);
            const double rp = expected + 6 * std::sqrt(2 * c.D * t);
            if (rp > 7.0) {
                continue;
            }
            const double error = SecondMomentRadius(set, i, rp) / expected - 1;
            EXPECT_NEAR(error, 0, 1e-4) << "s " << c.s << " t " << t;
            worst = std::fmax(worst, std::fabs(error));
        }
    }
    RecordProperty("second_moment_worst_relative_error", Figure(worst));
}

TEST_F(DefaultScheme, SmallDiffusionApproachesTheSharpBoundary) {
    const double s = 4.4;
    const double t = 1800;
    const double plateau = std::exp(-2 * Omega2S(s) * t);
    ScanSet sharp({t}, kRpm, 6.0, 7.2, 0.0005);
    {
        CLammIdeal lamm;
        Prepare(lamm, sharp, {.s = s, .D = 0});
        ASSERT_EQ(lamm.Solve(), kLammSolved);
    }
    // The area between the diffuse and the sharp boundary is that of an error
    // function of spread sqrt(2 D t) about a step: 2 sqrt(D t / pi) times the
    // plateau, so it shrinks as sqrt(D).
    std::vector<double> areas;
    for (const double D : {2e-7, 2e-8}) {
        ScanSet set({t}, kRpm, 6.0, 7.2, 0.0005);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = s, .D = D});
        ASSERT_EQ(lamm.Solve(), kLammSolved) << D;
        double area = 0;
        for (int j = 1; j <= set.nPoints; ++j) {
            if (set.radii[j] < 7.0) {
                area += std::fabs(set.out[1][j] - sharp.out[1][j]) * 0.0005;
            }
        }
        areas.push_back(area);
        const double relative = area / (2 * std::sqrt(D * t / M_PI) * plateau);
        EXPECT_NEAR(relative, 1.0, 0.1) << D;
        RecordProperty("area_over_erf_area_D" + Figure(D), Figure(relative));
    }
    EXPECT_NEAR(areas[0] / areas[1], std::sqrt(10.0), 0.3);
    RecordProperty("area_ratio", Figure(areas[0] / areas[1]));
}

TEST_F(DefaultScheme, LongRunsReachSedimentationEquilibrium) {
    // c ~ exp(s w^2 r^2 / (2 D)) with the amount of the loading.
    const double s = 4.4;
    const double D = 6e-7;
    const double rpm = 10000;
    const double m = 6.9;
    const double b = 7.2;
    ScanSet set({1e5, 2e5, 4e5}, rpm, m, b, 0.002);
    CLammIdeal lamm;
    NumericalControl control;
    control.steadyTolerance = 1e-10;
    Prepare(lamm, set,
            {.s = s, .D = D, .meniscus = m, .bottom = b, .fitLeft = 6.95f, .fitRight = 7.15f},
            control);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    const double sigma = Omega2S(s, rpm) / (2 * D);
    const double A = sigma * (b * b - m * m) / (std::exp(sigma * b * b) - std::exp(sigma * m * m));
    double worst = 0;
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        const double expected = A * std::exp(sigma * r * r);
        worst = std::fmax(worst, std::fabs(set.out[3][j] / expected - 1));
    }
    EXPECT_LT(worst, 1e-4);
    RecordProperty("equilibrium_relative_error", Figure(worst));
}

// Solves on a fixed uniform grid with a fixed step, so that only the
// spatial error changes with the grid.
void SolveOnGrid(ScanSet& set, int points) {
    CLammIdeal lamm;
    NumericalControl control;
    control.autoGrid = false;
    control.autoScheme = false;
    control.fixedPoints = points;
    control.fixedStep = true;
    control.steepTest = false;
    Prepare(lamm, set, {.s = 4.4, .D = 6e-7}, control);
    lamm.fStepControlSetting = 2;  // s, the fixed step
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    ASSERT_EQ(lamm.nGrid, points);
}

TEST_F(DefaultScheme, DoublingTheGridCutsTheErrorByFour) {
    std::vector<std::unique_ptr<ScanSet>> sets;
    for (const int points : {100, 200, 400, 800}) {
        sets.push_back(std::make_unique<ScanSet>(std::vector<double>{1800}, kRpm, 6.0, 7.2, 0.002));
        SolveOnGrid(*sets.back(), points);
    }
    // Successive differences of a second-order method fall by four.
    const double e1 = RmsDifference(*sets[0], *sets[1], 1);
    const double e2 = RmsDifference(*sets[1], *sets[2], 1);
    const double e3 = RmsDifference(*sets[2], *sets[3], 1);
    EXPECT_NEAR(e1 / e2, 4, 0.8);
    EXPECT_NEAR(e2 / e3, 4, 0.8);
    RecordProperty("refinement_ratios", Figure(e1 / e2) + " " + Figure(e2 / e3));
}

TEST_F(DefaultScheme, DefaultSettingsAgreeWithAFourTimesFinerSolution) {
    const double s = 4.4;
    const double D = 6e-7;
    ScanSet set(Times(300, 36), kRpm, 6.0, 7.2, 0.002);
    ScanSet fine(Times(300, 36), kRpm, 6.0, 7.2, 0.002);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = s, .D = D});
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    CLammIdeal reference;
    NumericalControl control;
    control.gridFactor = 20;
    control.minPoints = 400;
    control.maxPoints = 8000;
    Prepare(reference, fine, {.s = s, .D = D}, control);
    reference.fStepControlSetting = 0.1;
    ASSERT_EQ(reference.Solve(), kLammSolved);
    EXPECT_GE(reference.nGrid, 4 * lamm.nGrid - 8);
    double worst = 0;
    for (int i = 1; i <= set.nScans; ++i) {
        worst = std::fmax(worst, RmsDifference(set, fine, i));
    }
    EXPECT_LE(worst, 1e-3);
    RecordProperty("default_settings_worst_rms", Figure(worst));
    RecordProperty("grid", std::to_string(lamm.nGrid) + " / " + std::to_string(reference.nGrid));
}

}  // namespace
