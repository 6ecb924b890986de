// The global solvers' work arrays and radial grids: allocation by model,
// refusal of grids too small to solve on, the four grid shapes, the
// optimized regrid toward the bottom and the compression against it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/global_solver_arrays.h"
#include "platform/headless/headless.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Each test sets the global model flags and the point count, has the work arrays built, and reads
// the resulting radii back out of the global record. Allocation works from the flags and the
// count, so both have to be set before it; a changed grid shape alone needs only the radii made
// again in the arrays already held. Regridding and compression act on whatever grid is in place,
// so their tests allocate first and compare copies taken before and after.
class GlobalSolverGrid : public ::testing::Test {
  protected:
    // The arrays go first, while the old flags still stand: an allocation that finds arrays held
    // under a changed model flag fails.
    void SetUp() override {
        FreeLammArrays();
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        bModelMonomerDimer = bModelMonomerTrimer = bModelSelfAssoc124 = bModelSelfAssoc148 = 0;
        bModelHeteroAB = bModelNonidealSingle = 0;
        bDlsData = 0;
        dSGrid = 0;
        bTrackTotalAmount = 0;
        LammGridShape = LammGridShapeRecord{};
        LammSolverState.nGridPoints = 1000;
        // Freeing the arrays leaves this count as it was, so it is cleared separately.
        LammSolverState.nAllocatedPoints = 0;
        UseFixedGrid();
    }

    static void UseFixedGrid() {
        bClaverie = 1;
        bMovingHat = 0;
    }

    // A copy, so that it outlives a later regrid. The arrays count from 1: n points give n + 1
    // values, and slot 0 is carried along so that r[i] is point i. The arrays must be allocated.
    static std::vector<double> Grid() {
        const int n = LammSolverState.nAllocatedPoints;
        return std::vector<double>(LammSolverArrays.pRadius, LammSolverArrays.pRadius + n + 1);
    }

    // Every point of the grid above the one before it.
    static void ExpectRising(const std::vector<double>& r) {
        // Starts at 2 because slot 0 is no grid point. A failed assertion leaves only this helper,
        // not the test that called it.
        for (std::size_t i = 2; i < r.size(); ++i) {
            ASSERT_GT(r[i], r[i - 1]) << "point " << i;
        }
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(GlobalSolverGrid, ResizeBeforeAllocationChangesNothing) {
    // The refused size must not be stored either, or the next allocation would use 500 points.
    EXPECT_FALSE(ResizeLammGrid(500));
    EXPECT_EQ(LammSolverState.nGridPoints, 1000);
    EXPECT_EQ(LammSolverArrays.bArraysAllocated, 0);
}

TEST_F(GlobalSolverGrid, GridsUnderThreePointsAreRefused) {
    for (const int n : {0, 1, 2}) {
        LammSolverState.nGridPoints = n;
        EXPECT_FALSE(AllocLammArrays()) << n;
        EXPECT_EQ(LammSolverArrays.bArraysAllocated, 0) << n;
        EXPECT_EQ(LammSolverArrays.pRadius, nullptr) << n;
    }
    // The smallest grid accepted: two intervals of 0.6 cm, with points at 6.0, 6.6 and 7.2. The
    // bottom is held in single precision, so the last point is compared with that value and not
    // with 7.2.
    LammSolverState.nGridPoints = 3;
    ASSERT_TRUE(AllocLammArrays());
    const std::vector<double> r = Grid();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1], 6.0);
    EXPECT_NEAR(r[2], 6.6, 1e-6);
    EXPECT_EQ(r[3], double(Bottom.fValue));
    for (const int n : {0, 1, 2}) {
        EXPECT_FALSE(ResizeLammGrid(n)) << n;
        // The arrays in use stay as they were.
        EXPECT_EQ(LammSolverArrays.bArraysAllocated, 1) << n;
        EXPECT_EQ(LammSolverState.nGridPoints, 3) << n;
    }
}

TEST_F(GlobalSolverGrid, FixedAndCellCentredGrids) {
    ASSERT_TRUE(AllocLammArrays());
    std::vector<double> r = Grid();
    EXPECT_EQ(r[1], double(Meniscus.fValue));
    EXPECT_EQ(r[1000], double(Bottom.fValue));
    // The ends are grid points here, so 1000 points make 999 intervals.
    EXPECT_NEAR(r[2] - r[1], 1.2 / 999, 1e-9);
    EXPECT_EQ(LammGridShape.bNonUniformGrid, 0);

    // With both flags off the points are the centres of 1000 cells 0.0012 cm wide, so the first
    // lies half a cell inside the meniscus at 6.0006 and the last at 7.1994.
    bClaverie = 0;
    MakeLammRadialGrid();
    r = Grid();
    const double b = Bottom.fValue;
    EXPECT_NEAR(r[1], 6.0 + 0.5 * (b - 6.0) / 1000, 1e-9);
    EXPECT_NEAR(r[1000], b - 0.5 * (b - 6.0) / 1000, 1e-9);
    ExpectRising(r);
}

TEST_F(GlobalSolverGrid, MovingHatEndRatiosFollowTheSignOfTheGridS) {
    bMovingHat = 1;
    bClaverie = 0;
    LammSolverState.nGridPoints = 200;
    ASSERT_TRUE(AllocLammArrays());
    ASSERT_NE(LammSolverArrays.pHatGrid, nullptr);
    // The 199 ratios between 200 points must multiply to 7.2 / 6.0. The end ratios, q to the 0.5
    // and q to the 1.5, together make q squared, which leaves q for each of the 197 between them.
    const double q = std::pow(7.2 / 6.0, 1.0 / 199);
    for (const double s : {0.0, 2.5, -1.0}) {
        dSGrid = s;
        MakeLammRadialGrid();
        const std::vector<double> r = Grid();
        // A grid s of zero counts as positive: the short interval is then at the meniscus and the
        // long one at the bottom, and a negative s swaps them.
        const double first = s >= 0 ? 0.5 : 1.5;
        EXPECT_NEAR(r[2] / r[1], std::pow(q, first), 1e-6) << s;
        EXPECT_NEAR(r[200] / r[199], std::pow(q, 2 - first), 1e-6) << s;
        EXPECT_NEAR(r[3] / r[2], q, 1e-9) << s;
        ExpectRising(r);
    }
}

TEST_F(GlobalSolverGrid, RegridOnlyResizesWhereItDoesNotApply) {
    ASSERT_TRUE(AllocLammArrays());
    const struct {
        const char* name;
        float rR;
        int n;
        bool movingHat;
    } cases[] = {{"at the meniscus", 6.0f, 1000, false},
                 {"inside the meniscus", 5.9f, 1000, false},
                 {"fewer than 50 points", 6.2f, 40, false},
                 {"moving hat", 6.2f, 1000, true}};
    // The flags are set before the resize so that it builds the grid of that case. At or inside
    // the meniscus the growth rule has no use, since it divides by the distance of the radius from
    // the meniscus.
    for (const auto& c : cases) {
        bMovingHat = c.movingHat;
        bClaverie = !c.movingHat;
        ASSERT_TRUE(ResizeLammGrid(c.n));
        EXPECT_EQ(RegridLammTowardBottom(c.rR), c.n) << c.name;
        EXPECT_EQ(LammSolverState.nAllocatedPoints, c.n) << c.name;
        EXPECT_EQ(LammGridShape.bNonUniformGrid, 0) << c.name;
    }
}

TEST_F(GlobalSolverGrid, RegridGrowsTheSpacingBeyondTheRadius) {
    ASSERT_TRUE(AllocLammArrays());
    // Wider intervals cover the column with fewer points, so the returned count replaces the old
    // 1000 in all that follows.
    const int n = RegridLammTowardBottom(6.2f);
    EXPECT_LT(n, 1000);
    EXPECT_GT(n, 50);
    EXPECT_EQ(LammGridShape.bNonUniformGrid, 1);
    EXPECT_EQ(LammGridShape.bBottomRefined, 0);
    const std::vector<double> r = Grid();
    ASSERT_EQ(static_cast<int>(r.size()), n + 1);
    EXPECT_EQ(r[1], 6.0 + 0.0);
    EXPECT_EQ(r[n], double(Bottom.fValue));
    ExpectRising(r);
    const double h = (double(Bottom.fValue) - Meniscus.fValue) / 999;
    // Uniform with the old spacing up to the radius; near the bottom the
    // spacing has grown by sqrt((R - m) / (rR - m) * rR / R) with R = b.
    EXPECT_NEAR(r[100] - r[99], h, 1e-9);
    // Here 6 * 0.861 = 5.17, whose root is about 2.27: the spacing near the bottom is a little
    // over twice h.
    const double growth = std::sqrt((7.2 - 6.0) / (6.2 - 6.0) * 6.2 / 7.2);
    EXPECT_NEAR((r[n - 1] - r[n - 2]) / h, growth, 0.02);
    // The next allocation builds an ordinary grid again.
    ASSERT_TRUE(ResizeLammGrid(n));
    EXPECT_EQ(LammGridShape.bNonUniformGrid, 0);
}

TEST_F(GlobalSolverGrid, RegridBelowFiftyPointsGivesFiftyUniformPoints) {
    // From 60 points the growing spacing would need only some two dozen, so the lower limit of 50
    // takes over and the grid is uniform, with 49 intervals.
    LammSolverState.nGridPoints = 60;
    ASSERT_TRUE(AllocLammArrays());
    EXPECT_EQ(RegridLammTowardBottom(6.05f), 50);
    EXPECT_EQ(LammGridShape.bNonUniformGrid, 0);
    const std::vector<double> r = Grid();
    EXPECT_NEAR(r[2] - r[1], 1.2 / 49, 1e-6);
    EXPECT_EQ(r[50], double(Bottom.fValue));
}

TEST_F(GlobalSolverGrid, AModelFlagWithoutReallocationFailsAndReleasesAll) {
    ASSERT_TRUE(AllocLammArrays());
    // The flag changes while arrays built without it are held. The failing call releases them,
    // which is why the same call succeeds the second time.
    bModelMonomerTrimer = 1;
    EXPECT_FALSE(AllocLammArrays());
    EXPECT_EQ(LammSolverArrays.bArraysAllocated, 0);
    EXPECT_EQ(LammSolverArrays.pConc, nullptr);
    EXPECT_EQ(LammSolverArrays.pMassDiag, nullptr);
    // Allocated with the flag, the association block is there.
    ASSERT_TRUE(AllocLammArrays());
    EXPECT_NE(LammSolverArrays.pConc2, nullptr);
}

TEST_F(GlobalSolverGrid, BlocksFollowTheModelAndTheMassCurveTheTracking) {
    bModelHeteroAB = 1;
    bMovingHat = 1;
    bClaverie = 0;
    bTrackTotalAmount = 1;
    LammSolverState.nGridPoints = 10;
    ASSERT_TRUE(AllocLammArrays());
    for (int k = 1; k <= LammSolverArraysRecord::kReactingArrays; ++k) {
        ASSERT_NE(LammSolverArrays.pReactingBlock[k], nullptr);
        for (int i = 0; i <= 10; ++i) {
            ASSERT_EQ(LammSolverArrays.pReactingBlock[k][i], 0.0);
        }
    }
    // One array under two names, so it must not be freed through both.
    EXPECT_EQ(LammSolverArrays.pHatGrid, LammSolverArrays.pHatBlock[10]);
    ASSERT_NE(LammSolverArrays.pMassCurve, nullptr);
    FreeLammArrays();
    EXPECT_EQ(LammSolverArrays.pMassCurve, nullptr);
    EXPECT_EQ(LammSolverArrays.pReactingBlock[1], nullptr);
    // The count survives the release; whether arrays exist is told by bArraysAllocated, not by
    // this.
    EXPECT_EQ(LammSolverState.nAllocatedPoints, 10);
}

TEST_F(GlobalSolverGrid, CompressionPacksARefinedGridAgainstTheBottom) {
    ASSERT_TRUE(AllocLammArrays());
    // A uniform grid is not compressed.
    std::vector<double> before = Grid();
    EXPECT_FALSE(CompressLammGridNearBottom(50));
    EXPECT_EQ(Grid(), before);

    // Compression moves points without changing their number, so n still indexes the bottom
    // afterwards.
    const int n = RegridLammTowardBottom(6.2f);
    before = Grid();
    ASSERT_TRUE(CompressLammGridNearBottom(50));
    const std::vector<double> r = Grid();
    EXPECT_EQ(r[1], before[1]);
    EXPECT_EQ(r[n], double(Bottom.fValue));
    ExpectRising(r);
    // Denser against the bottom than before.
    EXPECT_LT(r[n] - r[n - 1], before[n] - before[n - 1]);
}

TEST_F(GlobalSolverGrid, CompressionThatCannotPackLeavesTheGrid) {
    // Hand-made refined grids: one whose stretch reaches the last point, one
    // whose packing root lies beyond q = 10.
    const std::vector<std::vector<double>> grids = {{0, 6.0, 6.001, 6.002, 6.003, 7.2},
                                                    {0, 6.0, 6.1, 6.1101, 7.2}};
    for (const auto& grid : grids) {
        // Slot 0 is not a point: six values make a grid of five.
        LammSolverState.nGridPoints = static_cast<int>(grid.size()) - 1;
        ASSERT_TRUE(AllocLammArrays());
        std::copy(grid.begin(), grid.end(), LammSolverArrays.pRadius);
        // Set by hand, since allocation leaves the flag at 0 and compression would then refuse the
        // grid as uniform, before reaching the case meant here.
        LammGridShape.bNonUniformGrid = 1;
        EXPECT_FALSE(CompressLammGridNearBottom(1.0));
        EXPECT_EQ(Grid(), grid);
        FreeLammArrays();
    }
    // Both refusals are reported by the return value alone, with nothing written to the session's
    // transcript.
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

}  // namespace
