// The reacting system A + B = AB against independent truth: the loading
// equilibrium by hand, the signal of the loading mixture, each free
// component as a species of its own when nothing binds, one species when all
// three move alike, the amount of each constituent, and the sedimentation
// equilibrium in closed form; then the run's step at a scan time, its
// failures, the options it gives back and the developer monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "global_solver_fixture.h"
#include "lamm/reacting_block.h"
#include "lamm/reacting_solver.h"
#include "lamm/reacting_step.h"
#include "lamm_fixture.h"
#include "platform/headless/headless_window.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"

namespace {

using gstest::Omega2;

// Free A and free B recorded at a scan time.
struct FreeSnapshot {
    double time = 0;
    std::vector<double> r, a, b;
};

// The amount of a constituent in the sector: ∫ r (cA + K cA cB) dr of the
// linear interpolants, by Simpson's rule on every element (exact for the
// cubic integrand).
double ConstituentAmount(const FreeSnapshot& s, const std::vector<double>& own, double K) {
    double sum = 0;
    for (std::size_t i = 1; i + 1 < s.r.size(); ++i) {
        const double x0 = s.r[i], x1 = s.r[i + 1], h = x1 - x0;
        const auto f = [&](double w) {
            const double r = x0 + w * h;
            const double a = s.a[i] + w * (s.a[i + 1] - s.a[i]);
            const double b = s.b[i] + w * (s.b[i + 1] - s.b[i]);
            const double o = own[i] + w * (own[i + 1] - own[i]);
            return r * (o + K * a * b);
        };
        sum += h / 6 * (f(0) + 4 * f(0.5) + f(1));
    }
    return sum;
}

// The profile of one species, solved by the per-species solver, at the
// scan times, sampled every 0.01 cm from the meniscus.
struct IdealReference {
    IdealReference(double s, double D, double c0, std::vector<double> times, double rpm)
        : set(std::move(times), rpm, gstest::kMeniscus, gstest::kBottom, 0.01) {
        CLammIdeal lamm;
        lammtest::Prepare(lamm, set, {.s = s, .D = D, .c0 = c0});
        solved = lamm.Solve() == kLammSolved;
    }
    lammtest::ScanSet set;
    bool solved = false;
};

class ReactingSolver : public gstest::GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        ReactingSystemParams = ReactingSystemParamsRecord{};
        bDiagnosticsOutput = 0;
        LammSolverState.pProgressWindow = nullptr;
        GlobalSolverHooks.showProgress = [this](double ri) {
            const LammSolverStateRecord& st = LammSolverState;
            if (st.dTime >= st.dNextScanTime && st.iNextScan <= int(scanTimes.size())) {
                const int n = st.nAllocatedPoints;
                FreeSnapshot f;
                f.time = st.dTime;
                f.r.assign(LammSolverArrays.pRadius, LammSolverArrays.pRadius + n + 1);
                f.a.assign(reacting_block::FreeA(), reacting_block::FreeA() + n + 1);
                f.b.assign(reacting_block::FreeB(), reacting_block::FreeB() + n + 1);
                free.push_back(std::move(f));
            }
            Record(ri);
        };
    }
    void TearDown() override {
        GlobalSolverTest::TearDown();
        bModelHeteroAB = 0;
        FreeLammArrays();
    }
    // The reacting block on n points from `top` to `end`.
    void Column(int n, double top = gstest::kMeniscus, double end = gstest::kBottom) {
        Meniscus.fValue = static_cast<float>(top);
        Bottom.fValue = static_cast<float>(end);
        bModelHeteroAB = 1;
        Allocate(n, false);
    }
    // The species: s (S) and D (cm^2/s) of A, B and AB, log10 K, the loading
    // signals and the extinction coefficients.
    static void System(double sA, double DA, double sB, double DB, double sAB, double DAB,
                       double logK, double loadA = 0.5, double loadB = 0.5, double eA = 1,
                       double eB = 1) {
        ReactingSystemParamsRecord& p = ReactingSystemParams;
        p.fSedA = float(sA);
        p.fMassOrDiffA = float(DA);
        p.fSedB = float(sB);
        p.fMassOrDiffB = float(DB);
        p.fSedAB = float(sAB);
        p.fMassOrDiffAB = float(DAB);
        p.fLogEqConstant = float(logK);
        p.fLoadSignalA = float(loadA);
        p.fLoadSignalB = float(loadB);
        p.fExtinctionA = float(eA);
        p.fExtinctionB = float(eB);
    }
    // The sector area of the column: the amount of a unit loading over r dr.
    static double ColumnMoment() {
        const double m = Meniscus.fValue, b = Bottom.fValue;
        return (b * b - m * m) / 2;
    }

    std::vector<FreeSnapshot> free;
};

// The largest difference, over the fitting range, of a recorded profile from
// the reference's scan k.
double WorstDifference(const FreeSnapshot& f, const std::vector<double>& own,
                       const lammtest::ScanSet& set, int k) {
    gstest::Snapshot s{f.time, f.r, own};
    double worst = 0;
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        if (r < 6.05 || r > 7.1) {
            continue;
        }
        worst = std::max(worst, std::fabs(gstest::ValueAt(s, r) - set.out[k][j]));
    }
    return worst;
}

struct ComplexCase {
    double a, b, K;
    double complex;  // by hand, or -1: the root checked against the mass action
};

TEST(ReactingLoading, ComplexOfTheLoadingMixture) {
    const ComplexCase cases[] = {
        // (S - sqrt(S^2 - 4ab))/2 with S = 1.1: (1.1 - sqrt(0.21))/2.
        {0.5, 0.5, 10, (1.1 - std::sqrt(0.21)) / 2},
        // K -> 0: the complex is K a b to first order.
        {0.5, 0.3, 1e-10, 0.5 * 0.3 * 1e-10},
        {2.0, 0.7, 1e-30, 2.0 * 0.7 * 1e-30},
        // Nothing of a component, or a negative total: no complex.
        {0.0, 0.5, 1e6, 0},
        {-0.2, 0.5, 10, 0},
        {0.5, 0.5, 0, 0},
        // Equal totals, strong binding: just below the total.
        {0.5, 0.5, 1e10, -1},
        {1e-3, 0.9, 1e8, -1},
    };
    for (const ComplexCase& c : cases) {
        const double x = LoadingComplex(c.a, c.b, c.K);
        if (c.complex >= 0) {
            EXPECT_NEAR(x, c.complex, 1e-14 * std::max(1.0, c.complex) + 1e-6 * c.complex)
                << c.a << " " << c.b << " " << c.K;
            continue;
        }
        const double fa = c.a - x, fb = c.b - x;
        EXPECT_GT(fa, 0) << c.K;
        EXPECT_GT(fb, 0) << c.K;
        EXPECT_NEAR(c.K * fa * fb / x, 1, 1e-6) << c.a << " " << c.b << " " << c.K;
    }
}

TEST_F(ReactingSolver, LoadingMixtureIsUniformWithTheLoadingSignals) {
    Column(50);
    struct Case {
        double loadA, loadB, eA, eB, logK, signal;
    };
    const Case cases[] = {
        {0.5, 0.5, 1, 1, 0, 1.0},
        {0.4, 0.9, 0.5, 3, 2, 1.3},
        {0.4, 0.9, 2, 0.2, -10, 1.3},
        // A component without a positive extinction coefficient has no loading.
        {0.4, 0.9, 0, 1, 1, 0.9},
        {0.4, 0.9, 1, -2, 1, 0.4},
    };
    for (const Case& c : cases) {
        System(3, 6e-7, 5, 4e-7, 7, 3e-7, c.logK, c.loadA, c.loadB, c.eA, c.eB);
        InitReactingSystem();
        const ReactingSystemParamsRecord& p = ReactingSystemParams;
        EXPECT_FLOAT_EQ(p.fEqConstant, float(std::pow(10.0, c.logK)));
        EXPECT_DOUBLE_EQ(p.dExtinctionAB, double(float(c.eA)) + float(c.eB));
        for (int i = 1; i <= 50; ++i) {
            ASSERT_NEAR(LammSolverArrays.pConc[i], c.signal, 1e-6) << c.logK << " " << i;
            ASSERT_NEAR(reacting_block::Complex()[i], p.fLoadComplex, 1e-7);
        }
    }
}

TEST_F(ReactingSolver, WithoutBindingEachComponentIsASpeciesOfItsOwn) {
    const std::vector<double> times = lammtest::Times(900, 4);
    const double rpm = 50000;
    IdealReference refA(3, 6e-7, 0.5, times, rpm);
    IdealReference refB(5, 4e-7, 0.5, times, rpm);
    ASSERT_TRUE(refA.solved && refB.solved);
    // The difference is the reference's own (1e-3 on 1000 points with steps
    // of 1 s as on 500 with steps of 2 s): the coarser run shows it as well.
    Column(500);
    System(3, 6e-7, 5, 4e-7, 7, 3e-7, -10);
    Start(0, 0, times, 2.0, rpm);
    RunLammReacting();
    ASSERT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError);
    ASSERT_EQ(free.size(), times.size());
    double worst = 0;
    for (int k = 1; k <= int(times.size()); ++k) {
        worst = std::max(worst, WorstDifference(free[k - 1], free[k - 1].a, refA.set, k));
        worst = std::max(worst, WorstDifference(free[k - 1], free[k - 1].b, refB.set, k));
    }
    RecordProperty("reacting_unbound_error", lammtest::Figure(worst / 0.5));
    EXPECT_LT(worst / 0.5, 2e-3);
}

TEST_F(ReactingSolver, ThreeComponentsMovingAlikeAreOneSpecies) {
    const std::vector<double> times = lammtest::Times(900, 4);
    const double rpm = 50000;
    // Loading signals 0.5 and 0.6: one species of signal 1.1.
    IdealReference ref(4, 5e-7, 1.1, times, rpm);
    ASSERT_TRUE(ref.solved);
    Column(500);
    System(4, 5e-7, 4, 5e-7, 4, 5e-7, 0.5, 0.5, 0.6, 1, 2);
    Start(0, 0, times, 2.0, rpm);
    RunLammReacting();
    ASSERT_EQ(snapshots.size(), times.size());
    double worst = 0;
    for (int k = 1; k <= int(times.size()); ++k) {
        const gstest::Snapshot& s = snapshots[k - 1];
        FreeSnapshot f{s.time, s.r, {}, {}};
        worst = std::max(worst, WorstDifference(f, s.c, ref.set, k));
    }
    RecordProperty("reacting_one_species_error", lammtest::Figure(worst / 1.1));
    EXPECT_LT(worst / 1.1, 2e-3);
}

TEST_F(ReactingSolver, EachConstituentKeepsItsAmount) {
    const std::vector<double> times = lammtest::Times(1200, 6);
    // The scheme keeps each amount whatever the grid and step: 300 points
    // show it as 1000 do, steps of 2 s as those of 1 s.
    Column(300);
    System(3, 6e-7, 5, 4.5e-7, 7, 3.5e-7, 0.5, 0.5, 0.8, 1, 2);
    Start(0, 0, times, 2.0, 45000);
    RunLammReacting();
    ASSERT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError);
    ASSERT_EQ(free.size(), times.size());
    const double K = ReactingSystemParams.fEqConstant;
    const double totalA = 0.5, totalB = 0.4;
    double worst = 0;
    for (const FreeSnapshot& f : free) {
        const double amountA = ConstituentAmount(f, f.a, K) / (totalA * ColumnMoment());
        const double amountB = ConstituentAmount(f, f.b, K) / (totalB * ColumnMoment());
        worst = std::max({worst, std::fabs(amountA - 1), std::fabs(amountB - 1)});
    }
    RecordProperty("reacting_amount_error", lammtest::Figure(worst));
    RecordProperty("reacting_most_passes", std::to_string(ReactingSystemParams.nMostPasses));
    EXPECT_LT(worst, 1e-6);
    // The boundaries have moved: the meniscus is cleared of everything.
    EXPECT_LT(free.back().a[1] + free.back().b[1], 1e-3);
    // The fitted parameters are left as they were: each species its own.
    EXPECT_FLOAT_EQ(ReactingSystemParams.fSedA, 3);
    EXPECT_FLOAT_EQ(ReactingSystemParams.fSedAB, 7);
    EXPECT_FLOAT_EQ(ReactingSystemParams.fMassOrDiffA, 6e-7f);
}

TEST_F(ReactingSolver, EquilibriumFreeComponentsFollowTheirOwnExponentials) {
    const double rpm = 12000;
    const double top = 6.9, end = 7.2;
    // AB's s/D is the sum of those of A and B, as for masses MA + MB.
    const double sA = 3, DA = 6e-7, sB = 4, DB = 5e-7, sAB = 6;
    const double DAB = sAB / (sA / DA + sB / DB);
    Column(250, top, end);
    System(sA, DA, sB, DB, sAB, DAB, 0.3, 0.6, 0.4, 1, 1);
    Start(0, 0, {300000}, 200, rpm);
    RunLammReacting();
    ASSERT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError);
    ASSERT_EQ(free.size(), 1u);
    const FreeSnapshot& f = free[0];
    // Least-squares slopes of ln c against r^2.
    const auto slope = [&](const std::vector<double>& c) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const int n = int(f.r.size()) - 1;
        for (int i = 1; i <= n; ++i) {
            const double x = f.r[i] * f.r[i], y = std::log(c[i]);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        return (n * sxy - sx * sy) / (n * sxx - sx * sx);
    };
    const double w2 = Omega2(rpm) * 1e-13;
    const double errorA = std::fabs(slope(f.a) / (sA * w2 / (2 * DA)) - 1);
    const double errorB = std::fabs(slope(f.b) / (sB * w2 / (2 * DB)) - 1);
    RecordProperty("reacting_equilibrium_slope_error", lammtest::Figure(std::max(errorA, errorB)));
    EXPECT_LT(errorA, 1e-4);
    EXPECT_LT(errorB, 1e-4);
}

TEST_F(ReactingSolver, AStepEndsOnTheScanTime) {
    Column(100);
    System(3, 6e-7, 5, 4e-7, 7, 3e-7, 0);
    Start(0, 0, {2.5, 4, 4}, 1.0);
    RunLammReacting();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_DOUBLE_EQ(snapshots[0].time, 2.5);
    EXPECT_DOUBLE_EQ(snapshots[1].time, 4);
    EXPECT_DOUBLE_EQ(snapshots[2].time, 4);
    // Steps 1, 1, 0.5 to the first scan, 1 and 0.5 to the second; the second
    // scan at the same time takes no step and shows 1.0.
    std::vector<double> times;
    for (const auto& s : steps) {
        times.push_back(s.time);
    }
    EXPECT_EQ(times, (std::vector<double>{1, 2, 2.5, 3.5, 4, 4}));
    EXPECT_DOUBLE_EQ(steps[0].ri, 1.0);  // the first step's length
    EXPECT_DOUBLE_EQ(steps.back().ri, 1.0);
    EXPECT_EQ(steps.back().solverSteps, 5);
}

TEST_F(ReactingSolver, FailuresAreReportedAndTheOptionsGivenBack) {
    bMovingHat = 1;
    Column(100);
    bMovingHat = 1;
    bFixedTimeStep = 0;
    bTrackTotalAmount = 0;
    System(3, 6e-7, 5, 4e-7, 7, 3e-7, 0);
    struct Case {
        double step;
        bool fails;
    };
    for (const Case c : {Case{0, true}, Case{-1, true}, Case{NAN, true}, Case{1, false}}) {
        Start(0, 0, {3}, c.step);
        RunLammReacting();
        EXPECT_EQ(LammSolverState.bDiscretizationError != 0, c.fails) << c.step;
        EXPECT_EQ(bMovingHat, 1);
        EXPECT_EQ(bFixedTimeStep, 0);
        EXPECT_EQ(bTrackTotalAmount, 0);
    }
    // A zero first pivot: a column of zero length.
    Column(100, 6.5, 6.5);
    Start(0, 0, {3}, 1.0);
    RunLammReacting();
    EXPECT_EQ(LammSolverState.bSolverFailed, 1);
    // Without the reacting block nothing runs.
    bModelHeteroAB = 0;
    Allocate(100, false);
    Start(0, 0, {3}, 1.0);
    RunLammReacting();
    EXPECT_TRUE(steps.empty());
}

// The developer monitor: diagnostics output on and a progress window.
class ReactingMonitor : public ReactingSolver {
  protected:
    void SetUp() override {
        ReactingSolver::SetUp();
        bDiagnosticsOutput = 1;
        // Only tested for null: the monitor draws into the main window.
        LammSolverState.pProgressWindow = reinterpret_cast<TXLAWindow*>(&session);
    }
    void TearDown() override {
        LammSolverState.pProgressWindow = nullptr;
        ReactingSolver::TearDown();
    }
    void Type(char key, int afterPolls) {
        platform::Message down;
        down.kind = platform::Msg::KeyDown;
        down.code = key;
        platform::Message typed = down;
        typed.kind = platform::Msg::Char;
        platform::Message up = down;
        up.kind = platform::Msg::KeyUp;
        session.postAfterPolls(afterPolls, down);
        session.postAfterPolls(afterPolls, typed);
        session.postAfterPolls(afterPolls, up);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& drawing : session.window().directDrawing()) {
            for (const platform::DrawOp& op : drawing->ops()) {
                if (const auto* t = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back(t->text);
                }
            }
        }
        return texts;
    }
    bool Drew(const std::string& start) {
        const std::vector<std::string> texts = Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.rfind(start, 0) == 0; });
    }
};

TEST_F(ReactingMonitor, StopKeyEndsTheRunAfterTheStep) {
    Column(105);
    System(3, 6e-7, 5, 4e-7, 7, 3e-7, 0);
    Type('s', 2);
    Start(0, 0, {100}, 1.0);
    RunLammReacting();
    EXPECT_EQ(LammSolverState.bContinue, 0);
    EXPECT_EQ(bAbortComputation, 1);
    EXPECT_EQ(LammSolverState.nSteps, 1);
    EXPECT_TRUE(Drew("__9:    "));
    EXPECT_TRUE(Drew("_10:    "));
    EXPECT_TRUE(Drew("100:    "));
    EXPECT_TRUE(Drew("sum:    "));
    EXPECT_TRUE(Drew("total A  = "));
    EXPECT_TRUE(Drew("#:    -     FreeATemp"));
    EXPECT_EQ(bReactingMonitorKeys, 0);
}

TEST_F(ReactingMonitor, ResumeKeyRunsOnWithoutPauses) {
    Column(40);
    System(3, 6e-7, 5, 4e-7, 7, 3e-7, 0);
    Type('r', 2);
    Start(0, 0, {20}, 1.0);
    RunLammReacting();
    EXPECT_EQ(bAbortComputation, 0);
    EXPECT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(LammSolverState.nSteps, 20);
}

TEST_F(ReactingMonitor, NothingIsDrawnWithoutDiagnostics) {
    bDiagnosticsOutput = 0;
    Column(40);
    System(3, 6e-7, 5, 4e-7, 7, 3e-7, 0);
    Start(0, 0, {20}, 1.0);
    RunLammReacting();
    EXPECT_EQ(LammSolverState.nSteps, 20);
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
