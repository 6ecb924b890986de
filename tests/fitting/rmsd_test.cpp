#include "fitting/rmsd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/data_set.h"
#include "numerics/arrays.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"

namespace {

// Three scans of four points; scan k's residual is k at every point, the
// time order puts scan 3 first.
class Rmsd : public ::testing::Test {
  protected:
    void SetUp() override {
        AllocateScanArrays(3);
        nScans = 3;
        const int order[] = {0, 3, 1, 2};
        for (int i = 1; i <= 3; ++i) {
            pnPoints[i] = 4;
            ppData[i] = vector(1, 4);
            ppFit[i] = vector(1, 4);
            for (int j = 1; j <= 4; ++j) {
                ppData[i][j] = static_cast<float>(i);
                ppFit[i][j] = 0.0f;
            }
            piFitFirst[i] = 1;
            piFitLast[i] = 4;
            piScanOrder[i] = order[i];
        }
    }
    void TearDown() override {
        FreeDataSet();
        bFirstScanIsInitialProfile = initialProfile_;
        bRmsdScanRange = 0;
    }
    modeltest::ModelGlobalsGuard guard;
    std::uint8_t initialProfile_ = bFirstScanIsInitialProfile;
};

TEST_F(Rmsd, OverEveryFitWindowPoint) {
    bFirstScanIsInitialProfile = 0;
    EXPECT_FLOAT_EQ(CalculateRmsd(), std::sqrt((1.0f + 4.0f + 9.0f) / 3.0f));
    EXPECT_FLOAT_EQ(FitControl.fRmsdPoints, 12.0f);
}

TEST_F(Rmsd, LeavesOutTheEarliestScanWhenItIsTheInitialProfile) {
    bFirstScanIsInitialProfile = 1;
    // The earliest scan is scan 3, not scan 1.
    EXPECT_FLOAT_EQ(CalculateRmsd(), std::sqrt((1.0f + 4.0f) / 2.0f));
    EXPECT_FLOAT_EQ(FitControl.fRmsd, std::sqrt(2.5f));
}

TEST_F(Rmsd, NarrowedWindowsAndEmptyWindows) {
    bFirstScanIsInitialProfile = 0;
    piFitFirst[1] = 3;  // two points of scan 1
    piFitFirst[2] = 5;  // none of scan 2
    piFitLast[3] = 1;   // one of scan 3
    EXPECT_FLOAT_EQ(CalculateRmsd(), std::sqrt((2 * 1.0f + 9.0f) / 3.0f));
    piFitFirst[1] = piFitFirst[3] = 5;
    EXPECT_EQ(CalculateRmsd(), 0.0f);
    EXPECT_EQ(FitControl.fRmsdPoints, 0.0f);
}

// Time order: scan 3 (residual 3), scan 1 (1), scan 2 (2). The range counts
// positions of the time order, includes the first scan even when it is the
// initial profile, and is clipped to the loaded scans.
TEST_F(Rmsd, TheScanRangeCountsItsPositionsOnly) {
    const struct {
        int first, last;
        std::uint8_t initialProfile;
        float expected;
    } cases[] = {
        {1, 2, 1, std::sqrt((9.0f + 1.0f) / 2.0f)},
        {2, 3, 0, std::sqrt((1.0f + 4.0f) / 2.0f)},
        {3, 3, 0, 2.0f},
        {0, 7, 0, std::sqrt((1.0f + 4.0f + 9.0f) / 3.0f)},
        {3, 2, 0, 0.0f},
    };
    for (const auto& c : cases) {
        bRmsdScanRange = 1;
        iRmsdFirstScan = c.first;
        iRmsdLastScan = c.last;
        bFirstScanIsInitialProfile = c.initialProfile;
        EXPECT_FLOAT_EQ(CalculateRmsd(), c.expected) << c.first << ".." << c.last;
    }
    bRmsdScanRange = 0;
    bFirstScanIsInitialProfile = 0;
    EXPECT_FLOAT_EQ(CalculateRmsd(), std::sqrt((1.0f + 4.0f + 9.0f) / 3.0f));
}

TEST(RmsdWithoutData, IsZero) {
    modeltest::ModelGlobalsGuard guard;
    FreeDataSet();
    EXPECT_EQ(CalculateRmsd(), 0.0f);
}

}  // namespace
