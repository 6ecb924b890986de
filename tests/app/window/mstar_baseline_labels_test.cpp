// The baseline texts of the M* display stand in the band above the signal
// plot (its frame at y = 50), two rows of columns (three for more than ten
// scans): the first two where they always stood, further ones in columns that
// keep clear of each other and of the window's edges, up to fifteen scans.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "equilibrium/mstar_buttons.h"

namespace {

constexpr int kTextHeight = 16;
constexpr int kTextWidth = 150;  // "Baseline(14) = 0.0123" in the plot font

TEST(MstarBaselineLabels, StandAboveThePlotFramesInColumnsOfTheirOwn) {
    EXPECT_EQ(BaselineLabelPoint(1, 2), (platform::Point{619, 5}));
    EXPECT_EQ(BaselineLabelPoint(2, 2), (platform::Point{619, 27}));
    for (int n : {6, 10, 12, 15}) {
        std::set<std::pair<int, int>> taken;
        for (int i = 1; i <= n; ++i) {
            const platform::Point p = BaselineLabelPoint(i, n);
            EXPECT_LE(p.y + kTextHeight, 50) << "scan " << i << " of " << n;
            EXPECT_GE(p.y, 0) << "scan " << i << " of " << n;
            EXPECT_GE(p.x - kTextWidth, 0) << "scan " << i << " of " << n;
            EXPECT_LE(p.x, 1400) << "scan " << i << " of " << n;
            for (int j = 1; j < i; ++j) {
                const platform::Point q = BaselineLabelPoint(j, n);
                if (q.y == p.y) {
                    EXPECT_GE(std::abs(q.x - p.x), kTextWidth + 10)
                        << "scans " << j << " and " << i << " of " << n;
                }
            }
            EXPECT_TRUE(taken.insert({p.x, p.y}).second) << "scan " << i << " of " << n;
        }
    }
}

}  // namespace
