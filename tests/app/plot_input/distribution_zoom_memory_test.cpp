// A zoom of the distribution plot while the real-time update runs is
// remembered, so that each new distribution of the update is shown at it.
#include <gtest/gtest.h>

#include "state/realtime_update.h"
#include "tests/app/distribution_commands_fixture.h"

namespace plot_mouse_test {
namespace {

class DistributionZoomMemoryTest : public DistributionCommandsTest {
  protected:
    void TearDown() override {
        bRealtimeUpdate = 0;
        bKeepDistZoom = 0;
        fDistZoomMin = fDistZoomMax = 0.0f;
        DistributionCommandsTest::TearDown();
    }
};

TEST_F(DistributionZoomMemoryTest, OnlyAZoomDuringTheRealtimeUpdateIsKept) {
    window->ZoomDistributionPlot(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(dist().fXMin, 2.0f);
    EXPECT_FALSE(bKeepDistZoom);

    bRealtimeUpdate = 1;
    window->ZoomDistributionPlot(2.5f, 8.0f);
    EXPECT_TRUE(bKeepDistZoom);
    EXPECT_FLOAT_EQ(fDistZoomMin, 2.5f);
    EXPECT_FLOAT_EQ(fDistZoomMax, 8.0f);
    EXPECT_FLOAT_EQ(dist().fXMin, 2.5f);
    EXPECT_FLOAT_EQ(dist().fXMax, 8.0f);
}

}  // namespace
}  // namespace plot_mouse_test
