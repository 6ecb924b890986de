// The early ends of the global solvers: a species depleted at the fitting
// limit, or a solution that no longer changes, stops stepping, and every
// scan still ahead receives the last profile at its own time; the range a
// fixed-grid solution leaves behind never ends a later moving-hat solution;
// a stop or steps that collapse to nothing end a fixed-grid solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "global_solver_fixture.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/hat_grid_solver.h"
#include "lamm/moving_hat_solver.h"
#include "state/association_params.h"

namespace {

class GlobalSolverEnds : public gstest::GlobalSolverTest {
  protected:
    // The solver's own steps: the calls of the hook that advanced it.
    double LastSolverStepTime() const {
        double last = 0;
        int count = -1;
        for (const Step& s : steps) {
            if (s.solverSteps != count) {
                count = s.solverSteps;
                last = s.time;
            }
        }
        return last;
    }
    // Every snapshot from the k-th on holds the same profile on the same radii.
    void ExpectSameProfileFrom(std::size_t k) const {
        for (std::size_t j = k + 1; j < snapshots.size(); ++j) {
            EXPECT_EQ(snapshots[j].c, snapshots[k].c) << j;
            EXPECT_EQ(snapshots[j].r, snapshots[k].r) << j;
        }
    }
};

TEST_F(GlobalSolverEnds, ADepletedSpeciesStopsAndLaterScansHoldItsLastProfile) {
    // 20 S at 50000 rpm clears the point beyond the right fitting limit
    // (7.1 cm) within about two hours; the bottom holds the pile-up.
    const struct {
        bool movingHat;
        int points;
        double tolerance;
    } cases[] = {{false, 400, 0.01}, {true, 400, 0.1}};
    const std::vector<double> times = {600, 12000, 15000, 18000};
    for (const auto& c : cases) {
        Allocate(c.points, c.movingHat);
        Load(1);
        Start(20, 6e-7, times, c.tolerance);
        if (c.movingHat) {
            RunLammMovingHat();
        } else {
            RunLammFE();
        }
        ASSERT_FALSE(LammSolverState.bSolverFailed) << c.movingHat;
        ASSERT_FALSE(LammSolverState.bDiscretizationError) << c.movingHat;
        ASSERT_EQ(snapshots.size(), times.size()) << c.movingHat;
        for (std::size_t k = 0; k < times.size(); ++k) {
            EXPECT_EQ(snapshots[k].time, times[k]) << c.movingHat << " " << k;
        }
        EXPECT_LT(LastSolverStepTime(), times[1]) << c.movingHat;
        ExpectSameProfileFrom(1);
        const gstest::Snapshot& last = snapshots.back();
        EXPECT_LT(gstest::ValueAt(last, 7.0), 1e-4) << c.movingHat;
        EXPECT_GT(last.c[c.points], 10.0) << c.movingHat;
        EXPECT_EQ(LammSolverState.bContinue, 0);
    }
}

TEST_F(GlobalSolverEnds, AStationarySolutionStopsAndLaterScansHoldItsLastProfile) {
    // Without sedimentation a constant loading never changes. The moving hat
    // counts a step as unchanged only when it is longer than a million
    // seconds: its frame is slow enough for twenty such steps a period, and
    // the radii stay where the solution ended.
    const std::vector<double> times = {2e6, 5e7, 9e7};
    for (const bool movingHat : {false, true}) {
        Allocate(100, movingHat);
        Load(0.7);
        Start(0, 6e-7, times);
        if (movingHat) {
            bAutoSGrid = 0;
            dSGrid = 3e-5;
            LammSolverState.dStepTolerance = 0.05;
            RunLammMovingHat();
        } else {
            RunLammFE();
        }
        ASSERT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError);
        ASSERT_EQ(snapshots.size(), times.size()) << movingHat;
        EXPECT_LT(LastSolverStepTime(), times[1]) << movingHat;
        ExpectSameProfileFrom(1);
        EXPECT_NEAR(snapshots.back().c[50], 0.7, 1e-9) << movingHat;
    }
}

TEST_F(GlobalSolverEnds, TheRangeOfAFixedGridSolutionNeverEndsALaterMovingHat) {
    // A fixed-grid solution whose range rose far from the meniscus.
    Allocate(500, false);
    Load(1);
    bTruncateGrid = 1;
    bBackDiffusionOff = 1;
    Start(4.4, 6e-7, {3600, 7200});
    RunLammFE();
    ASSERT_EQ(snapshots.size(), 2u);
    const auto risen =
        std::max_element(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.rangeFirst < b.rangeFirst; });
    ASSERT_GT(risen->rangeFirst, 50);
    EXPECT_EQ(FixedGridRange.iRangeFirst, 1);

    bTruncateGrid = 0;
    bBackDiffusionOff = 0;
    Allocate(300, true);
    Load(1);
    Start(4.4, 6e-7, {1800, 3600}, 0.1);
    RunLammMovingHat();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_GT(LastSolverStepTime(), 3000);
    EXPECT_GT(LammSolverState.nSteps, 100);
}

// A fixed-grid solution ends after the step in which the stop flag was set
// (as a key or another worker's failure sets it), with no scan handed on;
// and steps shorter than 1e-12 s, more than a hundred in a row, are a
// discretization error: fixed steps of 1e-14 s would take 3.6e17 steps to
// the scan at 3600 s. The hook ends a solution that goes on past 10000 steps,
// so that neither case can run without end.
TEST_F(GlobalSolverEnds, AStopOrCollapsedStepsEndAFixedGridSolution) {
    const struct {
        const char* name;
        int stopAtStep;    // 0: never
        double fixedStep;  // s; 0: the step length follows the change
        std::size_t steps;
        bool discretizationError;
    } cases[] = {
        {"stop at the fifth step", 5, 0, 5, false},
        {"stop at the first step", 1, 0, 1, false},
        {"fixed steps of 1e-14 s", 0, 1e-14, 101, true},
        {"fixed steps of 1e-12 s go on", 0, 1e-12, 10000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Allocate(200, false);
        Load(1);
        Start(4.4, 6e-7, {3600});
        // A fixed step's length is the one the tolerance field holds.
        bFixedTimeStep = c.fixedStep > 0 ? 1 : 0;
        if (c.fixedStep > 0) {
            LammSolverState.dStepTolerance = c.fixedStep;
        }
        GlobalSolverHooks.showProgress = [this, &c](double ri) {
            Record(ri);
            if (steps.size() == static_cast<std::size_t>(c.stopAtStep)) {
                bAbortComputation = 1;
            }
            if (steps.size() >= 10000) {
                LammSolverState.bContinue = 0;
            }
        };
        RunLammFE();
        EXPECT_EQ(steps.size(), c.steps);
        EXPECT_EQ(LammSolverState.bDiscretizationError, c.discretizationError ? 1 : 0);
        EXPECT_TRUE(snapshots.empty());
        bAbortComputation = 0;
    }
}

// An all-zero profile stays zero at every scan and the solution ends: with a
// step hook that ends it, with a hook that never does (past the last scan it
// keeps asking for more), with a stop requested, and without a hook.
TEST_F(GlobalSolverEnds, AnAllZeroProfileStaysZeroAndAlwaysEnds) {
    const std::vector<double> times = {300, 600, 900};
    Allocate(200, false);
    const struct {
        const char* name;
        bool hook;
        bool endsAtLastScan;
        bool stop;
    } cases[] = {
        {"ending hook", true, true, false},
        {"hook that never ends", true, false, false},
        {"stop requested", true, false, true},
        {"no hook", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(0);
        Start(4.4, 6e-7, times);
        bAbortComputation = 0;
        std::vector<double> received;
        GlobalSolverHooks.showProgress = nullptr;
        if (c.hook) {
            GlobalSolverHooks.showProgress = [&](double) {
                LammSolverStateRecord& st = LammSolverState;
                const int count = static_cast<int>(times.size());
                if (st.dTime < st.dNextScanTime || st.iNextScan > count) {
                    return;
                }
                const double* conc = LammSolverArrays.pConc;
                EXPECT_TRUE(std::all_of(conc + 1, conc + st.nAllocatedPoints + 1,
                                        [](double v) { return v == 0; }));
                received.push_back(st.dTime);
                if (c.stop) {
                    bAbortComputation = 1;
                }
                if (st.iNextScan < count) {
                    st.iNextScan += 1;
                    st.dNextScanTime = st.dStopTime = times[st.iNextScan - 1];
                    st.bStopAtTime = 1;
                } else if (c.endsAtLastScan) {
                    st.bContinue = 0;
                } else {
                    st.iNextScan = count + 1;
                }
            };
        }
        RunLammFE();
        EXPECT_EQ(LammSolverState.bContinue, 0);
        EXPECT_FALSE(LammSolverState.bSolverFailed);
        if (c.hook && !c.stop) {
            EXPECT_EQ(received, times);
        } else if (c.stop) {
            EXPECT_EQ(received.size(), 1u);
        } else if (!c.hook) {
            EXPECT_TRUE(received.empty());
        }
    }
    bAbortComputation = 0;
}

}  // namespace
