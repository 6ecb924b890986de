// The fixed-grid solver of an interacting component against independent
// truth: the sedimentation equilibrium of every association law and of the
// nonideal component in closed form, on a uniform and on a non-uniform grid;
// the amount it keeps; its step control at its edges; and the laws at
// negative concentrations and in the oligomer table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "global_solver_fixture.h"
#include "lamm/association_laws.h"
#include "lamm/association_solver.h"
#include "lamm_fixture.h"
#include "state/association_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/sector_reference.h"

namespace {

using gstest::Omega2;

constexpr double kAssociationRpm = 12000;
// The column ends as the model holds them (single precision).
constexpr double kTop = static_cast<double>(6.9f);
constexpr double kEnd = static_cast<double>(7.2f);

// One term K c1^m of a closed-form equilibrium whose monomer follows
// c1 = A exp(x (r^2 - top^2)).
struct Term {
    double K;
    int m;
};

// The amplitude A whose equilibrium holds the loading c0, by Newton.
double Amplitude(const std::vector<Term>& terms, double x, double top, double end, double c0) {
    const double span = end * end - top * top;
    const auto moment = [&](int j) { return (std::exp(j * x * span) - 1) / (j * x); };
    double A = c0 / 2;
    for (int it = 0; it < 200; ++it) {
        double f = -c0 * span, df = 0;
        for (const Term& t : terms) {
            f += t.K * std::pow(A, t.m) * moment(t.m);
            df += t.m * t.K * std::pow(A, t.m - 1) * moment(t.m);
        }
        A = std::max(A - f / df, A / 10);
    }
    return A;
}

// The nonideal equilibrium ln c + a c + b c^2/2 = sigma r^2/2 + C, C chosen
// so that the column holds the loading c0 (Simpson's rule in r, bisection).
std::function<double(double)> NonidealEquilibrium(double a, double b, double sigma, double top,
                                                  double end, double c0) {
    const auto at = [a, b, sigma](double C, double r) {
        const double g = sigma * r * r / 2 + C;
        // Newton's iteration to the last digits.
        double c = std::exp(g);
        for (int it = 0; it < 100; ++it) {
            const double f = std::log(c) + a * c + b * c * c / 2 - g;
            const double next = std::max(c - f / (1 / c + a + b * c), c / 10);
            const bool converged = std::fabs(next - c) <= 1e-15 * c;
            c = next;
            if (converged) {
                break;
            }
        }
        return c;
    };
    const auto amount = [&](double C) {
        const int n = 4000;
        const double h = (end - top) / n;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            const double r = top + i * h;
            const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
            sum += w * r * at(C, r);
        }
        return sum * h / 3;
    };
    const double target = c0 * (end * end - top * top) / 2;
    // Bisection until the interval cannot be halved any more.
    double lo = -60, hi = 10;
    for (int it = 0; it < 200; ++it) {
        const double mid = (lo + hi) / 2;
        if (mid <= lo || mid >= hi) {
            break;
        }
        (amount(mid) < target ? lo : hi) = mid;
    }
    const double C = (lo + hi) / 2;
    return [at, C](double r) { return at(C, r); };
}

class AssociationSolver : public gstest::GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        AssocParams = AssociationParamsRecord{};
        dSignalPerConc = 1.0;
    }
    void TearDown() override {
        GlobalSolverTest::TearDown();
        bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = bModelSelfAssoc148 = 0;
        bModelNonidealSingle = 0;
    }
    // The work arrays for the model's flags on n points between kTop and
    // kEnd; with `graded` the spacing grows toward the bottom in a geometric
    // ratio of 1.005 per element.
    void Column(int n, bool graded) {
        Meniscus.fValue = static_cast<float>(kTop);
        Bottom.fValue = static_cast<float>(kEnd);
        Allocate(n, false);
        if (graded) {
            double* r = LammSolverArrays.pRadius;
            const double q = 1.005;
            const double first = (kEnd - kTop) * (q - 1) / (std::pow(q, n - 1) - 1);
            r[1] = kTop;
            for (int i = 2; i <= n; ++i) {
                r[i] = r[i - 1] + first * std::pow(q, i - 2);
            }
            r[n] = kEnd;
        }
    }
    // The amount in the sector, from the closed form or the loading.
    static double LoadedAmount(double c0) {
        return c0 * (kEnd * kEnd - kTop * kTop) / 2 * gstest::kCellFactor;
    }
};

// An equilibrium case: the model's flags and parameters, and its profile.
struct EquilibriumCase {
    const char* name;
    std::function<void()> select;
    std::function<std::function<double(double)>()> truth;
};

// s2/D2 = m s1/D1 makes the m-mer the monomer's m-th power at equilibrium.
constexpr double kS1 = 2.0;
constexpr double kD1 = 6e-7;

double HalfSigma1() {
    return kS1 * 1e-13 * Omega2(kAssociationRpm) / (2 * kD1);
}

std::function<double(double)> PowerSeries(const std::vector<Term>& terms) {
    const double x = HalfSigma1();
    const double A = Amplitude(terms, x, kTop, kEnd, 1.0);
    return [terms, A, x](double r) {
        const double c1 = A * std::exp(x * (r * r - kTop * kTop));
        double c = 0;
        for (const Term& t : terms) {
            c += t.K * std::pow(c1, t.m);
        }
        return c;
    };
}

void SelfAssociation(std::uint8_t& flag, int m, double logK) {
    flag = 1;
    AssociationParamsRecord& p = AssocParams;
    p.fSed1 = static_cast<float>(kS1);
    p.fDiff1 = static_cast<float>(kD1);
    p.fDiff2 = static_cast<float>(kD1 * 0.7);
    p.fSed2 = static_cast<float>(m * kS1 * 0.7);
    p.fLogAssocK = static_cast<float>(logK);
}

void Series(std::uint8_t& flag, int m2, int m3, double logK2, double logK3) {
    flag = 1;
    AssociationParamsRecord& p = AssocParams;
    const double d[3] = {kD1, 0.6 * kD1, 0.45 * kD1};
    const int m[3] = {1, m2, m3};
    for (int j = 0; j < 3; ++j) {
        p.fOligoMassOrDiff[j] = static_cast<float>(d[j]);
        p.fOligoSed[j] = static_cast<float>(m[j] * kS1 * d[j] / kD1);
    }
    p.fSed1 = p.fOligoSed[0];
    p.fSed2 = p.fOligoSed[1];
    p.fOligoLogK[0] = static_cast<float>(logK2);
    p.fOligoLogK[1] = static_cast<float>(logK3);
}

// The constants as the run holds them (single precision).
double K(double logK) {
    return std::pow(10.0f, static_cast<float>(logK));
}

constexpr double kKs = 0.3, kKd = 0.1, kS0 = 4, kD0 = 6e-7;

const std::vector<EquilibriumCase>& Cases() {
    static const std::vector<EquilibriumCase> cases = {
        {"monomer-dimer", [] { SelfAssociation(bModelMonomerDimer, 2, 0.3); },
         [] {
             return PowerSeries({{1, 1}, {K(0.3), 2}});
         }},
        {"monomer-trimer", [] { SelfAssociation(bModelMonomerTrimer, 3, 0.2); },
         [] {
             return PowerSeries({{1, 1}, {K(0.2), 3}});
         }},
        {"1-2-4", [] { Series(bModelSelfAssoc124, 2, 4, 0.3, 0.5); },
         [] {
             return PowerSeries({{1, 1}, {K(0.3), 2}, {K(0.5), 4}});
         }},
        {"1-4-8", [] { Series(bModelSelfAssoc148, 4, 8, -0.5, -1.0); },
         [] {
             return PowerSeries({{1, 1}, {K(-0.5), 4}, {K(-1.0), 8}});
         }},
        {"nonideal",
         [] {
             bModelNonidealSingle = 1;
             AssociationParamsRecord& p = AssocParams;
             p.fSed1 = static_cast<float>(kS0);
             p.fDiff1 = static_cast<float>(kD0);
             p.fLogKs = static_cast<float>(std::log10(kKs));
             p.fLogKd = static_cast<float>(std::log10(kKd));
             p.bRepulsive = 1;
         },
         [] {
             const double ks = K(std::log10(kKs)), kd = K(std::log10(kKd));
             const double sigma = kS0 * 1e-13 * Omega2(kAssociationRpm) / kD0;
             return NonidealEquilibrium(ks + kd, ks * kd, sigma, kTop, kEnd, 1.0);
         }},
    };
    return cases;
}

TEST_F(AssociationSolver, EveryLawReachesItsClosedFormEquilibriumAndKeepsTheAmount) {
    const int n = 300;
    for (const bool graded : {false, true}) {
        for (const EquilibriumCase& row : Cases()) {
            const std::string label = std::string(row.name) + (graded ? " graded" : " uniform");
            bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = 0;
            bModelSelfAssoc148 = bModelNonidealSingle = 0;
            AssocParams = AssociationParamsRecord{};
            row.select();
            Column(n, graded);
            Load(1);
            bTrackTotalAmount = 1;
            Start(kS1, kD1, {2e6}, 0.05, kAssociationRpm);
            // The run goes on to the scan: the default stationarity end
            // (changes below 1e-6 per second) leaves the profile about 1 %
            // short of its equilibrium in this column.
            LammSolverState.dStationaryChange = 0;
            RunLammAssoc();
            ASSERT_EQ(LammSolverState.bSolverFailed, 0) << label;
            ASSERT_EQ(LammSolverState.bDiscretizationError, 0) << label;
            ASSERT_EQ(snapshots.size(), 1u) << label;
            const std::function<double(double)> truth = row.truth();
            double worst = 0;
            const gstest::Snapshot& snap = snapshots[0];
            for (int i = 1; i <= n; ++i) {
                worst = std::max(worst, std::fabs(snap.c[i] / truth(snap.r[i]) - 1));
            }
            EXPECT_LT(worst, 1e-3)
                << label << " steps " << steps.size() << " last t " << steps.back().time << " e "
                << steps.back().ri << " c1 " << snap.c[1] / truth(snap.r[1]) - 1 << " cN "
                << snap.c[n] / truth(snap.r[n]) - 1 << " mid "
                << snap.c[n / 2] / truth(snap.r[n / 2]) - 1;
            const double amountError = LammSolverState.dTotalAmount / LoadedAmount(1) - 1;
            EXPECT_LT(std::fabs(amountError), 1e-9) << label;
            RecordProperty("assoc_equilibrium_error_" + label, lammtest::Figure(worst));
            RecordProperty("assoc_amount_error_" + label, lammtest::Figure(amountError));
        }
    }
}

TEST_F(AssociationSolver, MidRunProfilesFollowTheMethodOfLinesReference) {
    // A rapid monomer-dimer and a nonideal component at 50000 rpm in a
    // 6.0-7.2 cm column, 1200 s into the run: the boundary in mid-cell.
    const double rpm = 50000, t = 1200;
    const double top = static_cast<double>(6.0f), end = static_cast<double>(7.2f);
    struct Row {
        const char* name;
        std::function<void()> select;
    };
    const Row rows[] = {
        {"monomer-dimer",
         [] {
             bModelMonomerDimer = 1;
             AssociationParamsRecord& p = AssocParams;
             p.fSed1 = 4;
             p.fDiff1 = 6e-7f;
             p.fSed2 = 6;
             p.fDiff2 = 4.5e-7f;
             p.fLogAssocK = 0.5f;
         }},
        {"nonideal",
         [] {
             bModelNonidealSingle = 1;
             AssociationParamsRecord& p = AssocParams;
             p.fSed1 = 4;
             p.fDiff1 = 6e-7f;
             p.fLogKs = std::log10(0.3f);
             p.fLogKd = std::log10(0.1f);
         }},
    };
    for (const Row& row : rows) {
        bModelMonomerDimer = bModelNonidealSingle = 0;
        AssocParams = AssociationParamsRecord{};
        row.select();
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        Allocate(500, false);
        Load(1);
        Start(4, 6e-7, {t}, 0.01, rpm);
        RunLammAssoc();
        ASSERT_EQ(snapshots.size(), 1u) << row.name;
        // The reference: the method of lines on 1000 finite volumes in
        // Crank-Nicolson steps of 2 s, with the laws as the run set them up;
        // at these nodes within 1.6e-4 of the same on 4000 volumes in steps
        // of 0.5 s, a twelfth of the tolerance. The solver on 500 points lies
        // within 1e-4 of the finer one.
        sectorref::Transport law;
        law.law = bModelMonomerDimer ? DimerCoefficients : NonidealCoefficients;
        const sectorref::Profile ref = sectorref::CrankNicolsonProfile(
            {top, end, 1000, Omega2(rpm)}, law, 1.0, t, static_cast<int>(std::lround(t / 2)));
        // At the solver's nodes from the first cell centre to 7.1 cm, the
        // fitting window (the pile-up at the bottom, a few nodes thick at
        // this grid, is left out), with the fine reference interpolated.
        gstest::Snapshot fine;
        fine.r = ref.r;
        fine.c = ref.c;
        fine.r.insert(fine.r.begin(), 0.0);
        fine.c.insert(fine.c.begin(), 0.0);
        const gstest::Snapshot& snap = snapshots[0];
        double worst = 0;
        for (std::size_t i = 1; i < snap.r.size(); ++i) {
            if (snap.r[i] >= ref.r.front() && snap.r[i] <= 7.1) {
                worst = std::max(worst, std::fabs(snap.c[i] - gstest::ValueAt(fine, snap.r[i])));
            }
        }
        EXPECT_LT(worst, 2e-3) << row.name;
        RecordProperty(std::string("assoc_mid_run_vs_reference_") + row.name,
                       lammtest::Figure(worst));
    }
}

TEST_F(AssociationSolver, AStationaryProfileIsHandedToTheScansAheadAndAZeroProfileStaysZero) {
    SelfAssociation(bModelMonomerDimer, 2, 0.3);
    Column(100, false);
    Load(1);
    Start(kS1, kD1, {1e6, 2e6, 3e6}, 0.05, kAssociationRpm);
    RunLammAssoc();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_DOUBLE_EQ(snapshots[2].time, 3e6);
    // The scans after the end of the changes see the same profile.
    for (int i = 1; i <= 100; ++i) {
        EXPECT_NEAR(snapshots[2].c[i], snapshots[1].c[i], 1e-6 * snapshots[1].c[i]) << i;
    }

    Column(100, false);
    Load(0);
    Start(kS1, kD1, {500}, 0.05, kAssociationRpm);
    RunLammAssoc();
    ASSERT_EQ(snapshots.size(), 1u);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(snapshots[0].c[i], 0) << i;
    }
}

TEST_F(AssociationSolver, TheFirstStepAndTheStepOntoAScanReportTheirFixedFigures) {
    SelfAssociation(bModelMonomerDimer, 2, 0.3);
    Column(100, false);
    Load(1);
    Start(kS1, kD1, {40}, 0.05, kAssociationRpm);
    RunLammAssoc();
    ASSERT_GE(steps.size(), 2u);
    // The first step has the initial length, and returns it.
    EXPECT_DOUBLE_EQ(steps[0].time, 1);
    EXPECT_DOUBLE_EQ(steps[0].ri, 1);
    // The step that lands on the scan time returns 1.
    EXPECT_DOUBLE_EQ(steps.back().time, 40);
    EXPECT_DOUBLE_EQ(steps.back().ri, 1);
    ASSERT_EQ(snapshots.size(), 1u);
}

TEST_F(AssociationSolver, TooManyHalvingsOfTheToleranceAreADiscretizationError) {
    // A tall step in a steep dimer boundary at high speed on a coarse grid:
    // every predicted profile rings below zero, whatever the step.
    SelfAssociation(bModelMonomerDimer, 2, 0.3);
    AssocParams.fSed1 = 400;
    AssocParams.fSed2 = 600;
    AssocParams.fDiff1 = 1e-9f;
    AssocParams.fDiff2 = 1e-9f;
    Column(8, false);
    Load(1);
    Start(400, 1e-9, {5000}, 0.5, 60000);
    RunLammAssoc();
    EXPECT_EQ(LammSolverState.bDiscretizationError, 1);
    EXPECT_GT(AssocParams.nToleranceHalvings, 10);
}

TEST_F(AssociationSolver, NothingWithoutTheAssociationBlock) {
    Column(50, false);  // no model flag: no association block
    Load(1);
    Start(kS1, kD1, {100}, 0.05, kAssociationRpm);
    RunLammAssoc();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(LammSolverState.bDiscretizationError, 0);
}

class AssociationLawEdges : public ::testing::Test {
  protected:
    void SetUp() override {
        AssocParams = AssociationParamsRecord{};
        SolventGradientParams = SolventGradientParamsRecord{};
        bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = bModelSelfAssoc148 = 0;
        bModelNonidealSingle = 0;
    }
};

TEST_F(AssociationLawEdges, NegativeConcentrationsReadAsZero) {
    AssociationParamsRecord& p = AssocParams;
    p.fSed1 = 3;
    p.fSed2 = 5;
    p.fDiff1 = 6e-7f;
    p.fDiff2 = 4e-7f;
    p.fLogAssocK = 10;
    bModelMonomerDimer = 1;
    PrepareAssociationRun();
    // At log K 10 the square root of 1 + 4Kc has no real value below
    // c = -2.5e-11; the law reads the ripple as no oligomer.
    const NodeCoefficients dimer = DimerCoefficients(-1e-9);
    EXPECT_DOUBLE_EQ(dimer.s, 3);
    EXPECT_DOUBLE_EQ(dimer.D, p.fDiff1);
    EXPECT_EQ(SolveMonomerConc(-1e-6), 0);
    const NodeCoefficients trimer = TrimerCoefficients(-1e-6);
    EXPECT_DOUBLE_EQ(trimer.s, 3);
    p.fKs = 2;
    p.fKd = -2;
    const NodeCoefficients nonideal = NonidealCoefficients(-0.6);
    EXPECT_DOUBLE_EQ(nonideal.s, 3);
    EXPECT_DOUBLE_EQ(nonideal.D, p.fDiff1);
    // The nodes of a profile with a negative ripple, predictor and corrector.
    const double c[4] = {0, -1e-9, 0.5, -3e-9};
    double s[4] = {}, D[4] = {};
    SetNodeCoefficients(c, s, D, 3);
    AverageNodeCoefficients(c, c, s, D, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(std::isfinite(s[i]) && std::isfinite(D[i])) << i;
    }
    EXPECT_DOUBLE_EQ(s[1], 3);
    EXPECT_DOUBLE_EQ(s[3], 3);
}

TEST_F(AssociationLawEdges, TheNonidealConstantsFollowTheSignAndTheSignalUnit) {
    AssociationParamsRecord& p = AssocParams;
    bModelNonidealSingle = 1;
    p.fLogKs = std::log10(0.2f);
    p.fLogKd = std::log10(0.05f);
    struct Row {
        std::uint8_t repulsive;
        double signalPerConc, ks, kd;
    };
    const Row rows[] = {
        {1, 1.0, 0.2, 0.05},
        {0, 1.0, -0.2, -0.05},
        {1, 3.3, 0.2 / 3.3, 0.05 / 3.3},
    };
    for (const Row& row : rows) {
        p.bRepulsive = row.repulsive;
        dSignalPerConc = row.signalPerConc;
        PrepareAssociationRun();
        EXPECT_NEAR(p.fKs, row.ks, 1e-6) << row.signalPerConc;
        EXPECT_NEAR(p.fKd, row.kd, 1e-6) << row.signalPerConc;
    }
    // Attractive: s grows and D falls with the concentration.
    p.bRepulsive = 0;
    PrepareAssociationRun();
    p.fSed1 = 4;
    p.fDiff1 = 6e-7f;
    EXPECT_GT(NonidealCoefficients(1).s, 4);
    EXPECT_LT(NonidealCoefficients(1).D, 6e-7);
}

TEST_F(AssociationLawEdges, TheTabulatedLawsAreTheCsClOrThePolynomialOnes) {
    AssociationParamsRecord& p = AssocParams;
    bModelNonidealSingle = 1;
    p.bPolynomialLaws = 1;
    p.bCsClLaws = 1;
    EXPECT_NEAR(NonidealCoefficients(0).s, 0.5327, 5e-5);
    EXPECT_NEAR(NonidealCoefficients(0).D, 2.03e-5, 1e-9);
    p.bCsClLaws = 0;
    // Without coefficients the laws give 0; with them the polynomials.
    EXPECT_EQ(NonidealCoefficients(1).s, 0);
    SolventGradientParams.pSedCoefficients = {0, 2.0, -0.5};          // 2 - 0.5 c
    SolventGradientParams.pDiffCoefficients = {0, 5e-7, 1e-7, 2e-8};  // 5e-7 + 1e-7 c + 2e-8 c^2
    EXPECT_DOUBLE_EQ(NonidealCoefficients(2).s, 1.0);
    EXPECT_DOUBLE_EQ(NonidealCoefficients(2).D, 5e-7 + 2e-7 + 8e-8);
    // The ks/kd law with the polynomial option off.
    p.bPolynomialLaws = 0;
    p.fSed1 = 4;
    p.fKs = 0.5f;
    EXPECT_DOUBLE_EQ(NonidealCoefficients(2).s, 2);
}

TEST_F(AssociationLawEdges, TheSeriesTableInterpolatesAndClampsAtItsEnds) {
    AssociationParamsRecord& p = AssocParams;
    bModelSelfAssoc124 = 1;
    p.fOligoSed[0] = 2;
    p.fOligoSed[1] = 3;
    p.fOligoSed[2] = 5;
    p.fOligoMassOrDiff[0] = 6e-7f;
    p.fOligoMassOrDiff[1] = 4e-7f;
    p.fOligoMassOrDiff[2] = 3e-7f;
    p.fOligoLogK[0] = 0;
    p.fOligoLogK[1] = 0;
    PrepareAssociationRun();
    ASSERT_TRUE(SDTableBuilt());
    // By hand at c1 = 1, K2 = K3 = 1: total 3, s = (2 + 3 + 5)/3, D = (6 + 8 + 12)/7 e-7.
    EXPECT_DOUBLE_EQ(OligomerTotalConc(1), 3);
    EXPECT_DOUBLE_EQ(OligomerSed(1), 10.0 / 3);
    // (The D are held in single precision.)
    EXPECT_NEAR(OligomerDiff(1), 26e-7 / 7, 1e-13);
    // Between the rows, within the table's interpolation error (1e-4).
    const NodeCoefficients mid = LookupSDTable(3);
    EXPECT_NEAR(mid.s, 10.0 / 3, 1e-4 * 10 / 3);
    EXPECT_NEAR(mid.D, 26e-7 / 7, 1e-4 * 26e-7 / 7);
    const NodeCoefficients low = LookupSDTable(-1);
    EXPECT_NEAR(low.s, OligomerSed(1e-5), 1e-12);
    const NodeCoefficients high = LookupSDTable(1e12);
    EXPECT_NEAR(high.s, OligomerSed(100), 1e-9);
    EXPECT_NEAR(high.D, OligomerDiff(100), 1e-15);
    FreeSDTable();
    EXPECT_FALSE(SDTableBuilt());
    bModelSelfAssoc124 = 0;
    EXPECT_EQ(OligomerTotalConc(1), 0);
}

}  // namespace
