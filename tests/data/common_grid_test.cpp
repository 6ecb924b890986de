/*
 * Loads small made-up scans through the DataSetTest fixture and checks the common radial grid, the
 * means and sums taken over it, and the fit limits with their indexes. LoadScans turns the scan
 * descriptions into program state held in globals, which the assertions then read; scans, their
 * points and grid points are counted from 1. Meniscus, bottom, limits and flags that must act
 * during loading are set before it. Tests of a later change set the globals after loading and then
 * call the functions that bring the indexes into line.
 */
#include <cmath>
#include <string>
#include <vector>

#include "data_set_fixture.h"

namespace {

// The points lie 0.01 apart, so n points end at first + (n - 1) x 0.01: 121 points from 6.0 end at
// 7.2. The expected radii and indexes below rest on this spacing.
TestScan Scan(float first, int n, double time, char type = 'R') {
    TestScan scan;
    scan.first = first;
    scan.n = n;
    scan.time = time;
    scan.type = type;
    return scan;
}

TestScan Constant(float value, double time) {
    TestScan scan = Scan(6.0f, 121, time);
    // The value is captured by copy because the signal is called after this function has returned.
    scan.signal = [value](float) { return value; };
    return scan;
}

}  // namespace

// The first radii average (5.90 + 5.92) / 2 = 5.91, and the grid begins one step of 0.001 later,
// at 5.911.
TEST_F(DataSetTest, GridStartsOneStepAboveTheMeanFirstRadius) {
    TestScan a = Scan(5.90f, 121, 100);  // 5.90 .. 7.10
    TestScan b = Scan(5.92f, 121, 200);  // 5.92 .. 7.12
    a.signal = b.signal = [](float r) { return r; };
    LoadScans({"a.ra2", "b.ra2"}, {a, b});
    ASSERT_EQ(bNeedsCommonGrid, 1);
    // a = 5.91, b = 7.11, h = 0.001.
    EXPECT_NEAR(pGridRadius[1], 5.911f, 1e-5);
    EXPECT_NEAR(pGridRadius[2] - pGridRadius[1], 0.001f, 1e-5);
    EXPECT_GT(pGridRadius[nGridPoints], 7.11f + 0.0005f);
    EXPECT_LE(pGridRadius[nGridPoints], 7.11f + 0.0021f);
    // Counting from 5.911 in steps of 0.001, point 1201 lies at 7.111 and point 1202 at 7.112.
    // Both satisfy the bounds on the last radius, hence the tolerance of one point.
    EXPECT_NEAR(nGridPoints, 1202, 1);
    // Both scans are the line y = r: so is every grid point inside them.
    const int middle = nGridPoints / 2;
    EXPECT_NEAR(ppGridData[1][middle], pGridRadius[middle], 1e-4);
    EXPECT_NEAR(pGridMean[middle], pGridRadius[middle], 1e-4);
    EXPECT_EQ(pTINoise[middle], 0.0f);
    EXPECT_EQ(pRINoise[2], 0.0f);
}

TEST_F(DataSetTest, GridMeansAndFitRangeSums) {
    LoadScans({"a.ra2", "b.ra2"}, {Constant(1, 100), Constant(3, 200)});
    ASSERT_GT(iGridFitLast, iGridFitFirst);
    const int count = iGridFitLast - iGridFitFirst + 1;
    EXPECT_NEAR(pGridMean[iGridFitFirst + 3], 2.0f, 1e-6);
    EXPECT_NEAR(pScanMean[1], 1.0f, 1e-6);
    EXPECT_NEAR(pScanMean[2], 3.0f, 1e-6);
    // Every scan contributes its own points to the count and the sum: with values 1 and 3 the sum
    // is (1 + 3) x count, which is the mean 2 times the 2 x count values.
    EXPECT_FLOAT_EQ(fGridMeanCount, 2.0f * count);
    EXPECT_NEAR(fGridMeanSum, 2.0f * 2.0f * count, 1e-3);
}

// Two interference scans on the same radii are their own grid, so the grid
// means are the scans' values: 1 at the first point and 1e-8 at the 120
// after it. Summed in float, every 1e-8 is lost against the 1 (the sum stays
// 1, ten steps of a float below the truth); the means are the exact sum of
// the values, rounded once.
TEST_F(DataSetTest, TheFitRangeSumsHoldEveryPointsShare) {
    TestScan a = Scan(6.0f, 121, 100, 'P');
    // The threshold 6.005 lies halfway between the first two radii, 6.00 and 6.01, so float
    // rounding of a radius cannot move a point to the other side.
    a.signal = [](float r) { return r < 6.005f ? 1.0f : 1e-8f; };
    TestScan b = a;
    b.time = 200;
    LoadScans({"a.ip2", "b.ip2"}, {a, b});
    ASSERT_EQ(nScans, 2);
    ASSERT_EQ(bNeedsCommonGrid, 0);
    // Adds in long double, so that the expected results are rounded to float just once, by the
    // casts below. That is what allows exact comparison instead of a tolerance.
    const auto exactSum = [](int first, int last) {
        long double sum = 0;
        for (int k = first; k <= last; ++k) {
            sum += pGridMean[k];
        }
        return sum;
    };
    ASSERT_EQ(pGridMean[1], 1.0f);
    ASSERT_EQ(pGridMean[2], ppData[1][2]);
    // The sums expected after this call run over the whole grid; applying the limits further down
    // replaces them with sums over the fit range.
    UpdateGridMeans();
    const long double whole = exactSum(1, nGridPoints);
    ASSERT_GT(whole, 1.0L + 100 * 1e-8L) << "the small values hold their share of the sum";
    // The factor 2 stands for the two equal scans; doubling a binary number is exact and adds no
    // rounding of its own.
    EXPECT_EQ(fGridMeanSum, static_cast<float>(2 * whole));
    EXPECT_EQ(fGridMeanCount, 2.0f * nGridPoints);
    EXPECT_EQ(pScanMean[1], static_cast<float>(whole / nGridPoints));

    // The same over a fit range from the first point to the 101st.
    Meniscus.fValue = 5.9f;
    // Meniscus and bottom lie well outside the data, so their margins of 0.01 (limits 5.91 and
    // 7.29) leave the limits set next, 6.0 and 7.0, where they are.
    Bottom.fValue = 7.3f;
    // The limits are copied from the radii themselves, and a point exactly on a limit belongs to
    // the range, which gives the indexes 1 and 101.
    FitLeftLim = ppRadius[1][1];
    FitRightLim = ppRadius[1][101];
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    ASSERT_EQ(iGridFitFirst, 1);
    ASSERT_EQ(iGridFitLast, 101);
    const long double range = exactSum(1, 101);
    EXPECT_EQ(fGridMeanSum, static_cast<float>(2 * range));
    EXPECT_EQ(fGridMeanCount, 2.0f * 101);
    EXPECT_EQ(pScanMean[2], static_cast<float>(range / 101));
}

TEST_F(DataSetTest, IntensityScansAreGriddedAsLogRatios) {
    TestScan a = Scan(6.0f, 121, 100, 'I');
    TestScan b = Scan(6.0f, 121, 200, 'I');
    a.signal = b.signal = [](float) { return 4.0f; };
    LoadScans({"a.ri2", "b.ri2"}, {a, b});
    ASSERT_EQ(nScans, 2);
    // The data are the third column 0.5 x 4 and the reference is 4.
    EXPECT_NEAR(ppGridData[1][50], std::log10(0.5f), 1e-6);
}

TEST_F(DataSetTest, InterferenceScansOnEqualRadiiAreTheirOwnGrid) {
    LoadScans({"a.ip2", "b.ip2"}, {Scan(6.0f, 121, 300, 'P'), Scan(6.0f, 121, 100, 'P')});
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(bNeedsCommonGrid, 0);
    EXPECT_EQ(pGridRadius, ppRadius[2]);
    // The scans' own 121 points remain; a grid with steps of 0.001 over the same 1.2 cm would have
    // about 1200.
    EXPECT_EQ(nGridPoints, 121);
    EXPECT_EQ(ppGridData[1], ppData[1]);
    EXPECT_EQ(ppGridData[2], ppData[2]);
}

TEST_F(DataSetTest, InterferenceScansOfOtherLengthsGetAGrid) {
    // Both scans start at 6.0 and differ only in length, ending at 7.2 and 7.1; that alone is
    // enough to need a grid.
    LoadScans({"a.ip2", "b.ip2"}, {Scan(6.0f, 121, 300, 'P'), Scan(6.0f, 111, 100, 'P')});
    EXPECT_EQ(bNeedsCommonGrid, 1);
    EXPECT_NE(pGridRadius, ppRadius[2]);
}

TEST_F(DataSetTest, LeftLimitDefaultIsClampedToMeniscusPlusMargin) {
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 121, 100), Scan(6.0f, 121, 200)});
    EXPECT_FLOAT_EQ(Meniscus.fValue, 6.0f);
    EXPECT_FLOAT_EQ(FitLeftLim, 6.01f);
    // The point at 6.00 lies left of the limit 6.01, so the range starts at the second point.
    EXPECT_EQ(piFitFirst[1], 2);
    EXPECT_GE(pGridRadius[iGridFitFirst], FitLeftLim);
    EXPECT_LT(pGridRadius[iGridFitFirst - 1], FitLeftLim);
}

TEST_F(DataSetTest, LeftLimitNeverLiesLeftOfAScan) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.3f;
    FitLeftLim = 6.5f;
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 121, 100), Scan(6.6f, 61, 200)});
    // The second scan starts at 6.6, so the limit asked for, 6.5, is raised to that radius and the
    // scan is used from its first point.
    EXPECT_NEAR(FitLeftLim, 6.6f, 1e-6);
    EXPECT_EQ(piFitFirst[2], 1);
}

TEST_F(DataSetTest, AScanWithoutPointsPastTheLeftLimitKeepsItsFirstIndex) {
    // The second scan ends at 6.5, left of the limit 6.7 set below. No point of it qualifies, so
    // its old index stays; a first index alone does not prove that its radius reaches the limit.
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 131, 100), Scan(6.0f, 51, 200)});
    ASSERT_EQ(piFitFirst[2], 2);
    FitLeftLim = 6.7f;
    ApplyLeftFitLimit();
    EXPECT_FLOAT_EQ(FitLeftLim, 6.7f);
    EXPECT_GT(piFitFirst[1], 2);
    EXPECT_EQ(piFitFirst[2], 2);
}

TEST_F(DataSetTest, RightLimitBeyondTheBottomIsClamped) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitRightLim = 7.3f;
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 141, 100), Scan(6.0f, 141, 200)});
    // The bottom less its margin gives 7.2 - 0.01 = 7.19. The scans run on to 7.4, so this clamp
    // suffices, and it is made without a box.
    EXPECT_FLOAT_EQ(FitRightLim, 7.19f);
    EXPECT_TRUE(BoxTexts().empty());
    for (int i = 1; i <= 2; ++i) {
        EXPECT_LE(ppRadius[i][piFitLast[i]], FitRightLim);
        EXPECT_GT(ppRadius[i][piFitLast[i] + 1], FitRightLim);
    }
    EXPECT_LE(pGridRadius[iGridFitLast], FitRightLim);
    EXPECT_GT(pGridRadius[iGridFitLast + 1], FitRightLim);
}

TEST_F(DataSetTest, RightLimitBeyondAScanIsReportedAndLowered) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitRightLim = 7.3f;
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 141, 100), Scan(6.0f, 116, 200)});  // b ends 7.15
    EXPECT_NEAR(FitRightLim, 7.15f, 1e-5);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"possible problem with right limit in file "
                                                    "b.ra2\nsetting right limit to 7.150"}));
    EXPECT_EQ(piFitLast[2], 116);
}

TEST_F(DataSetTest, RightLimitMessageIsQuietInBatchMode) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitRightLim = 7.3f;
    // Set before loading, since the box would come up during LoadScans. The limit is still lowered
    // to 7.15; only the message is left out.
    bBatchMode = 1;
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 141, 100), Scan(6.0f, 116, 200)});
    EXPECT_NEAR(FitRightLim, 7.15f, 1e-5);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DataSetTest, LightScatteringLimitsAreNotClampedToMeniscusAndBottom) {
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 121, 100), Scan(6.0f, 121, 200)});
    // With meniscus and bottom at 0, the usual clamp would pull the right limit down to -0.01;
    // with this flag set both limits stay as given.
    bDlsData = 1;
    Meniscus.fValue = 0;
    Bottom.fValue = 0;
    FitLeftLim = 6.5f;
    FitRightLim = 6.9f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    EXPECT_FLOAT_EQ(FitLeftLim, 6.5f);
    EXPECT_FLOAT_EQ(FitRightLim, 6.9f);
}

TEST_F(DataSetTest, SpeciesGridArraysFollowThePresentSpecies) {
    // Must be set before loading, which makes the arrays for present species and leaves the entry
    // of species 1 null.
    DiscreteSpecies.pPresent[2] = 1;
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 121, 100), Scan(6.0f, 121, 200)});
    EXPECT_EQ(ppSpeciesGridSignal[1], nullptr);
    ASSERT_NE(ppSpeciesGridSignal[2], nullptr);
    // The arrays count from 1, so index nGridPoints must be a valid element, and it starts at
    // zero.
    EXPECT_EQ(ppSpeciesGridSignal[2][2][nGridPoints], 0.0f);
    EXPECT_NE(pComponentPointMeans[2], nullptr);
    EXPECT_NE(pComponentScanMeans[2], nullptr);
    FreeCommonGrid(nScans);
    EXPECT_EQ(ppSpeciesGridSignal[2], nullptr);
    EXPECT_EQ(nGridPoints, 0);
    EXPECT_EQ(iGridFitFirst, 0);
}

TEST_F(DataSetTest, AZeroResolutionStillBuildsAGrid) {
    fRadialResolution = 0;
    LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 121, 100), Scan(6.0f, 121, 200)});
    // A resolution of 0 falls back to steps of 0.001, as a step of zero could never cover the
    // data.
    EXPECT_NEAR(pGridRadius[2] - pGridRadius[1], 0.001f, 1e-5);
}

// The limits after a new meniscus or bottom: two scans from 6.0 to 7.2 cm
// loaded with meniscus 6.0, bottom 7.3 and the limits 6.01 and 7.1. Where
// they follow, the indexes and bDataChanged follow with them; where they
// cannot, one box says so and limits, indexes and bDataChanged stay.
TEST_F(DataSetTest, LimitsFollowANewMeniscusOrBottomOrStayWithTheBox) {
    struct Case {
        const char* name;
        float meniscus, bottom;
        bool follows;
        float left, right;
    };
    // A limit moves only when a margin of 0.01 crosses it: meniscus 6.05 pushes the left one to
    // 6.06, while 5.9 would allow 5.91 and leaves it at 6.01. Meniscus 7.095 needs 7.105, past the
    // right limit 7.1, and is refused. A meniscus of 0 counts as not set and is no conflict.
    const Case cases[] = {
        {"meniscus right of the left limit", 6.05f, 7.3f, true, 6.06f, 7.1f},
        {"meniscus well left of the left limit", 5.9f, 7.3f, true, 6.01f, 7.1f},
        {"bottom left of the right limit", 6.0f, 7.05f, true, 6.01f, 7.04f},
        {"meniscus past the right limit, before the end of the data", 7.15f, 7.3f, false, 6.01f,
         7.1f},
        {"meniscus within the left limit's margin of the right limit", 7.095f, 7.3f, false, 6.01f,
         7.1f},
        {"not set yet", 0.0f, 7.3f, true, 6.01f, 7.1f},
        {"meniscus past the data", 7.25f, 7.4f, false, 6.01f, 7.1f},
        {"bottom before the meniscus", 6.0f, 5.9f, false, 6.01f, 7.1f},
        {"no room between the margins", 6.0f, 6.015f, false, 6.01f, 7.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.3f;
        FitLeftLim = 6.01f;
        FitRightLim = 7.1f;
        LoadScans({"a.ra2", "b.ra2"}, {Scan(6.0f, 121, 100), Scan(6.0f, 121, 200)});
        ASSERT_FLOAT_EQ(FitLeftLim, 6.01f);
        ASSERT_FLOAT_EQ(FitRightLim, 7.1f);
        const std::vector<int> first = piFitFirst, last = piFitLast;
        const int gridFirst = iGridFitFirst, gridLast = iGridFitLast;
        // The recorded boxes add up over the rounds, so each case compares against the count
        // before its own call.
        const std::size_t boxes = BoxTexts().size();
        // Cleared after loading, so that a 1 found below comes from the call under test.
        bDataChanged = 0;
        Meniscus.fValue = c.meniscus;
        Bottom.fValue = c.bottom;
        EXPECT_EQ(FitLimitsFollowMeniscusAndBottom(), c.follows);
        EXPECT_NEAR(FitLeftLim, c.left, 1e-5);
        EXPECT_NEAR(FitRightLim, c.right, 1e-5);
        const bool moved = std::fabs(c.left - 6.01f) > 1e-6 || std::fabs(c.right - 7.1f) > 1e-6;
        EXPECT_EQ(bDataChanged, moved ? 1 : 0);
        const std::vector<std::string> texts = BoxTexts();
        if (c.follows) {
            EXPECT_EQ(texts.size(), boxes);
            for (int i = 1; i <= nScans; ++i) {
                EXPECT_GE(ppRadius[i][piFitFirst[i]], FitLeftLim - 1e-6);
                // The point before the first index exists because the left limit is at least 6.01
                // here, right of the first radius 6.0; a limit of 6.06 gives index 7.
                EXPECT_LT(ppRadius[i][piFitFirst[i] - 1], FitLeftLim);
                EXPECT_LE(ppRadius[i][piFitLast[i]], FitRightLim + 1e-6);
            }
            EXPECT_GE(pGridRadius[iGridFitFirst], FitLeftLim - 1e-6);
            EXPECT_LE(pGridRadius[iGridFitLast], FitRightLim + 1e-6);
        } else {
            ASSERT_EQ(texts.size(), boxes + 1);
            EXPECT_EQ(texts.back(),
                      "meniscus or bottom parameters in conflict with fitting limits");
            EXPECT_EQ(piFitFirst, first);
            EXPECT_EQ(piFitLast, last);
            EXPECT_EQ(iGridFitFirst, gridFirst);
            EXPECT_EQ(iGridFitLast, gridLast);
        }
        // Releases this round's scans before the next case loads its own.
        FreeDataSet();
    }
}
