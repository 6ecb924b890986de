// A fitted curve over the data plot is drawn from the meniscus on, not as a
// flat line through the air gap left of it; light-scattering curves, whose x
// is time, are drawn whole. The plot maps pixel x = 104 + x, y = 475 - y.
#include "plot/fit_curve_overlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/data_set.h"
#include "plot/plot_symbols.h"
#include "plot_test_support.h"
#include "state/model_params.h"

namespace {

struct MeniscusCase {
    float meniscus;
    bool lightScattering;
    int firstShown;                  // 1-based
    std::optional<int> firstPixelX;  // where the drawn line starts; none when not drawn
};

class FitCurveOverlay : public ::testing::TestWithParam<MeniscusCase> {
  protected:
    void SetUp() override {
        DashPhase = false;
        plot_.Place(50, 75, 475, 975);
        plot_.AddCurve(base_.get());
        plot_.SetRanges(0, 1260, 0, 425);
    }
    void TearDown() override {
        Meniscus.fValue = 0;
        bDlsData = 0;
    }
    TestCurve base_{{0, 1260}, {0, 425}};
    CWINPlot plot_;
};

TEST_P(FitCurveOverlay, StartsAtTheMeniscus) {
    const MeniscusCase& c = GetParam();
    Meniscus.fValue = c.meniscus;
    bDlsData = c.lightScattering;
    // The model's flat baseline in the air gap (x < 20), then the boundary.
    TestCurve fit({0, 10, 20, 30, 40, 50}, {10, 10, 10, 40, 80, 90});
    EXPECT_EQ(FitCurveFirstShownPoint(*fit), c.firstShown);
    const PlotMetafile m = FitCurveMetafile(plot_, *fit, platform::rgb(0, 0, 255));
    if (!c.firstPixelX) {
        EXPECT_EQ(m, nullptr);
        return;
    }
    ASSERT_NE(m, nullptr);
    const auto segments = SegmentsOf(PathOf(*m));
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.front().a.x, *c.firstPixelX);
    EXPECT_EQ(segments.back().b.x, 154);
}

INSTANTIATE_TEST_SUITE_P(
    Meniscus, FitCurveOverlay,
    ::testing::Values(MeniscusCase{20, false, 3, 124}, MeniscusCase{15, false, 3, 124},
                      MeniscusCase{0, false, 1, 104}, MeniscusCase{-5, false, 1, 104},
                      MeniscusCase{20, true, 1, 104}, MeniscusCase{45, false, 6, std::nullopt},
                      MeniscusCase{60, false, 7, std::nullopt}));

}  // namespace
