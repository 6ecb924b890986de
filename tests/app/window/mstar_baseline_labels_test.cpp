// The baseline texts of the M* display stand in the band above the signal
// plot (its frame at y = 50), two rows of columns: the first two where they
// always stood, further ones in columns that keep clear of each other and of
// the window's edges, up to fourteen scans.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/window/mstar_window.h"

namespace {

constexpr int kTextHeight = 16;
constexpr int kTextWidth = 150;  // "Baseline(14) = 0.0123" in the plot font

TEST(MstarBaselineLabels, StandAboveThePlotFramesInColumnsOfTheirOwn) {
    EXPECT_EQ(BaselineLabelPoint(1), (platform::Point{619, 5}));
    EXPECT_EQ(BaselineLabelPoint(2), (platform::Point{619, 27}));
    std::set<std::pair<int, int>> taken;
    for (int i = 1; i <= 14; ++i) {
        const platform::Point p = BaselineLabelPoint(i);
        EXPECT_LE(p.y + kTextHeight, 50) << "scan " << i;
        EXPECT_GE(p.y, 0) << "scan " << i;
        EXPECT_GE(p.x - kTextWidth, 0) << "scan " << i;
        EXPECT_LE(p.x, 1400) << "scan " << i;
        for (int j = 1; j < i; ++j) {
            const platform::Point q = BaselineLabelPoint(j);
            if (q.y == p.y) {
                EXPECT_GE(std::abs(q.x - p.x), kTextWidth + 10) << "scans " << j << " and " << i;
            }
        }
        EXPECT_TRUE(taken.insert({p.x, p.y}).second) << "scan " << i;
    }
}

}  // namespace
