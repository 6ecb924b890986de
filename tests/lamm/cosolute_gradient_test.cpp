// The co-solute of the dynamic solvent gradient inside the global solvers:
// its grid and loading, its coefficient files, a co-solute that cannot be
// made stopping the solution, the amount it keeps over a run, its plateau,
// and the ideal co-solute moving exactly as a species of the same s and D.
#include "lamm/cosolute_gradient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "global_solver_fixture.h"
#include "state/association_params.h"
#include "state/local_solvent_params.h"
#include "state/solvent_gradient_params.h"

namespace {

using gstest::GlobalSolverTest;

// ∫ c r dr of a piecewise-linear profile c[1..n] on the radii x[1..n].
double SectorAmount(const std::vector<double>& x, const std::vector<double>& c, int n) {
    double sum = 0;
    for (int k = 1; k < n; ++k) {
        const double h = x[k + 1] - x[k];
        sum += h * (c[k] * (2 * x[k] + x[k + 1]) + c[k + 1] * (x[k] + 2 * x[k + 1])) / 6;
    }
    return sum;
}

class CosoluteGradient : public GlobalSolverTest {
  protected:
    void SetUp() override {
        GlobalSolverTest::SetUp();
        SolventGradientParams = SolventGradientParamsRecord{};
        bInhomogeneousSolvent = 1;
        LocalSolventParams.bCompressibleSolvent = 0;
        LocalSolventParams.bDynamicGradient = 1;
        SolventGradientParams.bCosoluteActive = 1;
        SolventGradientParams.nCosoluteGridPoints = 100;
    }
    void TearDown() override {
        FreeCosoluteArrays();
        GlobalSolverTest::TearDown();
    }

    static std::vector<double> Published() { return SolventGradientParams.pCosoluteConc; }
    static double PublishedAmount() {
        const SolventGradientParamsRecord& p = SolventGradientParams;
        return SectorAmount(p.pCosoluteGrid, p.pCosoluteConc, p.nCosoluteGridPoints);
    }
};

TEST_F(CosoluteGradient, UniformGridFromMeniscusToBottomAndTooSmallGrids) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    SolventGradientParams.nCosoluteGridPoints = 5;
    ASSERT_TRUE(AllocCosoluteArrays());
    EXPECT_TRUE(SolventGradientParams.bCosoluteArraysAllocated);
    const double expected[] = {6.0, 6.3, 6.6, 6.9, 7.2};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(SolventGradientParams.pCosoluteGrid[i], expected[i - 1], 1e-6) << i;
    }
    const struct {
        int points;
        float bottom;
    } refused[] = {{2, 7.2f}, {0, 7.2f}, {50, 6.0f}, {50, 5.5f}};
    for (const auto& k : refused) {
        SolventGradientParams.nCosoluteGridPoints = k.points;
        Bottom.fValue = k.bottom;
        EXPECT_FALSE(AllocCosoluteArrays()) << k.points << " " << k.bottom;
        EXPECT_FALSE(SolventGradientParams.bCosoluteArraysAllocated);
        EXPECT_TRUE(SolventGradientParams.pCosoluteConc.empty());
    }
}

TEST_F(CosoluteGradient, LoadingAndTheEmptyLamellaOfTheZoneModel) {
    SolventGradientParams.nCosoluteGridPoints = 121;  // spacing 0.01 cm
    SolventGradientParams.dCosoluteLoading = 1.5;
    LammSolverState.dRpm = gstest::kRpm;
    for (const bool zone : {false, true}) {
        bModelZone = zone;
        LamellaWidth.fValue = 0.035f;
        ASSERT_TRUE(InitCosoluteGradient());
        const std::vector<double>& x = SolventGradientParams.pCosoluteGrid;
        for (int i = 1; i <= 121; ++i) {
            const bool empty = zone && x[i] < x[1] + 0.035f;
            EXPECT_EQ(SolventGradientParams.pCosoluteConc[i], empty ? 0.0 : 1.5) << i;
        }
        EXPECT_EQ(SolventGradientParams.dCosoluteTime, 0);
    }
}

TEST_F(CosoluteGradient, AnIntervalOfLengthZeroChangesNothing) {
    LammSolverState.dRpm = gstest::kRpm;
    ASSERT_TRUE(InitCosoluteGradient());
    const std::vector<double> before = Published();
    SolventGradientParams.dCosoluteTime = 250;
    LammSolverState.dTime = 250;
    StepCosoluteGradient();
    EXPECT_EQ(Published(), before);
    EXPECT_EQ(SolventGradientParams.dCosoluteStep, 0);
    LammSolverState.dTime = 260;
    StepCosoluteGradient();
    EXPECT_NE(Published(), before);
    EXPECT_EQ(SolventGradientParams.dCosoluteStep, 10);
}

TEST_F(CosoluteGradient, CoefficientFilesAreReadInOrderAndCsClReadsNone) {
    const std::string folder = ::testing::TempDir() + "cosolute_tables_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/s.dat") << "0.5327\n-0.05\n0.001\n";
    std::ofstream(folder + "/d.dat") << "2.03e-5\n";
    SolventGradientParamsRecord& p = SolventGradientParams;
    p.szSedCoefficientFile = folder + "/s.dat";
    p.szDiffCoefficientFile = folder + "/d.dat";
    LoadCosoluteTables();
    ASSERT_EQ(p.nSedCoefficients, 3);
    ASSERT_EQ(p.nDiffCoefficients, 1);
    EXPECT_FLOAT_EQ(p.pSedCoefficients[1], 0.5327f);
    EXPECT_FLOAT_EQ(p.pSedCoefficients[2], -0.05f);
    EXPECT_FLOAT_EQ(p.pSedCoefficients[3], 0.001f);
    EXPECT_FLOAT_EQ(p.pDiffCoefficients[1], 2.03e-5f);
    p.szDiffCoefficientFile = folder + "/missing.dat";
    LoadCosoluteTables();
    EXPECT_EQ(p.nDiffCoefficients, 0);
    EXPECT_TRUE(p.pDiffCoefficients.empty());
    p.bCsClCosolute = 1;
    LoadCosoluteTables();
    EXPECT_EQ(p.nSedCoefficients, 0);
    std::filesystem::remove_all(folder);
}

// A co-solute that cannot be made is a failure of the solution, for either
// solver: no step is taken.
TEST_F(CosoluteGradient, ACosoluteThatCannotBeMadeStopsTheSolution) {
    for (const bool movingHat : {false, true}) {
        SCOPED_TRACE(movingHat ? "moving hat" : "fixed grid");
        Allocate(200, movingHat);
        Load(1.0);
        Start(4, 6e-7, {600, 1200});
        SolventGradientParams.nCosoluteGridPoints = 2;
        LammSolverState.bSolverFailed = 0;
        movingHat ? RunLammMovingHat() : RunLammFE();
        EXPECT_TRUE(LammSolverState.bSolverFailed);
        EXPECT_TRUE(steps.empty());
        EXPECT_TRUE(snapshots.empty());
    }
}

// Over three hours at 50000 rpm the co-solute keeps ∫ c r dr, ideal or with
// the CsCl laws, alongside either solver.
TEST_F(CosoluteGradient, KeepsItsAmountOverAThreeHourRun) {
    const struct {
        bool movingHat, csCl;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "moving hat " << k.movingHat << " CsCl " << k.csCl);
        // The solute goes along on a coarse grid in long steps: the co-solute
        // keeps its amount on its own grid of 200 points whatever the steps.
        Allocate(100, k.movingHat);
        Load(1.0);
        Start(4, 6e-7, {3600, 7200, 10800}, 0.1);
        SolventGradientParams.bNonidealCosolute = k.csCl;
        SolventGradientParams.bCsClCosolute = k.csCl;
        SolventGradientParams.dCosoluteSed = 0.5;
        SolventGradientParams.dCosoluteDiff = 5e-6;
        SolventGradientParams.dCosoluteLoading = 1.5;
        SolventGradientParams.nCosoluteGridPoints = 200;
        runOn = false;
        if (k.movingHat) {
            RunLammMovingHat();
        } else {
            RunLammFE();
        }
        ASSERT_FALSE(LammSolverState.bSolverFailed);
        ASSERT_EQ(snapshots.size(), 3u);
        EXPECT_NEAR(SolventGradientParams.dCosoluteTime, 10800, 1e-6);
        const double m = Meniscus.fValue, b = Bottom.fValue;
        const double loaded = 1.5 * (b * b - m * m) / 2;
        EXPECT_NEAR(PublishedAmount() / loaded, 1, 1e-6);
        // The co-solute has moved: less at the meniscus, more at the bottom.
        EXPECT_LT(SolventGradientParams.pCosoluteConc[1], 1.4);
        EXPECT_GT(SolventGradientParams.pCosoluteConc[200], 1.6);
    }
}

// The ideal co-solute's plateau falls as exp(-2 s w^2 t) in the sector.
TEST_F(CosoluteGradient, PlateauOfTheIdealCosolute) {
    Allocate(200, false);
    Load(1.0);
    Start(4, 6e-7, {1200, 2400, 3600});
    SolventGradientParams.dCosoluteSed = 0.2;
    SolventGradientParams.dCosoluteDiff = 1e-6;
    SolventGradientParams.dCosoluteLoading = 1.0;
    SolventGradientParams.nCosoluteGridPoints = 400;
    RunLammFE();
    ASSERT_FALSE(LammSolverState.bSolverFailed);
    const SolventGradientParamsRecord& p = SolventGradientParams;
    const double t = p.dCosoluteTime;
    ASSERT_NEAR(t, 3600, 1e-6);
    const double plateau = std::exp(-2 * 0.2e-13 * gstest::Omega2() * t);
    const int mid = 200;  // 6.6 cm
    ASSERT_NEAR(p.pCosoluteGrid[mid], 6.6, 0.005);
    EXPECT_NEAR(p.pCosoluteConc[mid] / plateau, 1, 1e-4);
}

// The same transport on the same uniform grid over the same intervals: the
// ideal co-solute and the fixed-grid solver's species of equal s and D.
TEST_F(CosoluteGradient, IdealCosoluteMovesAsASpeciesOfTheSameSAndD) {
    constexpr int kPoints = 250;
    Allocate(kPoints, false);
    Load(1.0);
    Start(5, 5e-7, {3600, 7200, 10800});
    SolventGradientParams.dCosoluteSed = 5;
    SolventGradientParams.dCosoluteDiff = 5e-7;
    SolventGradientParams.dCosoluteLoading = 1.0;
    SolventGradientParams.nCosoluteGridPoints = kPoints;
    RunLammFE();
    ASSERT_FALSE(LammSolverState.bSolverFailed);
    ASSERT_EQ(snapshots.size(), 3u);
    const SolventGradientParamsRecord& p = SolventGradientParams;
    double worst = 0;
    for (int i = 1; i <= kPoints; ++i) {
        ASSERT_NEAR(p.pCosoluteGrid[i], LammSolverArrays.pRadius[i], 1e-12);
        worst = std::max(worst, std::fabs(p.pCosoluteConc[i] - LammSolverArrays.pConc[i]));
    }
    EXPECT_LT(worst, 1e-9);
    // The boundary has left the meniscus.
    EXPECT_LT(p.pCosoluteConc[10], 0.01);
}

// The nonideal component's CsCl laws are its own switch: a co-solute with
// polynomials of s = D = 0 stays where it was loaded while they are on.
TEST_F(CosoluteGradient, TheNonidealComponentsCsClSwitchIsNotTheCosolutes) {
    const std::string folder = ::testing::TempDir() + "cosolute_still_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/s.dat") << "0\n";
    std::ofstream(folder + "/d.dat") << "0\n";
    AssocParams.bPolynomialLaws = 1;
    AssocParams.bCsClLaws = 1;
    SolventGradientParamsRecord& p = SolventGradientParams;
    p.bNonidealCosolute = 1;
    p.bCsClCosolute = 0;
    p.szSedCoefficientFile = folder + "/s.dat";
    p.szDiffCoefficientFile = folder + "/d.dat";
    p.dCosoluteLoading = 1.5;
    LammSolverState.dRpm = gstest::kRpm;
    ASSERT_TRUE(InitCosoluteGradient());
    LammSolverState.dTime = 3600;
    StepCosoluteGradient();
    for (int i = 1; i <= p.nCosoluteGridPoints; ++i) {
        EXPECT_NEAR(p.pCosoluteConc[i], 1.5, 1e-12) << i;
    }
    EXPECT_EQ(p.bCsClCosolute, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
