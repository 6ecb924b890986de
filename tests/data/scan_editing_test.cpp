// The editing tools on loaded scans: mirror image, scaling and noise, region
// exclusion with its limits, a partial blank, and the refusal of
// light-scattering data.
#include <cmath>

#include "data/scan_editing.h"
#include "data_tools_fixture.h"

TEST_F(DataToolsTest, MirrorBetweenTheReferenceRadiiReversesTheScan) {
    LoadScans({"a.ra1"}, {Scan(
                             'R', 100, [](float r) { return r; }, 6.0f, 0.01f, 101)});
    const float third1 = ppThirdColumn[1][1];
    const float third101 = ppThirdColumn[1][101];
    bDataChanged = 0;
    MirrorData(5.85f, 7.15f, false);
    EXPECT_NEAR(ppRadius[1][1], 6.0f, 1e-5);
    EXPECT_NEAR(ppRadius[1][101], 7.0f, 1e-5);
    // 6.0 takes the old value at 7.0, and the third column moves with its point.
    EXPECT_NEAR(ppData[1][1], 7.0f, 1e-5);
    EXPECT_NEAR(ppData[1][101], 6.0f, 1e-5);
    EXPECT_EQ(ppThirdColumn[1][1], third101);
    EXPECT_EQ(ppThirdColumn[1][101], third1);
    EXPECT_EQ(bDataChanged, 1);
    // The grid rows were built again from the mirrored data.
    EXPECT_NEAR(ppGridData[1][1], 13.0f - pGridRadius[1], 1e-3);
    MirrorData(5.85f, 7.15f, true);
    EXPECT_NEAR(ppData[1][1], -6.0f, 1e-5);
}

TEST_F(DataToolsTest, ScaleOneNoiseZeroOrANegativeNoiseChangeNothing) {
    LoadScans({"a.ra1"}, {Scan('R', 100, [](float r) { return r - 6.0f; })});
    const float before = ppData[1][40];
    ScaleOrAddNoise(0, 1);
    EXPECT_EQ(ppData[1][40], before);
    ScaleOrAddNoise(-0.01f, 3);
    EXPECT_EQ(ppData[1][40], before);
    ScaleOrAddNoise(0, 2);
    EXPECT_FLOAT_EQ(ppData[1][40], 2 * before);
}

TEST_F(DataToolsTest, ExcludingARegionRemovesItsPointsAndClampsTheLimits) {
    LoadScans({"a.ra1", "b.ra1"},
              {Scan('R', 100, Constant(1)), Scan('R', 200, Constant(2), 6.0f, 0.01f, 41)});
    FitLeftLim = 6.05f;
    FitRightLim = 6.95f;
    Meniscus.fValue = 5.9f;
    Bottom.fValue = 7.2f;
    ExcludeRegion(6.495f, 6.605f);
    // Scan 1 loses 6.50 .. 6.60, eleven points; scan 2 (6.0 .. 6.4) keeps its own.
    EXPECT_EQ(pnPoints[1], 90);
    EXPECT_EQ(pnPoints[2], 41);
    for (int k = 1; k <= pnPoints[1]; ++k) {
        ASSERT_TRUE(ppRadius[1][k] < 6.495f || ppRadius[1][k] > 6.605f);
    }
    EXPECT_EQ(ppDataVectors[1]->Count(), 90u);
    EXPECT_EQ(ppDataVectors[1]->Data(), ppData[1] + 1);
    // The right limit came back inside the shortest scan.
    EXPECT_LE(FitRightLim, ppRadius[2][41]);
    EXPECT_LE(ppRadius[2][piFitLast[2]], FitRightLim);
    EXPECT_FALSE(session_.shownBox("fewer"));
}

TEST_F(DataToolsTest, ARegionThatWouldEmptyAScanIsRefused) {
    LoadScans({"a.ra1", "b.ra1"},
              {Scan('R', 100, Constant(1)), Scan('R', 200, Constant(2), 6.3f, 0.01f, 11)});
    bDataChanged = 0;
    EXPECT_EQ(ExcludeRegion(6.2f, 6.95f).points, 0);
    EXPECT_EQ(pnPoints[2], 11);
    EXPECT_EQ(pnPoints[1], 101);
    EXPECT_TRUE(ShownWithCaption("fewer than two points in b.ra1", "exclude data from scans"));
    // A region where no point lies removes nothing and says so, once.
    session_.clearTranscript();
    EXPECT_EQ(ExcludeRegion(4.0f, 5.5f).points, 0);
    EXPECT_EQ(pnPoints[1], 101);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_TRUE(ShownWithCaption("no points lie in the region 4.0000 - 5.5000 cm",
                                 "exclude data from scans"));
    EXPECT_EQ(bDataChanged, 0);
}

// A region reaching beyond the data (as the displayed region does) is
// clipped to them: the points inside go, and the region of those points is
// given back.
TEST_F(DataToolsTest, ARegionBeyondTheDataIsClippedToThem) {
    LoadScans({"a.ra1", "b.ra1"},
              {Scan('R', 100, Constant(1)), Scan('R', 200, Constant(2), 6.3f, 0.01f, 11)});
    session_.clearTranscript();
    bDataChanged = 0;
    const ExcludedRegion excluded = ExcludeRegion(5.0f, 6.105f);
    // 6.00 .. 6.10 of scan 1; scan 2 starts at 6.3.
    EXPECT_EQ(excluded.points, 11);
    EXPECT_EQ(pnPoints[1], 90);
    EXPECT_EQ(pnPoints[2], 11);
    EXPECT_NEAR(excluded.from, 6.0f, 1e-5);
    EXPECT_NEAR(excluded.to, 6.1f, 1e-5);
    EXPECT_GT(ppRadius[1][1], 6.105f);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(bDataChanged, 1);
}

TEST_F(DataToolsTest, APartialBlankIsSubtractedWithTheEndRulesBeyondIt) {
    LoadScans({"a.ra1"}, {Scan('R', 100, Constant(1))});
    // The blank covers 6.3 .. 6.7 with the line 0.1 (r - 6).
    const std::string blank = WriteScan(
        "blank.ra1", Scan(
                         'R', 50, [](float r) { return 0.1f * (r - 6.0f); }, 6.3f, 0.01f, 41));
    EXPECT_TRUE(SubtractBlankScan(blank.c_str()));
    EXPECT_NEAR(ppData[1][51], 1.0f - 0.05f, 1e-5);  // 6.50, inside
    // Before it, too far for its first segment: the mean of its first ten values.
    EXPECT_NEAR(ppData[1][30], 1.0f - 0.0345f, 1e-5);
    // Far beyond the blank: the mean of its last ten values.
    EXPECT_NEAR(ppData[1][101], 1.0f - 0.0655f, 1e-5);
    EXPECT_EQ(bAbsorbanceData, 1);
}

TEST_F(DataToolsTest, AnUnreadableBlankChangesNothing) {
    LoadScans({"a.ra1"}, {Scan('R', 100, Constant(1))});
    bDataChanged = 0;
    EXPECT_FALSE(SubtractBlankScan(Path("missing.ra1").c_str()));
    EXPECT_EQ(ppData[1][10], 1.0f);
    EXPECT_EQ(bDataChanged, 0);
    EXPECT_EQ(CaptionOf(Path("missing.ra1")), "LOAD ERROR");
}

TEST_F(DataToolsTest, LightScatteringDataAreRefused) {
    LoadScans({"a.ra1"}, {Scan('R', 100, Constant(1))});
    bDlsData = 1;
    InvertRawData(-1);
    CorrectRadialCalibration(2, 0);
    AddSimulatedData(1);
    MirrorData(5.85f, 7.15f, true);
    EXPECT_EQ(ppData[1][10], 1.0f);
    EXPECT_NEAR(ppRadius[1][1], 6.0f, 1e-6);
    EXPECT_EQ(BoxTexts().size(), 4u);
    EXPECT_EQ(CaptionOf("not implemented for DLS data"), "ERROR");
    bDlsData = 0;
}

TEST_F(DataToolsTest, TimeOffsetMovesRecordedTimesOnly) {
    LoadScans({"a.ra1"}, {Scan('R', 100, Constant(1))});
    const double time = pScanHeaders[1].dTime;
    AddTimeOffset(600, 1.0e10f);
    EXPECT_DOUBLE_EQ(pScanHeaders[1].dRecordedTime, 700);
    EXPECT_DOUBLE_EQ(pScanHeaders[1].dTime, time);
    EXPECT_NEAR(pScanHeaders[1].dW2t, 1.0e10, 1e3);
}
