// The noise subtractions on loaded scans: TI noise taken out once and put
// back as the sum of what was taken, RI offsets, the baseline, residuals that
// never move, and interference scans whose grid rows are their data.
#include <cmath>
#include <string>
#include <vector>

#include "data/data_tool_hooks.h"
#include "data/noise_subtraction.h"
#include "data_tools_fixture.h"

namespace {

class NoiseSubtractionTest : public DataToolsTest {
  protected:
    // A straight line in the radius. With the levels 1, 2 and 3 that Load uses, the mean over the
    // scans is 2 + 0.1 r.
    static TestScan NoisyScan(double time, char type, float level) {
        return DataToolsTest::Scan(type, time, [level](float r) { return level + 0.1f * r; });
    }

    void SetUp() override {
        DataToolsTest::SetUp();
        // A fresh table first, so that no hook set elsewhere remains. The two hooks only record:
        // one counts the calls, the other keeps the ranges it was given.
        DataToolHooks = DataToolHookTable{};
        DataToolHooks.calculateTINoise = [this] { ++statisticsUpdates; };
        DataToolHooks.showDataRange = [this](float x0, float x1, float y0, float y1) {
            shownRanges.push_back({x0, x1, y0, y1});
        };
        bLinearBaseline = 0;
    }
    void TearDown() override {
        // The flag is a global that some tests switch on; left set, it would reach tests that
        // expect no baseline.
        bLinearBaseline = 0;
        DataToolsTest::TearDown();
    }

    void Load(char type) {
        // Type P gives interference scans, whose grid rows are the data arrays themselves; type R
        // gives scans with grid rows of their own.
        const std::string ext = type == 'P' ? ".ip2" : ".ra2";
        LoadScans({"a" + ext, "b" + ext, "c" + ext},
                  {NoisyScan(100, type, 1), NoisyScan(200, type, 2), NoisyScan(300, type, 3)});
        ASSERT_EQ(nScans, 3);
        // A fit of its own, so that data and fit differ.
        for (int i = 1; i <= nScans; ++i) {
            for (int k = 1; k <= pnPoints[i]; ++k) {
                ppFit[i][k] = 0.5f * ppData[i][k];
            }
        }
    }

    // A linear TI profile on the grid: interpolation onto the scans is exact.
    static void SetTINoise(float a, float b) {
        // a is the noise at radius 6.0 and b its slope, so a = 0.2 and b = 0.5 give 0.45 at 6.5.
        for (int k = 1; k <= nGridPoints; ++k) {
            pTINoise[k] = a + b * (pGridRadius[k] - 6.0f);
        }
    }

    // Scans keep their index from 1, but points shift to 0: arrays[i][k] is copy[i][k - 1]. That
    // is why the tests compare ppData[i][7] with before[i][6].
    static std::vector<std::vector<float>> Copy(const std::vector<float*>& arrays) {
        std::vector<std::vector<float>> copy(nScans + 1);
        for (int i = 1; i <= nScans; ++i) {
            copy[i].assign(arrays[i] + 1, arrays[i] + pnPoints[i] + 1);
        }
        return copy;
    }

    // Data minus fit of every point.
    static std::vector<std::vector<float>> Differences() {
        std::vector<std::vector<float>> d(nScans + 1);
        for (int i = 1; i <= nScans; ++i) {
            for (int k = 1; k <= pnPoints[i]; ++k) {
                d[i].push_back(ppData[i][k] - ppFit[i][k]);
            }
        }
        return d;
    }

    static void ExpectNear(const std::vector<std::vector<float>>& a,
                           const std::vector<std::vector<float>>& b, float tolerance) {
        for (int i = 1; i <= nScans; ++i) {
            for (std::size_t k = 0; k < a[i].size(); ++k) {
                // The first point that is off ends the comparison, but only this helper returns;
                // the calling test goes on.
                ASSERT_NEAR(a[i][k], b[i][k], tolerance) << "scan " << i << " point " << k + 1;
            }
        }
    }

    struct Range {
        float x0, x1, y0, y1;
    };
    std::vector<Range> shownRanges;
};

}  // namespace

TEST_F(NoiseSubtractionTest, TINoiseTwiceSubtractsOnce) {
    Load('R');
    FitControl.bFitTINoise = 1;
    SetTINoise(0.2f, 0.5f);
    const auto before = Copy(ppData);
    SubtractTINoise();
    // The noise is taken out of the expectation once and compared after both calls. The second
    // call finds pTINoise at 0, because the first moved it to pTINoiseRemoved.
    auto expected = before;
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            expected[i][k - 1] -= 0.2f + 0.5f * (ppRadius[i][k] - 6.0f);
        }
    }
    ExpectNear(Copy(ppData), expected, 2e-5f);
    SubtractTINoise();
    ExpectNear(Copy(ppData), expected, 2e-5f);
    const int k = nGridPoints / 2;
    EXPECT_EQ(pTINoise[k], 0.0f);
    EXPECT_NEAR(pTINoiseRemoved[k], 0.2f + 0.5f * (pGridRadius[k] - 6.0f), 1e-6);
    // The copied grid rows moved with the data.
    EXPECT_NEAR(pGridMean[k], 2.0f + 0.1f * pGridRadius[k] - pTINoiseRemoved[k], 1e-4);
    // The second call changes no data but still updates the statistics and shows the range.
    EXPECT_EQ(statisticsUpdates, 2);
    EXPECT_EQ(shownRanges.size(), 2u);
}

TEST_F(NoiseSubtractionTest, RestoreGivesBackTheSumOfTwoSubtractions) {
    Load('R');
    FitControl.bFitTINoise = 1;
    const auto before = Copy(ppData);
    SetTINoise(0.2f, 0.0f);
    SubtractTINoise();
    SetTINoise(0.0f, 0.3f);  // what a second fit found
    SubtractTINoise();
    const int k = nGridPoints / 3;
    // Halfway, at radius 6.5, the two subtractions add up to 0.2 + 0.15 = 0.35. Restoring must put
    // back this sum and not just the last part, and hand it to pTINoise again.
    const float sum = 0.2f + 0.3f * (pGridRadius[k] - 6.0f);
    EXPECT_NEAR(pTINoiseRemoved[k], sum, 1e-6);
    RestoreTINoise();
    ExpectNear(Copy(ppData), before, 2e-5f);
    EXPECT_NEAR(pTINoise[k], sum, 1e-6);
    EXPECT_EQ(pTINoiseRemoved[k], 0.0f);
}

TEST_F(NoiseSubtractionTest, EveryRoutineLeavesTheResidualsAlone) {
    Load('R');
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    bLinearBaseline = 1;
    const auto residuals = Differences();
    // Each routine must shift data and fit by the same amount, since a shift of the data alone
    // would change their difference.
    const std::vector<void (*)()> routines = {SubtractTINoise, SubtractRINoise, RestoreTINoise,
                                              SubtractAllSystematicNoise, SubtractBaseline};
    for (auto routine : routines) {
        // Filled again for every routine, because the ones before it set what they subtracted to 0
        // and would leave nothing to test. The data are not reset, so the routines run one on top
        // of the other.
        SetTINoise(0.05f, 0.1f);
        pRINoise[1] = 0.01f;
        pRINoise[3] = -0.02f;
        Baseline.fValue = 0.03f;
        routine();
        ExpectNear(Differences(), residuals, 2e-5f);
    }
}

TEST_F(NoiseSubtractionTest, RINoiseOffsetsAreTakenOutAndZeroed) {
    Load('R');
    bFitRINoise = 1;
    const auto before = Copy(ppData);
    pRINoise[1] = 0.1f;
    pRINoise[2] = -0.2f;
    pRINoise[3] = 0.3f;
    SubtractRINoise();
    for (int i = 1; i <= nScans; ++i) {
        EXPECT_EQ(pRINoise[i], 0.0f);
        // The offsets are 0.1, -0.2 and 0.3: scans 1 and 3 follow 0.1 * i, scan 2 is the
        // exception.
        EXPECT_NEAR(ppData[i][7], before[i][6] - (i == 2 ? -0.2f : 0.1f * static_cast<float>(i)),
                    1e-6);
    }
}

TEST_F(NoiseSubtractionTest, SharedInterferenceRowsChangeOnce) {
    Load('P');
    // Without a common grid the rows are not interpolated copies, so a routine that handled both
    // data and grid rows would change the same memory twice.
    ASSERT_EQ(bNeedsCommonGrid, 0);
    bFitRINoise = 1;
    FitControl.bFitTINoise = 1;
    const auto before = Copy(ppData);
    pRINoise[2] = 0.25f;
    SetTINoise(0.1f, 0.0f);
    SubtractAllSystematicNoise();
    // Grid rows are the data arrays: each point lost its noise exactly once.
    for (int k = 1; k <= pnPoints[2]; ++k) {
        // The offset 0.25 and the TI noise 0.1 make 0.35; taken out through both names it would be
        // 0.7.
        ASSERT_NEAR(ppData[2][k], before[2][k - 1] - 0.35f, 1e-5);
    }
    // Compares the pointers, not the values: the subtraction must not give the grid a row of its
    // own.
    EXPECT_EQ(ppGridData[2], ppData[2]);
    // Scan 1 was given no offset and loses only the TI noise.
    EXPECT_NEAR(ppData[1][5], before[1][4] - 0.1f, 1e-5);
}

TEST_F(NoiseSubtractionTest, AllNoiseRunsWithRINoiseEvenWithoutTINoise) {
    Load('R');
    bFitRINoise = 1;
    FitControl.bFitTINoise = 0;
    const auto before = Copy(ppData);
    pRINoise[1] = 0.1f;
    SetTINoise(0.2f, 0.0f);
    SubtractAllSystematicNoise();
    // Both parts are gone, 0.1 + 0.2 = 0.3, although the TI flag is off: within this routine the
    // RI flag is enough for both.
    EXPECT_NEAR(ppData[1][10], before[1][9] - 0.3f, 1e-5);
    EXPECT_EQ(statisticsUpdates, 2);    // after each part
    ASSERT_EQ(shownRanges.size(), 1u);  // shown once at the end
    // The range spans the grid fit range and the gridded data, with margins.
    EXPECT_NEAR(shownRanges[0].x0, pGridRadius[iGridFitFirst] - 0.01f, 1e-5);
    EXPECT_NEAR(shownRanges[0].x1, pGridRadius[iGridFitLast] + 0.01f, 1e-5);
    EXPECT_LT(shownRanges[0].y0, shownRanges[0].y1);
}

TEST_F(NoiseSubtractionTest, NothingHappensWithoutTheFlagOrWithLightScatteringData) {
    Load('R');
    SetTINoise(0.2f, 0.0f);
    pRINoise[1] = 0.1f;
    Baseline.fValue = 0.05f;
    const auto before = Copy(ppData);
    const std::vector<void (*)()> routines = {SubtractTINoise, SubtractRINoise, RestoreTINoise,
                                              SubtractAllSystematicNoise, SubtractBaseline};
    // First pass: noise and baseline values are present but the flags are off. The second pass
    // turns the three flags on and relies on bDlsData alone to stop every routine.
    for (auto routine : routines) {
        routine();
    }
    FitControl.bFitTINoise = bFitRINoise = bLinearBaseline = 1;
    bDlsData = 1;
    for (auto routine : routines) {
        routine();
    }
    bDlsData = 0;
    // With a tolerance of 0, not even a rounding change from subtracting and adding back would
    // pass.
    ExpectNear(Copy(ppData), before, 0.0f);
    EXPECT_EQ(pRINoise[1], 0.1f);
    EXPECT_EQ(Baseline.fValue, 0.05f);
    EXPECT_EQ(statisticsUpdates, 0);
    EXPECT_TRUE(shownRanges.empty());
}

TEST_F(NoiseSubtractionTest, BaselineIsSubtractedAndZeroed) {
    Load('R');
    bLinearBaseline = 1;
    Baseline.fValue = 0.05f;
    const auto data = Copy(ppData);
    const auto fit = Copy(ppFit);
    SubtractBaseline();
    // Set to 0 once it is out of the data, so a repeated call has nothing left to subtract. The
    // fit drops by the same 0.05, which keeps the residuals.
    EXPECT_EQ(Baseline.fValue, 0.0f);
    EXPECT_NEAR(ppData[3][50], data[3][49] - 0.05f, 1e-6);
    EXPECT_NEAR(ppFit[3][50], fit[3][49] - 0.05f, 1e-6);
}
