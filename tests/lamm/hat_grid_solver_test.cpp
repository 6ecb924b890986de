// The hat-grid solver of an interacting component: its triple integrals and
// association laws against their defining identities, its step schedule, its
// agreement with the moving-hat solver when nothing associates, and its
// solutions against independent truth: the sedimentation equilibrium of a
// rapid monomer-dimer and monomer-trimer system, and the amount it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "global_solver_fixture.h"
#include "lamm/association_laws.h"
#include "lamm/global_fe_integrals.h"
#include "lamm/hat_grid_solver.h"
#include "lamm/moving_hat_solver.h"
#include "lamm_fixture.h"
#include "state/association_params.h"

namespace {

using gstest::LoadedAmount;
using gstest::Omega2;

// Adjacent hats add up to one at every radius, so summing a triple over its third hat must give
// back the two-hat element. Hats beyond j - 1 and j + 1 do not overlap hat j, so three values of k
// are enough. At i = 1 and i = n the loops also pass indices outside 1..n, which have to
// contribute 0.
TEST(HatGridIntegrals, TriplesSumOverTheThirdHatToTheSectorElements) {
    const int n = 8;
    std::vector<double> x(n + 1);
    for (int i = 1; i <= n; ++i) {
        // The sine term makes the spacing uneven, between about 0.116 and 0.184, so the nodes
        // still increase and a formula that assumes equal elements would fail.
        x[i] = 6.0 + 0.15 * (i - 1) + 0.02 * std::sin(2.0 * i);
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = i - 1; j <= i + 1; ++j) {
            double sed = 0, diff = 0, mass = 0;
            for (int k = j - 1; k <= j + 1; ++k) {
                sed += HatTripleSedR2(x.data(), n, i, j, k);
                diff += HatTripleDiffR(x.data(), n, i, j, k);
                mass += HatTripleMassR(x.data(), n, i, j, k);
            }
            EXPECT_NEAR(mass, HatMassRange(x.data(), n, i, j, n), 1e-12) << i << "," << j;
            EXPECT_NEAR(sed, HatSedElement(x.data(), n, i, j, false), 1e-12) << i << "," << j;
            EXPECT_NEAR(diff, HatStiffElement(x.data(), n, i, j, false), 1e-9) << i << "," << j;
        }
    }
    // Nodes more than one apart share no element; outside the grid is 0.
    EXPECT_EQ(HatTripleSedR2(x.data(), n, 3, 4, 5), 0);
    EXPECT_EQ(HatTripleDiffR(x.data(), n, 0, 1, 1), 0);
    // One element [a, b]: ∫ x phi_L phi_L' phi_L' = (1/h^2) h (3a + b)/12... by hand
    // for the right end hat of [6, 6.3]: ∫ x (x - 6)/h dx / h^2 = (2b + a)/(6h).
    const double y[3] = {0, 6.0, 6.3};
    // With these numbers the expected value is 18.6 / 1.8, about 10.33. Entry 0 of y is a filler
    // because nodes count from 1.
    EXPECT_NEAR(HatTripleDiffR(y, 2, 2, 2, 2), (2 * 6.3 + 6.0) / (6 * 0.3), 1e-12);
    // ∫ x phi_R^3 on [a, a + h] = h (a/4 + h/5).
    EXPECT_NEAR(HatTripleMassR(y, 2, 2, 2, 2), 0.3 * (6.0 / 4 + 0.3 / 5), 1e-12);
    // Hats 2 and 4 each overlap hat 3 but not each other, so the triple vanishes.
    EXPECT_EQ(HatTripleMassR(x.data(), n, 2, 3, 4), 0);
}

class AssociationLaws : public ::testing::Test {};

// The monomer root is checked by putting it back into c1 + K c1^3 = c, over nine decades of K. The
// averages are checked at their two ends, pure monomer and almost pure oligomer.
TEST_F(AssociationLaws, MonomerTrimerRootAndTheLimitsOfTheAverages) {
    AssociationParamsRecord& p = AssocParams;
    p.fSed1 = 2;
    p.fSed2 = 5;
    p.fDiff1 = 6e-7f;
    p.fDiff2 = 4e-7f;
    for (const double K : {1e-6, 0.3, 1.0, 1e3}) {
        p.fAssocK = static_cast<float>(K);
        // The powers are built from the stored single-precision K, not from the loop's double, so
        // all three fields describe the same constant.
        p.dAssocK2 = static_cast<double>(p.fAssocK) * p.fAssocK;
        p.dAssocK3 = p.dAssocK2 * p.fAssocK;
        EXPECT_EQ(SolveMonomerConc(0), 0);
        for (const double c : {1e-4, 0.1, 1.0, 30.0}) {
            const double c1 = SolveMonomerConc(c);
            // The tolerance scales with c because the totals run from 1e-4 to 30. For K = 1000 and
            // c = 30 the root is near 0.31, with nearly all material in the trimer.
            EXPECT_NEAR(c1 + p.fAssocK * c1 * c1 * c1, c, 1e-13 * c) << K << " " << c;
        }
    }
    p.fAssocK = 1;
    const NodeCoefficients none = DimerCoefficients(0);
    EXPECT_DOUBLE_EQ(none.s, 2);
    EXPECT_DOUBLE_EQ(none.D, p.fDiff1);
    // With K = 1, c1 + c1^2 = 1e12 puts c1 near 1e6, a millionth of the total, so s stays about
    // 3e-6 below 5, inside the tolerance.
    const NodeCoefficients most = DimerCoefficients(1e12);
    EXPECT_NEAR(most.s, 5, 1e-5);
    EXPECT_NEAR(most.D, p.fDiff2, 1e-12);
    p.fKs = 0.5f;
    p.fKd = 0.25f;
    const NodeCoefficients nonideal = NonidealCoefficients(2);
    // The leading 2 is fSed1 and the last 2 is the concentration: s halves to 1, while D on the
    // next line grows by a factor of 1.5.
    EXPECT_DOUBLE_EQ(nonideal.s, 2 / (1 + 0.5 * 2));
    EXPECT_DOUBLE_EQ(nonideal.D, p.fDiff1 * (1 + 0.25 * 2));
}

class HatGrid : public gstest::GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        // The record is global and keeps what an earlier test wrote, so each test here starts from
        // default values.
        AssocParams = AssociationParamsRecord{};
    }
    void TearDown() override {
        GlobalSolverTest::TearDown();
        // The model flags are global too; left set, they would carry over into later tests.
        bModelMonomerDimer = bModelMonomerTrimer = 0;
    }
    // The component: monomer s1, D1 and oligomer s2, D2, log10 K.
    static void Component(double s1, double D1, double s2, double D2, double logK) {
        AssociationParamsRecord& p = AssocParams;
        p.fSed1 = static_cast<float>(s1);
        p.fDiff1 = static_cast<float>(D1);
        p.fSed2 = static_cast<float>(s2);
        p.fDiff2 = static_cast<float>(D2);
        p.fLogAssocK = static_cast<float>(logK);
    }
    // Sets exactly one of the two model flags before allocating, so a test can switch between
    // dimer and trimer by calling it again.
    void AllocateFor(bool trimer, int n) {
        bModelMonomerDimer = trimer ? 0 : 1;
        bModelMonomerTrimer = trimer ? 1 : 0;
        Allocate(n, true);
    }
};

TEST_F(HatGrid, TheFirstStepIsOneSecondThenTheStepIsClippedToThePeriodAndTheScans) {
    AllocateFor(false, 100);
    Load(1);
    Component(3, 6e-7, 4.5, 4.5e-7, 0);
    Start(3, 6e-7, {100, 130});
    LammSolverState.dStepTolerance = 0.3;
    RunLammAdaptive();
    const double period = MovingHatState.dHatPeriod;
    // The automatic frame value is the mean of monomer and oligomer, (3 + 4.5) / 2.
    EXPECT_EQ(dSGrid, 3.75);
    // The period is the time the frame needs to move by one grid interval: 100 nodes give 99 equal
    // steps in ln r, and 1e-13 turns Svedberg into seconds.
    EXPECT_NEAR(period, std::log(gstest::kBottom / gstest::kMeniscus) / 99 / (Omega2() * 3.75e-13),
                1e-6 * period);
    ASSERT_EQ(snapshots.size(), 2u);
    ASSERT_GE(steps.size(), 4u);
    EXPECT_DOUBLE_EQ(steps[0].time, 1);
    EXPECT_NEAR(steps[1].time - steps[0].time, 0.3 * period, 1e-9);
    for (std::size_t k = 1; k < steps.size(); ++k) {
        // This is an upper bound, not an equality, since steps are shortened to land on the scans
        // at 100 s and 130 s.
        EXPECT_LE(steps[k].time - steps[k - 1].time, 0.3 * period + 1e-9) << k;
    }
    EXPECT_DOUBLE_EQ(snapshots[0].time, 100);
    EXPECT_DOUBLE_EQ(snapshots[1].time, 130);
    EXPECT_EQ(bFixedTimeStep, 1);
    EXPECT_EQ(LammSolverState.bSolverFailed, 0);
}

TEST_F(HatGrid, WithoutAssociationEachStepIsAGeneralMovingHatStep) {
    const int n = 150;
    // A first scan at 1 s gives the moving hat the hat grid's first step.
    const std::vector<double> times = {1, 300, 900};
    // s and D exact in single precision, as the component holds them.
    const double s = 4.5, D = std::ldexp(1.0, -21);
    AllocateFor(false, n);
    Load(1);
    // K = 1e-30 leaves practically no oligomer, so its s = 8 and D = 4e-7 must not show in the
    // result.
    Component(s, D, 8, 4e-7, -30);
    Start(s, D, times);
    bAutoSGrid = 0;
    dSGrid = 4;
    LammSolverState.dStepTolerance = 0.2;
    RunLammAdaptive();
    // Copied because the second run fills the same snapshots member.
    const std::vector<gstest::Snapshot> adaptive = snapshots;

    // Allocate is called directly from here on, since AllocateFor would switch one of the
    // association models back on.
    bModelMonomerDimer = 0;
    Allocate(n, true);
    Load(1);
    Start(s, D, times);
    bAutoSGrid = 0;
    dSGrid = 4;
    LammSolverState.dStepTolerance = 0.2;
    RunLammMovingHat();
    ASSERT_EQ(adaptive.size(), 3u);
    ASSERT_EQ(snapshots.size(), 3u);
    double worst = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        for (int i = 1; i <= n; ++i) {
            // Concentrations are compared node by node, which means something only if both grids
            // have moved to the same radii.
            EXPECT_DOUBLE_EQ(adaptive[k].r[i], snapshots[k].r[i]) << i;
            worst = std::max(worst, std::fabs(adaptive[k].c[i] - snapshots[k].c[i]));
        }
    }
    EXPECT_LT(worst, 1e-12);
}

TEST_F(HatGrid, AFloatingFrameStandsStillAndSmallGridsAreAnError) {
    AllocateFor(false, 50);
    Load(1);
    Component(3, 6e-7, 4.5, 4.5e-7, 0);
    Start(3, 6e-7, {1.5});
    bAutoSGrid = 0;
    dSGrid = -2;
    LammSolverState.dStepTolerance = 1;
    RunLammAdaptive();
    // A negative frame value is replaced by 0, and the period becomes the large finite 1e10, so it
    // no longer limits the step.
    EXPECT_EQ(dSGrid, 0);
    EXPECT_EQ(MovingHatState.dHatPeriod, 1e10);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_DOUBLE_EQ(steps[0].time, 1);
    // The scan at 1.5 s would still allow a step of 0.5 s, so the 0.1 s seen here comes from
    // another limit.
    EXPECT_NEAR(steps[1].time, 1.1, 1e-12);

    AllocateFor(false, 3);
    Load(1);
    Start(3, 6e-7, {10});
    RunLammAdaptive();
    EXPECT_EQ(LammSolverState.bDiscretizationError, 1);
    // The run above left at least two steps, so an empty list shows both that the old ones were
    // cleared and that three nodes stop the run before its first step.
    EXPECT_TRUE(steps.empty());
}

// The loading-conserving equilibrium of c = c1 + K c1^n, c1 = A exp(x (r^2 -
// m^2)), in a short column at low speed: A from the amount by Newton.
double EquilibriumAmplitude(int n, double K, double x, double m, double b, double c0) {
    const double span = b * b - m * m;
    // Integral of exp(j x (r^2 - m^2)) over r^2 from meniscus to bottom. The factor 1/2 of r dr is
    // dropped here and in target alike; x must not be 0.
    const auto moment = [&](int j) { return (std::exp(j * x * span) - 1) / (j * x); };
    const double target = c0 * span;
    // For x > 0 and K >= 0 the moments are at least span, so c0 lies at or above the root and
    // Newton descends on a rising, convex function without overshooting.
    double A = c0;
    for (int it = 0; it < 60; ++it) {
        const double f = A * moment(1) + K * std::pow(A, n) * moment(n) - target;
        const double df = moment(1) + n * K * std::pow(A, n - 1) * moment(n);
        A -= f / df;
    }
    return A;
}

TEST_F(HatGrid, RapidSelfAssociationReachesItsSedimentationEquilibrium) {
    const double rpm = 10000, s1 = 3, D1 = 6e-7, D2 = 4.5e-7;
    const int n = 120;
    // Rounded to single precision first, so the reference uses the same meniscus as the value
    // stored in Meniscus.fValue.
    const double m = 6.9f, b = 7.2f;
    for (const int order : {2, 3}) {
        AllocateFor(order == 3, n);
        Meniscus.fValue = static_cast<float>(m);
        // The meniscus changes after allocation, so the radii are rebuilt before the loading is
        // put on them.
        MakeLammRadialGrid();
        Load(1);
        // s2/D2 = order s1/D1 makes the oligomer the monomer's power at equilibrium.
        Component(s1, D1, order * s1 * D2 / D1, D2, 0);
        bTrackTotalAmount = 1;
        // The slowest diffusion time of the 0.3 cm column, L^2 / (pi^2 D), is about 2e4 s for the
        // oligomer, so one scan at 4e5 s sees a settled profile.
        Start(s1, D1, {4e5}, 0.3, rpm);
        RunLammAdaptive();
        ASSERT_EQ(snapshots.size(), 1u) << order;
        // x is about 0.274 per cm^2, so the monomer rises about 3.2-fold from meniscus to bottom.
        const double x = s1 * 1e-13 * Omega2(rpm) / (2 * D1);
        const double A = EquilibriumAmplitude(order, 1, x, m, b, 1);
        double worst = 0;
        const gstest::Snapshot& snap = snapshots[0];
        for (int i = 1; i <= n; ++i) {
            const double c1 = A * std::exp(x * (snap.r[i] * snap.r[i] - m * m));
            const double c = c1 + std::pow(c1, order);
            worst = std::max(worst, std::fabs(snap.c[i] / c - 1));
        }
        EXPECT_LT(worst, 1e-3) << order;
        const double loaded = (b * b - m * m) / 2 * gstest::kCellFactor;
        EXPECT_NEAR(LammSolverState.dTotalAmount / loaded, 1, 1e-3) << order;
        RecordProperty("hat_grid_equilibrium_amount_error_order" + std::to_string(order),
                       lammtest::Figure(LammSolverState.dTotalAmount / loaded - 1));
        RecordProperty("hat_grid_equilibrium_error_order" + std::to_string(order),
                       lammtest::Figure(worst));
    }
}

// Halving the step should cut a second-order drift to a quarter; requiring a ratio above 3 leaves
// room for higher-order terms. Each call allocates and loads again, so the two runs share no
// solution.
TEST_F(HatGrid, TheAmountDriftsAtSecondOrderInTheStep) {
    const auto drift = [this](int perPeriod) {
        AllocateFor(false, 400);
        Load(1);
        Component(3, 6e-7, 4.5, 4.5e-7, 0);
        bTrackTotalAmount = 1;
        Start(3, 6e-7, {3600}, 1.0 / perPeriod);
        RunLammAdaptive();
        return std::fabs(LammSolverState.dTotalAmount / LoadedAmount(1) - 1);
    };
    const double coarse = drift(10);
    const double fine = drift(20);
    EXPECT_LT(coarse, 2e-5);
    EXPECT_GT(coarse / fine, 3.0);
    RecordProperty("hat_grid_amount_drift_10_per_period", lammtest::Figure(coarse));
    RecordProperty("hat_grid_amount_drift_20_per_period", lammtest::Figure(fine));
}

}  // namespace
