// The working copies of the M* display: the loaded scans extended with zero
// signal to the meniscus and the bottom, with the fitting-window indices
// following the added points.
#include <gtest/gtest.h>

#include "data/data_set.h"
#include "mstar_fixture.h"

namespace {

class MstarWorkingCopies : public MstarFixture {};

TEST_F(MstarWorkingCopies, DataAboveTheMeniscusGainPointsDownToIt) {
    EqProfile profile;
    profile.from = 6.9505;
    LoadEq({profile});
    Enter();
    constexpr int p = 51;
    EXPECT_EQ(pnMstarPrepended[1], p);
    EXPECT_NEAR(ppMstarRadius[1][1], 6.90 - 0.0005, 1e-5);
    for (int j = 1; j <= p; ++j) {
        EXPECT_EQ(ppMstarSignal[1][j], 0.0f) << j;
        if (j > 1) {
            EXPECT_NEAR(ppMstarRadius[1][j] - ppMstarRadius[1][j - 1], 0.001, 1e-5) << j;
        }
    }
    EXPECT_EQ(ppMstarRadius[1][p + 1], ppRadius[1][1]);
    EXPECT_EQ(ppMstarSignal[1][p + 1], ppData[1][1]);
    EXPECT_EQ(piMstarFirst[1], piFitFirst[1] + p);
    EXPECT_EQ(piMstarLast[1], piFitLast[1] + p);
    EXPECT_EQ(ppMstarRadius[1][piMstarFirst[1]], ppRadius[1][piFitFirst[1]]);
    EXPECT_EQ(ppMstarRadius[1][piMstarLast[1]], ppRadius[1][piFitLast[1]]);
    // The data end 0.005 cm before the bottom: points up to it are appended.
    const int n = pnMstarPoints[1];
    EXPECT_GT(n, pnPoints[1] + p);
    EXPECT_GE(ppMstarRadius[1][n], 7.20f - 1e-5f);
    EXPECT_LT(ppMstarRadius[1][n - 1], 7.20f);
    EXPECT_EQ(ppMstarSignal[1][n], 0.0f);
}

TEST_F(MstarWorkingCopies, DataReachingMeniscusAndBottomGainNothing) {
    EqProfile profile;
    profile.from = 6.90;
    profile.to = 7.20;
    LoadEq({profile});
    Enter();
    EXPECT_EQ(pnMstarPrepended[1], 0);
    EXPECT_EQ(pnMstarPoints[1], pnPoints[1]);
    EXPECT_EQ(piMstarFirst[1], piFitFirst[1]);
    EXPECT_EQ(piMstarLast[1], piFitLast[1]);
}

}  // namespace
