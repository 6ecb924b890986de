// The concentration-dependent scheme: the ideal limit against a fine default
// solution, conservation of the amount with strong concentration
// dependence, one component equal to one species, the permanent tolerance
// halvings ending the run, and the refusals without diffusion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"
#include "tests/support/numerical_failure_text.h"

namespace {

using lammtest::Figure;
using lammtest::kCellFactor;
using lammtest::kRpm;
using lammtest::NumericalControl;
using lammtest::ScanSet;
using lammtest::Species;
using lammtest::Times;

struct Dependence {
    float logKs = -10;  // log10 |ks| (per signal unit)
    float logKd = -10;
    bool ksPositive = true;
    bool kdPositive = true;
    bool oneComponent = false;  // the same species as a table of one component
    // Three components of loadings c0, c0/2, c0/4, s and 2s, s/2, D and 0.7D,
    // 1.3D, seen with the weights 1, 2 and 0.5.
    bool threeComponents = false;
};

constexpr double kComponentLoadings[] = {0, 1, 0.5, 0.25};  // of c0
constexpr double kComponentS[] = {0, 1, 2, 0.5};            // of s
constexpr double kComponentD[] = {0, 1, 0.7, 1.3};          // of D
constexpr double kComponentWeights[] = {0, 1, 2, 0.5};

// The signal loaded, per unit c0: the weighted sum of the loadings.
double LoadedSignal(const Dependence& dep) {
    if (!dep.threeComponents) {
        return 1;
    }
    double sum = 0;
    for (int k = 1; k <= 3; ++k) {
        sum += kComponentWeights[k] * kComponentLoadings[k];
    }
    return sum;
}

void PrepareNonideal(CLammIdeal& lamm, ScanSet& set, const Species& sp, const Dependence& dep,
                     const NumericalControl& control = {}) {
    const double c[] = {0, sp.c0};
    const double s[] = {0, sp.s};
    const double D[] = {0, sp.D};
    if (dep.threeComponents) {
        double cs[4], ss[4], Ds[4];
        for (int k = 0; k <= 3; ++k) {
            cs[k] = kComponentLoadings[k] * sp.c0;
            ss[k] = kComponentS[k] * sp.s;
            Ds[k] = kComponentD[k] * sp.D;
        }
        lamm.SetNonidealModel(false, false, true, false, true, 3, cs, ss, Ds, kComponentWeights,
                              dep.logKs, dep.logKd, dep.ksPositive, dep.kdPositive, 1.0, sp.s, sp.D,
                              sp.c0);
    } else if (dep.oneComponent) {
        lamm.SetNonidealModel(false, false, true, false, true, 1, c, s, D, nullptr, dep.logKs,
                              dep.logKd, dep.ksPositive, dep.kdPositive, 1.0, sp.s, sp.D, sp.c0);
    } else {
        lamm.SetNonidealModel(false, true, true, false, false, 0, nullptr, nullptr, nullptr,
                              nullptr, dep.logKs, dep.logKd, dep.ksPositive, dep.kdPositive, 1.0,
                              sp.s, sp.D, sp.c0);
    }
    lamm.SetGeometryAndSpecies(sp.s, sp.D, sp.meniscus, sp.bottom, sp.c0, sp.fitLeft, sp.fitRight);
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, false, nullptr, set.nScans, 1, true, true, false, 0, false, 0, false);
    control.ApplyTo(lamm);
}

class NonidealScheme_ : public ::testing::Test {
  protected:
    platform::headless::Session session;
};

// With ks and kD of 1e-10 the scheme tends to the Crank-Nicolson solution
// with constant s and D: the default scheme on the same uniform grid, with
// a tight step tolerance for both.
TEST_F(NonidealScheme_, TinyDependenceReproducesTheIdealSolution) {
    const Species species{.s = 4.4, .D = 6e-7};
    ScanSet set(Times(600, 18), kRpm, 6.0, 7.2, 0.002);
    ScanSet ideal(Times(600, 18), kRpm, 6.0, 7.2, 0.002);
    CLammIdeal lamm;
    PrepareNonideal(lamm, set, species, {});
    lamm.fStepControlSetting = 0.02;
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    ASSERT_EQ(lamm.bNonidealModel, 1);
    CLammIdeal reference;
    NumericalControl control;
    control.autoScheme = false;
    control.autoGrid = false;
    control.steepTest = false;
    lammtest::Prepare(reference, ideal, species, control);
    reference.bMovingRange = 0;
    reference.fStepControlSetting = 0.02;
    ASSERT_EQ(reference.Solve(), kLammSolved);
    ASSERT_EQ(reference.nGrid, lamm.nGrid);
    double worst = 0;
    for (int i = 1; i <= set.nScans; ++i) {
        for (int j = 1; j <= set.nPoints; ++j) {
            worst = std::fmax(worst, std::fabs(set.out[i][j] - ideal.out[i][j]));
        }
    }
    EXPECT_LE(worst, 1e-4);
    RecordProperty("ideal_limit_worst_difference", Figure(worst));
    RecordProperty(
        "steps", std::to_string(lamm.nIterations) + " / " + std::to_string(reference.nIterations));
}

// No flux crosses meniscus or bottom, so the amount stays what was loaded,
// however strongly s and D depend on the concentration, and so does the
// weighted signal of several components. The falling D stays
// positive where the material piles up at the bottom: with kD = -0.1 it turned
// negative there, which no grid solves (only the coarse retry it once got
// smeared the pile enough).
TEST_F(NonidealScheme_, ConservesTheAmount) {
    const Dependence cases[] = {
        {.logKs = -1, .logKd = -1.3f},
        {.logKs = -1, .logKd = -2, .kdPositive = false},
        {.logKs = -1, .logKd = -1.3f, .oneComponent = true},
        {.logKs = -1, .logKd = -1.3f, .threeComponents = true},
    };
    for (const Dependence& dep : cases) {
        ScanSet set(Times(1200, 6), kRpm, 6.0, 7.2, 0.01);
        CLammIdeal lamm;
        NumericalControl control;
        control.showMass = 1;
        control.fixedPoints = 400;
        PrepareNonideal(lamm, set, {.s = 4.4, .D = 6e-7, .c0 = 2}, dep, control);
        ASSERT_EQ(lamm.Solve(), kLammSolved);
        const double loaded = 2 * LoadedSignal(dep) * (7.2 * 7.2 - 6.0 * 6.0) / 2 * kCellFactor;
        EXPECT_NEAR(lamm.fMass / loaded, 1.0, 1e-10)
            << dep.logKd << " " << dep.oneComponent << " " << dep.threeComponents;
    }
}

// A table of one component with weight 1 is the one-species model (the
// clamping of the factors at 0 never acts here).
TEST_F(NonidealScheme_, OneComponentEqualsOneSpecies) {
    ScanSet one(Times(900, 8), kRpm, 6.0, 7.2, 0.005);
    ScanSet table(Times(900, 8), kRpm, 6.0, 7.2, 0.005);
    const Species species{.s = 4.4, .D = 6e-7, .c0 = 1.5};
    NumericalControl control;
    control.fixedPoints = 300;
    CLammIdeal a;
    PrepareNonideal(a, one, species, {.logKs = -1.5f, .logKd = -2}, control);
    CLammIdeal b;
    PrepareNonideal(b, table, species, {.logKs = -1.5f, .logKd = -2, .oneComponent = true},
                    control);
    ASSERT_EQ(a.Solve(), kLammSolved);
    ASSERT_EQ(b.Solve(), kLammSolved);
    EXPECT_EQ(a.nIterations, b.nIterations);
    for (int i = 1; i <= one.nScans; ++i) {
        for (int j = 1; j <= one.nPoints; ++j) {
            ASSERT_EQ(one.out[i][j], table.out[i][j]) << "scan " << i << " point " << j;
        }
    }
}

// A loading with a negative dip: every predicted profile goes below the
// depletion level, so every step halves the tolerance for good; the
// eleventh halving ends the run with a discretization error (and so does the
// retry on the uniform grid).
TEST_F(NonidealScheme_, TheEleventhHalvingIsADiscretizationError) {
    ScanSet set(Times(600, 3), kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    PrepareNonideal(lamm, set, {.s = 4.4, .D = 6e-7}, {});
    float radii[16];
    float conc[16];
    for (int k = 1; k <= 15; ++k) {
        radii[k] = 5.9f + 0.1f * (k - 1);
        conc[k] = radii[k] > 6.35f && radii[k] < 6.85f ? -1.0f : 1.0f;
    }
    ASSERT_TRUE(lamm.SetInitialProfile(15, radii, conc));
    EXPECT_EQ(lamm.Solve(), kLammDiscretizationError);
    EXPECT_DOUBLE_EQ(lamm.fStepControl, lamm.fStepControlSetting / 2048);
    // The retry kept the grid of the first run: its own estimate (about 170
    // points for this slow species) would have been coarser.
    EXPECT_EQ(lamm.nGrid, 1000);
}

// A fast species with strong concentration dependence: 30 S with the D of a
// globular particle (f/f0 1.2), ks 0.1 and kD 0.05, at 50,000 rpm, scans
// every 300 s. On the fixed 1000 points the run fails once the material
// piles up at the bottom; the retry takes a grid fine enough for the sharp
// boundary (never coarser than the first) and solves it. Ahead of the
// boundary the plateau thins by dc/dt = -2 w^2 s0 (1 - ks c) c, so
// c(t) = 1 / (ks + (1/c0 - ks) e^(2 w^2 s0 t)) at 7.05 cm until the boundary
// passes it (after 1800 s); the amount loaded stays in the cell.
TEST_F(NonidealScheme_, AFastSpeciesIsRetriedOnAFinerGridAndSolved) {
    constexpr double s0 = 30;
    constexpr double ks = 0.1;
    const std::vector<double> times = Times(300, 20);
    ScanSet set(times, kRpm, 6.0, 7.2, 0.005);
    CLammIdeal lamm;
    NumericalControl control;
    control.showMass = 1;
    PrepareNonideal(lamm, set, {.s = s0, .D = 2.3e-7},
                    {.logKs = -1, .logKd = static_cast<float>(std::log10(0.05))}, control);
    ASSERT_EQ(lamm.nGridFixed, 1000);
    EXPECT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_GT(lamm.nGrid, 1000) << "solved without a retry";
    EXPECT_LE(lamm.nGrid, lamm.nGridMax);
    RecordProperty("retry_grid", std::to_string(lamm.nGrid));
    const double loaded = (7.2 * 7.2 - 6.0 * 6.0) / 2 * kCellFactor;
    EXPECT_NEAR(lamm.fMass / loaded, 1.0, 1e-8);
    const int plateau = static_cast<int>(std::lround((7.05 - 6.0) / 0.005)) + 1;
    for (int i = 1; i <= set.nScans && times[i - 1] <= 1800; ++i) {
        const double growth = std::exp(2 * lammtest::Omega2S(s0) * times[i - 1]);
        EXPECT_NEAR(set.out[i][plateau], 1 / (ks + (1 - ks) * growth), 1e-4) << "scan " << i;
    }
}

// Without diffusion the model is refused with its message, never solved.
TEST_F(NonidealScheme_, NoDiffusionIsRefused) {
    const double c[] = {0, 1, 0.5};
    const double s[] = {0, 4, 8};
    const double zeroD[] = {0, 6e-7, 0};
    {
        ScanSet set(Times(600, 2), kRpm, 6.0, 7.2, 0.01);
        set.Fill(-1);
        CLammIdeal lamm;
        PrepareNonideal(lamm, set, {.s = 4.4, .D = 0}, {});
        EXPECT_EQ(
            NumericalFailureText([&] { lamm.Solve(); }),
            "the non-ideality parameters cannot be used: change them in the Parameters dialog");
        EXPECT_EQ(set.out[1][1], -1);
    }
    {
        ScanSet set(Times(600, 2), kRpm, 6.0, 7.2, 0.01);
        set.Fill(-1);
        CLammIdeal lamm;
        PrepareNonideal(lamm, set, {.s = 4.4, .D = 6e-7}, {});
        lamm.SetNonidealModel(false, false, true, false, true, 2, c, s, zeroD, nullptr, -2, -2,
                              true, true, 1.0, 4.4, 6e-7, 1);
        EXPECT_EQ(
            NumericalFailureText([&] { lamm.Solve(); }),
            "the non-ideality parameters cannot be used: change them in the Parameters dialog");
        EXPECT_EQ(set.out[1][1], -1);
    }
    {
        // Accepted, but the species set afterwards has no diffusion.
        ScanSet set(Times(600, 2), kRpm, 6.0, 7.2, 0.01);
        set.Fill(-1);
        CLammIdeal lamm;
        PrepareNonideal(lamm, set, {.s = 4.4, .D = 6e-7}, {});
        lamm.SetGeometryAndSpecies(4.4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
        EXPECT_NE(lamm.Solve(), kLammSolved);
        EXPECT_EQ(set.out[1][1], -1);
        EXPECT_TRUE(
            session.shownBox("D = 0 or s = 0 models are not implemented yet for "
                             "concentration dependent sedimentation models"));
    }
}

}  // namespace
