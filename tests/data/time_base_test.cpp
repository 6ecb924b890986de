/*
 * Checks the switch between two time bases for loaded scans: times worked out from w^2t and the
 * rotor speed, and times the clocks recorded. The fixture fills the global scan headers directly,
 * without reading files, and the tests flip the switch and read dTime back. The settings are
 * globals too, so the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/data_set.h"
#include "data/time_base.h"
#include "state/lamm_option_settings.h"

namespace {

// Three scans: two at 50,000 rpm whose w^2t says 1000 s and 2000 s at full
// speed while their clocks recorded 1060 s and 2060 s, and one at rest.
class TimeBase : public ::testing::Test {
  protected:
    void SetUp() override {
        AllocateScanArrays(3);
        nScans = 3;
        const double omega = 50000 * 2 * M_PI / 60;
        for (int i = 1; i <= 3; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.fRpm = i == 3 ? 0.0f : 50000.0f;
            h.dRecordedTime = h.dTime = 1000.0 * i + 60;
            // Dividing by omega squared gives back the seconds at full speed, 1000 for scan 1
            // against 1060 on its clock.
            h.dW2t = omega * omega * 1000.0 * i;
        }
        bTimesFromW2t = 0;
        bRampRotorSpeed = 1;
        bDlsData = 0;
    }
    void TearDown() override {
        FreeDataSet();
        bTimesFromW2t = timesFromW2t_;
        bRampRotorSpeed = ramp_;
        bDlsData = dls_;
    }

  private:
    // Member initialisers run before SetUp, so these hold the settings from before the test.
    std::uint8_t timesFromW2t_ = bTimesFromW2t, ramp_ = bRampRotorSpeed, dls_ = bDlsData;
};

TEST_F(TimeBase, OnGivesTheW2tTimesAndOffTheRecordedOnes) {
    SwitchOnTimesFromW2t();
    EXPECT_EQ(bTimesFromW2t, 1);
    EXPECT_EQ(bRampRotorSpeed, 0);
    EXPECT_NEAR(pScanHeaders[1].dTime, 1000.0, 1e-9);
    EXPECT_NEAR(pScanHeaders[2].dTime, 2000.0, 1e-9);
    // At rest there is no w^2t time base.
    EXPECT_EQ(pScanHeaders[3].dTime, 3060.0);
    SwitchOffTimesFromW2t();
    EXPECT_EQ(bTimesFromW2t, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(pScanHeaders[i].dTime, pScanHeaders[i].dRecordedTime) << i;
    }
}

TEST_F(TimeBase, OffLeavesTimesAloneWhenTheW2tTimeBaseIsNotOn) {
    // 5.0 belongs to neither time base, so an unwanted write would show.
    pScanHeaders[1].dTime = 5.0;
    SwitchOffTimesFromW2t();
    EXPECT_EQ(pScanHeaders[1].dTime, 5.0);
    UseRecordedScanTimes();
    EXPECT_EQ(pScanHeaders[1].dTime, 1060.0);
}

TEST_F(TimeBase, LightScatteringMeasurementsKeepTheirTimes) {
    bDlsData = 1;
    SwitchOnTimesFromW2t();
    EXPECT_EQ(bTimesFromW2t, 1);
    EXPECT_EQ(pScanHeaders[1].dTime, 1060.0);
}

}  // namespace
