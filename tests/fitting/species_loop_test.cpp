// The species loop of the global solvers: the cheapest signal per species,
// the automatic algorithm and grid, the failures with their retries and
// messages, and the equilibrium signal against its closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/discrete_simulation.h"
#include "fitting/equilibrium_kernels.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_progress.h"
#include "fitting/species_loop.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "numerics/arrays.h"
#include "simulation_fixture.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"

namespace {

using simtest::Omega2;

class SpeciesLoop : public simtest::FixedGridSimulationTest {
  protected:
    void SetUp() override {
        FixedGridSimulationTest::SetUp();
        MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.004);
        bUseSpeedSteps = 0;
        bClaverie = 1;
        bMovingHat = 0;
        UseFixedGrid(500);
    }

    // The species as set, through the parameter vector the run applies.
    static bool Simulate() {
        CollectModelParams();
        return SimulateSpeciesGlobally(nullptr);
    }

    static void ClearFitsForTest() {
        for (int k = 1; k <= nScans; ++k) {
            std::fill(ppFit[k] + 1, ppFit[k] + pnPoints[k] + 1, 0.0f);
        }
    }
};

TEST_F(SpeciesLoop, ClosedFormSignalsNeedNoLammSolution) {
    int steps = 0;
    GlobalSolverHooks.showProgress = [&](double) { ++steps; };
    // No sedimentation and no diffusion: the loading everywhere.
    SetSpecies(1, 0.8f, 0, 0);
    ASSERT_TRUE(Simulate());
    for (int k = 1; k <= nScans; ++k) {
        for (int j = 1; j <= pnPoints[k]; j += 37) {
            ASSERT_FLOAT_EQ(ppFit[k][j], 0.8f);
        }
    }
    EXPECT_EQ(bConstantSignalSpecies, 1);
    // No diffusion: a sharp boundary leaving the meniscus, a diluted plateau.
    SetSpecies(1, 0.8f, 0, 10);
    ASSERT_TRUE(Simulate());
    for (int k = 1; k <= nScans; ++k) {
        const double rate = 10e-13 * Omega2() * pScanHeaders[k].dTime;
        const double boundary = 6.0 * std::exp(rate);
        const double plateau = 0.8 * std::exp(-2 * rate);
        for (int j = 1; j <= pnPoints[k]; ++j) {
            const double r = ppRadius[k][j];
            if (std::fabs(r - boundary) > 0.003) {
                ASSERT_NEAR(ppFit[k][j], r > boundary ? plateau : 0.0, 1e-6) << k << " " << r;
            }
        }
    }
    EXPECT_EQ(steps, 0);
}

TEST_F(SpeciesLoop, WithLinearAmplitudesEverySignalGoesToTheGridArrays) {
    bLinearAmplitudes = 1;
    struct Case {
        float d, s;
        bool faxen, equilibrium;
    };
    const Case cases[] = {{0, 10, false, false},
                          {6, 4.4f, true, false},
                          {6, 4.4f, false, true},
                          {6, 4.4f, false, false}};
    for (const Case& c : cases) {
        SetSpecies(2, 1, c.d, c.s);
        LammSolverState.bFaxenApproximation = c.faxen;
        bEquilibriumData = c.equilibrium;
        ASSERT_TRUE(Simulate());
        float grid = 0, fit = 0;
        for (int k = 1; k <= nScans; ++k) {
            for (int j = 1; j <= nGridPoints; ++j) {
                grid = std::max(grid, std::fabs(ppSpeciesGridSignal[2][k][j]));
            }
            for (int j = 1; j <= pnPoints[k]; ++j) {
                fit = std::max(fit, std::fabs(ppFit[k][j]));
            }
        }
        EXPECT_GT(grid, 0.1f) << c.s << c.faxen << c.equilibrium;
        EXPECT_EQ(fit, 0.0f) << c.s << c.faxen << c.equilibrium;
    }
}

TEST_F(SpeciesLoop, TheAutomaticAlgorithmSendsSlowSpeciesToTheFixedGrid) {
    bAutoFEAlgorithm = 1;
    fAutoAlgorithmS = 5;
    for (int k = 1; k <= nScans; ++k) {
        pScanHeaders[k].fRpm = 60000;
    }
    // The threshold at 60000 rpm is 5 (30000/60000)^2 = 1.25 S.
    const struct {
        float s;
        bool fixedGrid;
    } cases[] = {{1, true}, {4, false}, {-1, true}, {-4, false}};
    for (const auto& c : cases) {
        bClaverie = !c.fixedGrid;
        bMovingHat = c.fixedGrid;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        SetSpecies(1, 1, 6, c.s);
        // The absent slots choose too (s = 0: the fixed grid); the species'
        // own choice is seen while it is solved.
        int fixedGrid = -1, movingHat = -1;
        GlobalSolverHooks.showProgress = [&](double ri) {
            if (LammSolverState.nSteps == 1) {
                fixedGrid = bClaverie;
                movingHat = bMovingHat;
            }
            ShowSimulationProgress(ri);
        };
        ASSERT_TRUE(Simulate());
        EXPECT_EQ(fixedGrid, c.fixedGrid ? 1 : 0) << c.s;
        EXPECT_EQ(movingHat, c.fixedGrid ? 0 : 1) << c.s;
        EXPECT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError) << c.s;
    }
}

TEST_F(SpeciesLoop, TheGridSizeFollowsTheBoundaryWidthAtTheFittingWindow) {
    bAutoDynamicGridSize = 1;
    fPointsPerSigma = 5;
    nGridLowerLimit = 75;
    nGridUpperLimit = 2000;
    SetSpecies(1, 1, 6, 4.4f);
    ASSERT_TRUE(Simulate());
    // By hand: the boundary reaches the first fitted radius rL at
    // tb = (rL - m) / (w rL) without acceleration; sigma = sqrt(D tb).
    const double rL = ppRadius[1][piFitFirst[1]];
    const double w = Omega2() * 4.4e-13;
    const double sigma = std::sqrt(6e-7 * (rL - 6.0) / (w * rL));
    EXPECT_NEAR(LammSolverState.fBoundaryWidth, sigma, 1e-6);
    const int uniform = static_cast<int>(std::floor(1.2 * 5 / sigma));
    EXPECT_EQ(RetryGrids.nUniform, uniform);
    EXPECT_EQ(LammSolverState.nAllocatedPoints, std::clamp(uniform, 75, 2000));
    // The geometric grid: the fewest points whose first interval,
    // m (q^(1.5/(n-1)) - q^(0.5/(n-1))), is at most sigma / 5.
    const auto first = [](int n) {
        return 6.0 * (std::pow(1.2, 1.5 / (n - 1)) - std::pow(1.2, 0.5 / (n - 1)));
    };
    const int n = RetryGrids.nGeometric;
    EXPECT_LE(first(n), sigma / 5);
    EXPECT_GT(first(n - 1), sigma / 5);
}

TEST_F(SpeciesLoop, ASpeciesWithoutPhysicalShapeTakesTheDefaultGridWhole) {
    bAutoDynamicGridSize = 1;
    LammSolverState.nGridSize = 321;
    SolutionParams.fVbar = 0.73f;
    SolutionParams.fBufferDensity = 1.0f;
    // s 20 S with D 1e-5 cm^2/s: f/f0 far below 0.5.
    SetSpecies(1, 1, 100, 20);
    int fullRangeSteps = 0;
    GlobalSolverHooks.showProgress = [&](double ri) {
        fullRangeSteps += bFullComputationalRange;
        ShowSimulationProgress(ri);
    };
    ASSERT_TRUE(Simulate());
    EXPECT_LT(LammSolverState.fFrictionalRatio, 0.5f);
    EXPECT_EQ(LammSolverState.nAllocatedPoints, 321);
    EXPECT_GT(fullRangeSteps, 0);
    EXPECT_EQ(bFullComputationalRange, 0);
}

// A step hook that makes the first `failures` attempts fail once they stored
// two scans, and notes the algorithm, grid and meniscus repair of each.
struct Attempt {
    int fixedGrid, movingHat, points, meniscusRepair;
};

TEST_F(SpeciesLoop, AFailedSolutionIsRetriedAndEachSpeciesIsInTheFitsOnce) {
    SetSpecies(1, 1, 6, 4.4f);
    ASSERT_TRUE(Simulate());
    const auto clean = Fits();
    for (const int failures : {1, 2, 3, 4}) {
        std::vector<Attempt> attempts;
        GlobalSolverHooks.showProgress = [&](double ri) {
            if (LammSolverState.nSteps == 1) {
                attempts.push_back({bClaverie, bMovingHat, LammSolverState.nAllocatedPoints,
                                    bFixNegativeMeniscusConc});
            }
            ShowSimulationProgress(ri);
            if (static_cast<int>(attempts.size()) <= failures && LammSolverState.iNextScan == 3) {
                LammSolverState.bSolverFailed = 1;
            }
        };
        session.clearTranscript();
        bClaverie = 1;
        bMovingHat = 0;
        ASSERT_TRUE(Simulate());
        // Same grid, then the moving hat on its geometric grid, then the
        // fixed grid again with the meniscus repair; a success ends them.
        ASSERT_EQ(attempts.size(), static_cast<std::size_t>(std::min(failures + 1, 4))) << failures;
        EXPECT_EQ(attempts[0].fixedGrid, 1);
        EXPECT_EQ(attempts[1].fixedGrid, 1);
        EXPECT_EQ(attempts[1].points, attempts[0].points);
        EXPECT_EQ(attempts[1].meniscusRepair, 0);
        if (failures >= 2) {
            EXPECT_EQ(attempts[2].movingHat, 1);
            EXPECT_EQ(attempts[2].points, RetryGrids.nGeometric);
        }
        if (failures >= 3) {
            EXPECT_EQ(attempts[3].fixedGrid, 1);
            EXPECT_EQ(attempts[3].meniscusRepair, 1);
        }
        EXPECT_EQ(bFixNegativeMeniscusConc, 0);
        EXPECT_EQ(bClaverie, 1);
        if (failures < 4) {
            EXPECT_FALSE(session.shownBox("singular tridiagonal matrix!")) << failures;
            // Counted twice, a species would stand out by its whole loading;
            // the solvers of the attempts differ far less.
            const auto fits = Fits();
            for (int k = 1; k <= nScans; ++k) {
                for (std::size_t j = 0; j < fits[k].size(); ++j) {
                    ASSERT_NEAR(fits[k][j], clean[k][j], 2e-2 * std::max(1.0f, clean[k][j]))
                        << failures << " " << k << " " << j;
                }
            }
        } else {
            EXPECT_TRUE(session.shownBox("singular tridiagonal matrix!"));
        }
    }
}

TEST_F(SpeciesLoop, AnEarlyEndGivesEveryLaterScanTheLastProfile) {
    // 10 S clears the fitting window within two and a half hours: the
    // solution ends at depletion, before the scans at 12000 and 15000 s,
    // which then hold the pile-up at the bottom, in the fits or in the grid
    // signals (where a species without sedimentation left its loading).
    FreeDataSet();
    MakeScans({600, 12000, 15000}, 6.0, 7.2, 0.004);
    const struct {
        bool movingHat, gridSignals;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        bClaverie = !c.movingHat;
        bMovingHat = c.movingHat;
        // The moving hat leaves its fixed steps switched on.
        bFixedTimeStep = 0;
        bLinearAmplitudes = c.gridSignals;
        LammSolverState.nGridSize = LammSolverState.nGridPoints = 300;
        LammSolverState.dMaxDcOverC = c.movingHat ? 0.1 : 0.01;
        if (c.gridSignals) {
            SetSpecies(1, 1, 0, 0);
            ASSERT_TRUE(Simulate());
        }
        SetSpecies(1, 1, 6, 10);
        ClearFitsForTest();
        // The time of the solver's last step (the hand-over takes none).
        double lastStep = 0;
        int seen = -1;
        GlobalSolverHooks.showProgress = [&](double ri) {
            if (LammSolverState.nSteps != seen) {
                seen = LammSolverState.nSteps;
                lastStep = LammSolverState.dTime;
            }
            ShowSimulationProgress(ri);
        };
        ASSERT_TRUE(Simulate());
        GlobalSolverHooks.showProgress = [](double ri) { ShowSimulationProgress(ri); };
        ASSERT_FALSE(LammSolverState.bSolverFailed || LammSolverState.bDiscretizationError);
        const auto profile = [&](int k) {
            return c.gridSignals ? std::vector<float>(ppSpeciesGridSignal[1][k] + 1,
                                                      ppSpeciesGridSignal[1][k] + nGridPoints + 1)
                                 : std::vector<float>(ppFit[k] + 1, ppFit[k] + pnPoints[k] + 1);
        };
        EXPECT_LT(lastStep, 12000) << c.movingHat << c.gridSignals;
        EXPECT_EQ(profile(3), profile(2)) << c.movingHat << c.gridSignals;
        const std::vector<float> last = profile(3);
        EXPECT_GT(*std::max_element(last.begin(), last.end()), 5.0f)
            << c.movingHat << c.gridSignals;
        EXPECT_EQ(LammSolverState.iNextScan, nScans) << c.movingHat << c.gridSignals;
        bLinearAmplitudes = 0;
    }
}

TEST_F(SpeciesLoop, ARetryKeepsTheStartTimeOfTheRun) {
    bStartTimeOffset = 1;
    fStartTime = 300;
    SetSpecies(1, 1, 6, 4.4f);
    std::vector<double> starts;
    GlobalSolverHooks.showProgress = [&](double ri) {
        if (LammSolverState.nSteps == 1) {
            starts.push_back(LammSolverState.dTime - LammSolverState.dDt);
        }
        ShowSimulationProgress(ri);
        if (starts.size() == 1 && LammSolverState.iNextScan == 2) {
            LammSolverState.bSolverFailed = 1;
        }
    };
    ASSERT_TRUE(Simulate());
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 300, 1e-9);
    EXPECT_NEAR(starts[1], 300, 1e-9);
}

TEST_F(SpeciesLoop, FailuresAndRefusalsAreToldOncePerFit) {
    SetSpecies(1, 1, 6, 4.4f);
    // A grid too small to solve on: a discretization error on every attempt,
    // whether the arrays take the size (three points), refuse it on a first
    // run, or refuse it and keep the grid of an earlier run.
    const struct {
        int points;
        bool earlierGrid;
    } cases[] = {{3, false}, {2, false}, {1, false}, {2, true}, {0, true}};
    for (const auto& c : cases) {
        FreeLammArrays();
        if (c.earlierGrid) {
            LammSolverState.nGridPoints = 300;
            ASSERT_TRUE(AllocLammArrays());
        }
        LammSolverState.nGridSize = LammSolverState.nGridPoints = c.points;
        nGridLowerLimit = c.points;
        FitControl.bFitRunning = 1;
        LammSolverState.bSimErrorShown = 0;
        LammSolverState.bDiscretizationError = 0;
        session.clearTranscript();
        Simulate();
        EXPECT_EQ(LammSolverState.bDiscretizationError, 1) << c.points << c.earlierGrid;
        Simulate();
        int shown = 0;
        for (const auto& e : session.events(platform::headless::Event::Kind::Box)) {
            shown += e.text == "change grid size and readjust max dc/c" &&
                     e.caption == "DISCRETIZATION ERROR";
        }
        EXPECT_EQ(shown, 1) << c.points << c.earlierGrid;
    }
    FitControl.bFitRunning = 0;
    LammSolverState.nGridSize = LammSolverState.nGridPoints = 300;
    ResizeLammGrid(300);
    bUseSpeedSteps = 1;
    session.clearTranscript();
    ASSERT_TRUE(Simulate());
    EXPECT_TRUE(session.shownBox("Cannot account for variable rotor speed in this model!"));
}

TEST_F(SpeciesLoop, AKeyPressEndsTheLoopBeforeTheNextSpecies) {
    SetSpecies(1, 1, 6, 4.4f);
    SetSpecies(2, 0.5f, 6, 2);
    std::vector<int> species;
    GlobalSolverHooks.showProgress = [&](double ri) {
        if (LammSolverState.nSteps == 1) {
            species.push_back(LammSolverState.iSpecies);
        }
        ShowSimulationProgress(ri);
    };
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = platform::KeyEscape;
    platform::Message up = down;
    up.kind = platform::Msg::KeyUp;
    session.post(down);
    session.post(up);
    ASSERT_TRUE(Simulate());
    EXPECT_EQ(species, std::vector<int>{1});
    EXPECT_EQ(bAbortComputation, 1);
    bAbortComputation = 0;
}

TEST_F(SpeciesLoop, TheEquilibriumSignalHoldsTheLoadingAtAnyBuoyantMass) {
    const double m = 6.0, b = 7.2;
    for (const double x : {0.0, 0.3, -0.3, 5.0, -5.0}) {
        // The r-weighted mean over the cell by Simpson's rule.
        const int n = 20000;
        double sum = 0;
        for (int j = 0; j <= n; ++j) {
            const double r = m + (b - m) * j / n;
            const double w = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
            sum += w * EquilibriumProfile(r, x, 0.7, m, b) * r;
        }
        const double mean = sum * (b - m) / (3 * n) / ((b * b - m * m) / 2);
        EXPECT_NEAR(mean, 0.7, 1e-6) << x;
        // The shape exp(x (r^2 - 49)).
        const double ratio =
            EquilibriumProfile(7.0, x, 0.7, m, b) / EquilibriumProfile(6.5, x, 0.7, m, b);
        EXPECT_NEAR(ratio / std::exp(x * (49 - 42.25)), 1, 1e-9) << x;
    }
    // Buoyant masses far beyond any data: finite, the loading packed against
    // the bottom (or the meniscus), whose value tends to c0 x (b^2 - m^2).
    for (const double x : {1e4, 1e8, -1e4, -1e8}) {
        const double end = x > 0 ? b : m;
        const double other = x > 0 ? m : b;
        EXPECT_NEAR(EquilibriumProfile(end, x, 0.7, m, b) / (0.7 * std::fabs(x) * (b * b - m * m)),
                    1, 1e-9)
            << x;
        EXPECT_EQ(EquilibriumProfile(other, x, 0.7, m, b), 0.0) << x;
    }
}

TEST_F(SpeciesLoop, EquilibriumKernelsAreTheExponentialWithTheMeanLoading) {
    bEquilibriumData = 1;
    const double Mb = 20000;
    SetSpecies(1, 0.9f, 0, 0);
    LammSolverState.iSpecies = 1;
    ClearFitsForTest();
    CalculateEqKernels(Mb, 0.9);
    const float w = static_cast<float>(50000 * 2 * M_PI / 60);
    const double x = Mb * double(w * w) / (293.15 * 1.662902e8);
    const double m = Meniscus.fValue, b = Bottom.fValue;
    const double A =
        0.9 * x * (b * b - m * m) / (std::exp((b * b - 49) * x) - std::exp((m * m - 49) * x));
    double worst = 0;
    for (int j = 1; j <= pnPoints[1]; j += 23) {
        const double r = ppRadius[1][j];
        const double expected = A * std::exp((r * r - 49) * x);
        if (expected > 1e-30) {
            EXPECT_NEAR(ppFit[1][j] / expected, 1, 1e-6) << r;
            worst = std::max(worst, std::fabs(ppFit[1][j] / expected - 1));
        }
    }
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.3e", worst);
    RecordProperty("equilibrium_kernel_error", figure);
    // Mb = 0: c0 flat.
    ClearFitsForTest();
    CalculateEqKernels(0, 0.9);
    for (int j = 1; j <= pnPoints[2]; j += 23) {
        EXPECT_FLOAT_EQ(ppFit[2][j], 0.9f);
    }
}

}  // namespace

namespace {

// The largest rms difference of two sets of fits over the fitting window of
// the scans (the pile-up at the bottom lies beyond it).
double WorstScanRms(const std::vector<std::vector<float>>& a,
                    const std::vector<std::vector<float>>& b) {
    double worst = 0;
    for (int k = 1; k <= nScans; ++k) {
        double sum = 0;
        for (int j = piFitFirst[k]; j <= piFitLast[k]; ++j) {
            sum += (a[k][j - 1] - b[k][j - 1]) * (a[k][j - 1] - b[k][j - 1]);
        }
        worst = std::max(worst, std::sqrt(sum / (piFitLast[k] - piFitFirst[k] + 1)));
    }
    return worst;
}

TEST_F(SpeciesLoop, AnInteractingFirstComponentStepsOnTheMovingFrameWithItsNonideality) {
    SetSpecies(1, 1, 6, 4.4f);
    ASSERT_TRUE(Simulate());
    const auto plain = Fits();
    const int points = LammSolverState.nGridPoints;

    // Without nonideality the component is the species itself; the fixed
    // grid stays the other species' solver.
    bNonidealComponent1 = 1;
    ExtraSlot20.fValue = -8;
    ExtraSlot21.fValue = -8;
    ClearFitsForTest();
    ASSERT_TRUE(Simulate());
    const auto ideal = Fits();
    EXPECT_LT(WorstScanRms(ideal, plain), 2e-3);
    RecordProperty("interacting_component_rms", std::to_string(WorstScanRms(ideal, plain)));
    EXPECT_EQ(bClaverie, 1);
    EXPECT_EQ(bMovingHat, 0);
    EXPECT_EQ(bFixedTimeStep, 0);
    EXPECT_EQ(bModelNonidealSingle, 0);
    EXPECT_EQ(LammSolverArrays.pAssocBlock[1], nullptr);
    EXPECT_EQ(LammSolverState.nAllocatedPoints, points);

    // Repulsive nonideality (ks = 1 per unit of the loading) slows the
    // boundary: behind its midpoint less has left.
    ExtraSlot20.fValue = 0;
    ClearFitsForTest();
    ASSERT_TRUE(Simulate());
    const auto slowed = Fits();
    const std::vector<float>& last = plain[nScans];
    std::size_t mid = 0;
    while (mid < last.size() && last[mid] < 0.5f * last[last.size() / 2 + 100]) {
        ++mid;
    }
    ASSERT_LT(mid, last.size());
    EXPECT_GT(slowed[nScans][mid], plain[nScans][mid] + 0.05f);
    bNonidealComponent1 = 0;
}

// A numerical failure in the interacting component's solve passes on to the
// window: the nonideal flag and the solver choice it came with are as
// before, so that the fit text, Parameters and a saved parameter file do not
// take the model for the nonideal one, and the next Run takes its own solver.
// The simulation whose progress hook (the one the program installs, which
// the fixture's guard gives back) is wrapped to fail within the interacting
// component's solve, at its second scan, as a singular matrix does there.
class SpeciesLoopWhoseInteractingSolveFails : public SpeciesLoop {
  protected:
    void SetUp() override {
        SpeciesLoop::SetUp();
        GlobalSolverHooks.showProgress = [this,
                                          installed = GlobalSolverHooks.showProgress](double ri) {
            if (installed) {
                installed(ri);
            }
            if (bModelNonidealSingle && LammSolverState.iNextScan == 2) {
                failedInTheSolve = true;
                nrerror("singular matrix in the nonideal solve");
            }
        };
    }
    bool failedInTheSolve = false;
};

TEST_F(SpeciesLoopWhoseInteractingSolveFails,
       AFailedInteractingSolveLeavesTheModelAndSolverChoiceAsBefore) {
    SetSpecies(1, 1, 6, 4.4f);
    bNonidealComponent1 = 1;
    ExtraSlot20.fValue = 0;
    ExtraSlot21.fValue = -8;
    for (const std::uint8_t fixedTimeStep : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int(fixedTimeStep));
        bClaverie = 1;
        bMovingHat = 0;
        bFixedTimeStep = fixedTimeStep;
        bModelNonidealSingle = 0;
        failedInTheSolve = false;
        EXPECT_THROW(Simulate(), NumericalFailure);
        ASSERT_TRUE(failedInTheSolve) << "the failure came from the interacting solve";
        EXPECT_EQ(bModelNonidealSingle, 0);
        EXPECT_EQ(bClaverie, 1);
        EXPECT_EQ(bMovingHat, 0);
        EXPECT_EQ(bFixedTimeStep, fixedTimeStep);
    }
    bNonidealComponent1 = 0;
}

}  // namespace
