// The kernel and normal-equations blocks: one zeroed allocation each, carved
// in the documented order; refusals that show their box (or none) and never
// end the program; releases that are harmless when repeated.
#include "distributions/work_blocks.h"

#include <climits>

#include "distribution_fixture.h"

namespace {

using distribution_test::DistributionTest;
using platform::headless::Event;

using WorkBlocks = DistributionTest;

TEST_F(WorkBlocks, NormalEquationsAreOneZeroedBlockCarvedInTableOrder) {
    ASSERT_TRUE(AllocNormalEquations(3, 2, 4));
    ASSERT_EQ(nNormalEquationsBlockSize, 108);
    const double* block = pNormalEquationsBlock;
    for (int k = 0; k < 108; ++k) {
        EXPECT_EQ(block[k], 0) << k;
    }
    // (array, offset of its element 0 from the block start, row stride)
    struct Carved {
        const char* name;
        const double* start;
        long offset;
    };
    const Carved vectors[] = {
        {"pDataScanMeans", pDataScanMeans, 24},
        {"pDataPointMeans", pDataPointMeans, 27},
        {"pNormalRhs", pNormalRhs, 32},
        {"pContiSolution", pContiSolution, 60},
        {"pNNLSGradient", pNNLSGradient, 64},
        {"pNNLSWorkRhs", pNNLSWorkRhs, 80},
        {"pNNLSDiag", pNNLSDiag, 84},
        {"pNNLSWorkSolution", pNNLSWorkSolution, 88},
        {"pNNLSTrial", pNNLSTrial, 92},
        {"pKernelGrandMeans", pKernelGrandMeans, 96},
        {"pMaxEntStepRhs", pMaxEntStepRhs, 100},
        {"pContiSolution2", pContiSolution2, 104},
    };
    for (const Carved& v : vectors) {
        EXPECT_EQ(v.start - block, v.offset) << v.name;
    }
    struct Rows {
        const char* name;
        double** rows;
        long offset;
        long stride;
    };
    const Rows matrices[] = {{"ppKernelScanMeans", ppKernelScanMeans, 0, 3},
                             {"ppKernelPointMeans", ppKernelPointMeans, 9, 5},
                             {"ppNormalMatrix", ppNormalMatrix, 36, 4},
                             {"ppNormalMatrixCopy", ppNormalMatrixCopy, 48, 4},
                             {"ppNNLSWork", ppNNLSWork, 68, 4}};
    for (const Rows& m : matrices) {
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(m.rows[i] - block, m.offset + (i - 1) * m.stride) << m.name << " row " << i;
        }
    }
    ASSERT_NE(piNNLSPassive, nullptr);
    EXPECT_EQ(piNNLSPassive[3], 0);
}

TEST_F(WorkBlocks, ReleasingTwiceOrWithoutABlockIsHarmless) {
    FreeNormalEquations(3);
    FreeKernelArrays(3);
    ASSERT_TRUE(AllocNormalEquations(3, 2, 4));
    ASSERT_TRUE(AllocKernelArrays(3, 2, 4));
    for (int round = 0; round < 2; ++round) {
        FreeNormalEquations(3);
        FreeKernelArrays(3);
        EXPECT_EQ(ppNormalMatrix, nullptr);
        EXPECT_EQ(pContiSolution2, nullptr);
        EXPECT_EQ(piNNLSPassive, nullptr);
        EXPECT_EQ(pNormalEquationsBlock, nullptr);
        EXPECT_EQ(ContiKernel, nullptr);
    }
    // A new allocation replaces an old one without leaking or touching it.
    ASSERT_TRUE(AllocNormalEquations(2, 1, 1));
    ASSERT_TRUE(AllocNormalEquations(4, 3, 2));
    EXPECT_EQ(nNormalEquationsBlockSize, 5 * (3 + 2 + 12 + 12));
}

// Sizes whose product does not fit in memory at all (or negative ones) are
// refused before anything is allocated; the box is shown in batch mode too.
TEST_F(WorkBlocks, RefusedNormalEquationsShowTheirBoxAndGoOn) {
    const struct {
        int n, scans, points;
    } refused[] = {{INT_MAX, INT_MAX, INT_MAX}, {-1, 2, 4}, {3, -2, 4}, {INT_MAX - 1, 1, 1}};
    for (std::uint8_t batch : {0, 1}) {
        bBatchMode = batch;
        for (const auto& r : refused) {
            session.clearTranscript();
            EXPECT_FALSE(AllocNormalEquations(r.n, r.scans, r.points)) << r.n;
            const auto boxes = session.events(Event::Kind::Box);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text,
                      "could not allocate arrays, increase memory or take fewer scans");
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(ppNormalMatrix, nullptr);
            EXPECT_EQ(iFitErrorCode, 0);
        }
    }
    EXPECT_TRUE(AllocNormalEquations(3, 2, 4));
}

TEST_F(WorkBlocks, KernelRowsLieInTheBlockUnknownByUnknown) {
    ASSERT_TRUE(AllocKernelArrays(2, 3, 4));
    // Unknown 1 scan 1, unknown 1 scan 2, ..., unknown 2 scan 1: rows of 5 floats.
    const float* start = ContiKernel[1][1];
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(ContiKernel[i][j] - start, ((i - 1) * 3 + (j - 1)) * 5) << i << " " << j;
            for (int k = 0; k <= 4; ++k) {
                EXPECT_EQ(ContiKernel[i][j][k], 0);
            }
        }
    }
    ContiKernel[2][3][4] = 7;
    // Again with another count: the old rows go with their own count.
    ASSERT_TRUE(AllocKernelArrays(5, 1, 2));
    EXPECT_EQ(ContiKernel[5][1][2], 0);
    FreeKernelArrays(1);
    EXPECT_EQ(ContiKernel, nullptr);
}

TEST_F(WorkBlocks, RefusedKernelBlockShowsNothing) {
    EXPECT_FALSE(AllocKernelArrays(INT_MAX, INT_MAX, INT_MAX));
    EXPECT_FALSE(AllocKernelArrays(2, -1, 4));
    EXPECT_EQ(ContiKernel, nullptr);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
    EXPECT_TRUE(AllocKernelArrays(2, 1, 1));
}

}  // namespace
