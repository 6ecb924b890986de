// The interference repairs: whole-fringe offsets between scans, fringe jumps
// inside a scan, jitter, and the rows of a grid of their own kept in step.
#include <cmath>
#include <limits>

#include "data/scan_repair.h"
#include "data_tools_fixture.h"

namespace {

struct OffsetCase {
    float difference;  // second scan against the first at the reference radius
    float expectedShift;
};

class AlignOffsetsTest : public DataToolsTest, public ::testing::WithParamInterface<OffsetCase> {};

}  // namespace

TEST_P(AlignOffsetsTest, WholeFringesAreRemovedAgainstTheEarliestScan) {
    const OffsetCase c = GetParam();
    LoadScans({"a.ip1", "b.ip1"},
              {Scan('P', 200, Constant(1.0f + c.difference)), Scan('P', 100, Constant(1.0f))});
    ASSERT_EQ(piScanOrder[1], 2);
    AlignInterferenceOffsets(0, 6.5f);
    EXPECT_NEAR(ppData[1][50], 1.0f + c.difference + c.expectedShift, 1e-5);
    EXPECT_NEAR(ppData[2][50], 1.0f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, AlignOffsetsTest,
                         ::testing::Values(OffsetCase{2.4f, -2.0f}, OffsetCase{0.5f, 0.0f},
                                           OffsetCase{-0.6f, 1.0f}, OffsetCase{-2.5f, 3.0f}));

TEST_F(DataToolsTest, AlignmentBeyondTheDataUsesTheLastPointAndAddsTheConstant) {
    LoadScans({"a.ip1", "b.ip1"}, {Scan('P', 100, Constant(0)), Scan('P', 200, Constant(3.1f))});
    AlignInterferenceOffsets(0.25f, 99.0f);
    EXPECT_NEAR(ppData[2][1], 0.35f, 1e-5);
    EXPECT_NEAR(ppData[1][1], 0.25f, 1e-6);
    EXPECT_EQ(statisticsUpdates, 1);
}

namespace {

struct JumpCase {
    std::vector<float> data;
    float threshold;
    std::vector<float> expected;
};

class FringeJumpTest : public DataToolsTest, public ::testing::WithParamInterface<JumpCase> {};

}  // namespace

TEST_P(FringeJumpTest, JumpsWithinTheFitRangeAreRemoved) {
    const JumpCase c = GetParam();
    const std::vector<float> data = c.data;
    const int n = static_cast<int>(data.size());
    LoadScans({"a.ip1"},
              {Scan(
                  'P', 100,
                  [data](float r) {
                      return data[static_cast<std::size_t>(std::lround((r - 6.0f) / 0.01f))];
                  },
                  6.0f, 0.01f, n)});
    FitLeftLim = 5.0f;
    FitRightLim = 8.0f;
    piFitFirst[1] = 1;
    piFitLast[1] = n;
    RemoveFringeJumps(c.threshold, false);
    for (int k = 1; k <= n; ++k) {
        if (std::isfinite(c.expected[k - 1])) {
            EXPECT_NEAR(ppData[1][k], c.expected[k - 1], 1e-5) << "point " << k;
        } else {
            EXPECT_EQ(ppData[1][k], c.expected[k - 1]) << "point " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FringeJumpTest,
    ::testing::Values(
        // A jump of one fringe at the fifth point.
        JumpCase{{0.0f, 0.1f, 0.0f, 0.1f, 1.1f, 1.2f}, 0.8f, {0.0f, 0.1f, 0.0f, 0.1f, 0.1f, 0.2f}},
        // 2.1 fringes: two fringes over the same point.
        JumpCase{{0, 0, 0, 0, 2.1f, 2.1f}, 0.8f, {0, 0, 0, 0, 0.1f, 0.1f}},
        // Downward jumps are raised.
        JumpCase{{0, 0, 0, 0, -1.0f, -1.0f}, 0.8f, {0, 0, 0, 0, 0, 0}},
        // A threshold of 0.3 is taken as 0.5: 0.45 stays.
        JumpCase{{0, 0, 0, 0, 0.45f, 0.45f}, 0.3f, {0, 0, 0, 0, 0.45f, 0.45f}},
        // Values whole fringes cannot move are left, and the routine ends.
        JumpCase{{0, 0, 0, 0, 1e30f, 0}, 0.8f, {0, 0, 0, 0, 1e30f, 0}}));

TEST_F(DataToolsTest, FringeJumpsNeedBothFitLimits) {
    LoadScans({"a.ip1"}, {Scan('P', 100, [](float r) { return r > 6.5f ? 1.0f : 0.0f; })});
    FitLeftLim = 0;
    RemoveFringeJumps(0.8f, false);
    EXPECT_EQ(ppData[1][101], 1.0f);
}

TEST_F(DataToolsTest, JitterOffsetsGoIntoTheRadialNoise) {
    LoadScans({"a.ip1", "b.ip1", "c.ip1"},
              {Scan('P', 100, Constant(0.2f)), Scan('P', 200, Constant(0.5f)),
               Scan('P', 300, Constant(-0.1f))});
    EliminateJitter(6.2f, 6.4f);
    EXPECT_EQ(pRINoise[1], 0.0f);
    EXPECT_NEAR(pRINoise[2], 0.3f, 1e-5);
    EXPECT_NEAR(pRINoise[3], -0.3f, 1e-5);
    EXPECT_NEAR(ppData[2][40], 0.2f, 1e-5);
    EXPECT_NEAR(ppData[3][40], 0.2f, 1e-5);
}

TEST_F(DataToolsTest, JitterChangesNothingForAbsorbanceOrAnEmptyRegion) {
    LoadScans({"a.ip1", "b.ip1"}, {Scan('P', 100, Constant(0)), Scan('P', 200, Constant(1))});
    EliminateJitter(6.4f, 6.2f);  // reversed
    EliminateJitter(9.0f, 9.5f);  // beyond the grid
    EXPECT_EQ(ppData[2][10], 1.0f);
    EXPECT_EQ(pRINoise[2], 0.0f);
    FreeDataSet();
    LoadScans({"a.ra1", "b.ra1"}, {Scan('R', 100, Constant(0)), Scan('R', 200, Constant(1))});
    EliminateJitter(6.2f, 6.4f);
    EXPECT_EQ(ppData[2][10], 1.0f);
}

TEST_F(DataToolsTest, RowsOfAGridOfTheirOwnFollowTheRepair) {
    // Scans of different lengths are put on a grid of their own.
    LoadScans({"a.ip1", "b.ip1"},
              {Scan('P', 100, Constant(0)), Scan('P', 200, Constant(2.4f), 6.0f, 0.01f, 91)});
    ASSERT_EQ(bNeedsCommonGrid, 1);
    AlignInterferenceOffsets(0, 6.5f);
    EXPECT_NEAR(ppGridData[2][nGridPoints / 2], 0.4f, 1e-5);
}
