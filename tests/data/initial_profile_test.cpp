/*
 * Checks how a measured initial profile is loaded beside a set of scans and extended beyond the
 * fit limits. The measured values stay in pInitialMeasured, while pInitialData holds the extended
 * ones, which are worked out again whenever a fit limit is applied. Scans must be loaded before a
 * profile, so the fixture loads two and the tests then write a profile file and load it. Further
 * cases cover profiles that are refused, a profile that is itself the first scan, and the settings
 * under which nothing is extended.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data_set_fixture.h"

namespace {

// The measured profile: the line 10 (r - 6.05) between the limits 6.1 and
// 7.1, values the extension must not use outside them.
float Measured(float r) {
    // The cut lies 0.0001 outside the limit, so a point at 6.1 that float rounding puts slightly
    // lower still gets the line's value, 10 * (6.1 - 6.05) = 0.5, and not 5. The upper cut does
    // the same at 7.1.
    if (r < 6.0999f) {
        return 5.0f;
    }
    if (r > 7.1001f) {
        return 99.0f;
    }
    return 10.0f * (r - 6.05f);
}

}  // namespace

class InitialProfileTest : public DataSetTest {
  protected:
    // The scans are at 1000 and 2000 s. The transcript is cleared after they are loaded, so the
    // boxes a test counts come from its own calls.
    void SetUp() override {
        DataSetTest::SetUp();
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        FitLeftLim = 6.1f;
        FitRightLim = 7.1f;
        TestScan scan;
        scan.time = 1000;
        TestScan later = scan;
        later.time = 2000;
        LoadScans({"a.ra1", "b.ra1"}, {scan, later});
        session_.clearTranscript();
        bExpInitialDist = 1;
        bConstantInitialDist = 0;
    }

    // The default time of 500 s comes before both scans, so the profile is not taken for one of
    // them. The file name is fixed: a second call in a test replaces the first profile.
    std::string WriteProfile(const std::function<float(float)>& signal, double time = 500) {
        TestScan profile;
        profile.time = time;
        profile.signal = signal;
        return WriteScan("profile.ra1", profile);
    }

    // A copy, because applying a fit limit changes pInitialData in place. Points count from 1, so
    // point k is element k - 1 here.
    std::vector<float> Extended() const {
        return {pInitialData + 1, pInitialData + 1 + nInitialPoints};
    }
    std::vector<float> AsMeasured() const {
        return {pInitialMeasured + 1, pInitialMeasured + 1 + nInitialPoints};
    }
};

TEST_F(InitialProfileTest, ExtendsAlongTheLineThroughTheBinMeans) {
    ASSERT_EQ(LoadInitialProfile(nullptr, WriteProfile(Measured).c_str()), 1);
    ASSERT_EQ(nInitialPoints, 121);
    // Both sides are covered: at 7.15 the line gives 11.0 where 99 was measured, and at 6.02 it
    // gives -0.3, which is held at 0, where 5 was measured.
    for (int k = 1; k <= nInitialPoints; ++k) {
        const float r = pInitialRadius[k];
        SCOPED_TRACE(r);
        // Below the meniscus-side end of the line the baseline 0 holds.
        const float expected = std::max(0.0f, 10.0f * (r - 6.05f));
        EXPECT_NEAR(pInitialData[k], expected, 2e-4);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(InitialProfileTest, TheMeasuredValuesStay) {
    LoadInitialProfile(nullptr, WriteProfile(Measured).c_str());
    const std::vector<float> extended = Extended();
    EXPECT_FLOAT_EQ(pInitialMeasured[1], 5.0f);
    EXPECT_FLOAT_EQ(pInitialMeasured[121], 99.0f);
    // Applying the limits again, or moving one and back, gives the same extension.
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    // Exact equality: applying a limit again must not build on the previous extension, which would
    // let rounding add up.
    EXPECT_EQ(Extended(), extended);
    FitLeftLim = 6.3f;
    ApplyLeftFitLimit();
    EXPECT_NE(Extended(), extended);
    FitLeftLim = 6.1f;
    ApplyLeftFitLimit();
    for (int k = 1; k <= nInitialPoints; ++k) {
        EXPECT_NEAR(pInitialData[k], extended[k - 1], 2e-4);
    }
}

TEST_F(InitialProfileTest, TheLeftExtensionNeverDecreasesTowardsTheLimit) {
    // A falling line inside: the extension to the left would rise above the
    // value at the limit and is lowered to it.
    LoadInitialProfile(nullptr, WriteProfile([](float r) { return 8.0f - r; }).c_str());
    const float atLimit = pInitialData[11];
    EXPECT_NEAR(atLimit, 8.0f - 6.1f, 1e-4);
    // Point 11 is at the limit 6.1 with the value 1.9. Continued to 6.0 the line would reach 2.0,
    // so these ten points are held at 1.9.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_FLOAT_EQ(pInitialData[k], atLimit);
    }
}

TEST_F(InitialProfileTest, TooFewPointsPerBinLeaveTheProfileAsMeasured) {
    // Twelve bins over the ten points of the left region (the right region
    // has thirty and is extended).
    nInitialPolyOrder = 11;
    // The load still succeeds: too few points cost only the extension on that side and one box.
    ASSERT_EQ(LoadInitialProfile(nullptr, WriteProfile(Measured).c_str()), 1);
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(pInitialData[k], pInitialMeasured[k]);
    }
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_TRUE(session_.shownBox("too few points of the initial profile"));
}

// A profile whose radii do not increase is refused with its line: four points
// at 6.1 would make the left region's two bins meet at one radius.
TEST_F(InitialProfileTest, CoincidingRadiiRefuseTheProfile) {
    std::vector<float> radius = {0, 6.0f, 6.05f, 6.1f, 6.1f, 6.1f, 6.1f, 6.2f, 6.5f, 7.0f, 7.15f};
    std::vector<float> signal(radius.size(), 1.0f);
    const int n = static_cast<int>(radius.size()) - 1;
    ScanHeader header;
    header.cType = 'R';
    header.fRpm = 50000;
    header.dRecordedTime = 500;
    header.iReplicates = 2;
    const std::string path = Path("dup.ra1");
    ASSERT_TRUE(WriteScanFile(path.c_str(), n, radius.data(), signal.data(), signal.data(), "d", 0,
                              &header));
    EXPECT_EQ(LoadInitialProfile(nullptr, path.c_str()), 0);
    EXPECT_TRUE(session_.shownBox(path + "\nline 6: 6.1000 does not lie beyond 6.1000"))
        << session_.transcriptText();
    EXPECT_EQ(nInitialPoints, 0);
}

TEST_F(InitialProfileTest, NoExtensionWithoutTheExperimentalInitialCondition) {
    bExpInitialDist = 0;
    LoadInitialProfile(nullptr, WriteProfile(Measured).c_str());
    EXPECT_EQ(Extended(), AsMeasured());
}

TEST_F(InitialProfileTest, AProfileAtTheFirstScansTimeIsThatScan) {
    ASSERT_EQ(LoadInitialProfile(nullptr, WriteProfile(Measured, 1000).c_str()), 1);
    EXPECT_EQ(bFirstScanIsInitialProfile, 1);
    const int earliest = piScanOrder[1];
    // The profile is the starting point of the calculation, so for the scan it came from the fit
    // equals the data and the residual is exactly 0.
    EXPECT_EQ(ppFit[earliest][7], ppData[earliest][7]);
    EXPECT_EQ(ppResiduals[earliest][7], 0.0f);
    // 1500 s lies after the first scan but matches neither, and the flag set by the previous load
    // has to go again.
    LoadInitialProfile(nullptr, WriteProfile(Measured, 1500).c_str());
    EXPECT_EQ(bFirstScanIsInitialProfile, 0);
}

TEST_F(InitialProfileTest, AProfileAtRestKeepsItsRecordedTime) {
    // A time from w2t needs a rotor speed to divide by. At 0 rpm there is none, so the recorded
    // 555 s stands.
    bTimesFromW2t = 1;
    TestScan profile;
    profile.rpm = 0;
    profile.time = 555;
    ASSERT_EQ(LoadInitialProfile(nullptr, WriteScan("rest.ra1", profile).c_str()), 1);
    EXPECT_EQ(InitialProfileHeader.dTime, 555);
}

TEST_F(InitialProfileTest, AnUnreadableProfileIsReported) {
    const std::string path = Path("missing.ra1");
    EXPECT_EQ(LoadInitialProfile(nullptr, path.c_str()), 0);
    EXPECT_EQ(CaptionOf(path), "LOAD ERROR");
    EXPECT_EQ(nInitialPoints, 0);
}

TEST_F(InitialProfileTest, IntensityProfilesAreNotExtended) {
    bIntensityData = 1;
    // No profile is loaded yet, so this call must cope with having no points.
    ExtrapolateInitialProfileLeft();
    EXPECT_EQ(nInitialPoints, 0);
    LoadInitialProfile(nullptr, WriteProfile(Measured).c_str());
    bIntensityData = 1;
    session_.clearTranscript();
    ExtrapolateInitialProfileRight();
    EXPECT_EQ(CaptionOf("initial extrapolation not implemented yet!"), "ERROR");
}

// Built on the base fixture, because InitialProfileTest would already have loaded scans.
TEST_F(DataSetTest, AProfileNeedsLoadedScans) {
    const std::string path = WriteScan("profile.ra1", TestScan{});
    EXPECT_EQ(LoadInitialProfile(nullptr, path.c_str()), 0);
    EXPECT_EQ(CaptionOf("please load data files first"), "INITIAL PROFILE");
    EXPECT_EQ(nInitialPoints, 0);
}
