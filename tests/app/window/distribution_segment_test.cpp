// The points of a part of the distribution curve: the limits taken in order,
// interpolated inside the grid and cut at its ends, nothing for a range that
// is empty or lies beyond the grid.
#include "app/window/distribution_segment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SegmentCase {
    const char* what;
    float s1, s2;
    std::vector<float> x;  // expected abscissas
};

TEST(DistributionSegment, PointsBetweenTheLimits) {
    // y = 10 x over x = 1..5, so every interpolated value is 10 times its x.
    const float x[] = {0, 1, 2, 3, 4, 5};
    const float y[] = {0, 10, 20, 30, 40, 50};
    const SegmentCase cases[] = {
        {"within one interval", 1.2f, 1.8f, {1.2f, 1.8f}},
        {"lower limit between x1 and x2", 1.5f, 3.5f, {1.5f, 2, 3, 3.5f}},
        {"limits on grid points", 2, 4, {2, 3, 4}},
        {"upper limit past xn", 4.5f, 9, {4.5f, 5}},
        {"lower limit below x1", 0, 2.5f, {1, 2, 2.5f}},
        {"reversed limits", 3.5f, 1.5f, {1.5f, 2, 3, 3.5f}},
        {"the whole grid and more", -1, 10, {1, 2, 3, 4, 5}},
        {"equal limits", 2.5f, 2.5f, {}},
        {"lower limit at xn", 5, 7, {}},
        {"upper limit at x1", -1, 1, {}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SegmentPoints p = DistributionSegmentPoints(c.s1, c.s2, x, y, 5);
        ASSERT_EQ(p.Count(), int(c.x.size()));
        for (int k = 1; k <= p.Count(); ++k) {
            EXPECT_FLOAT_EQ(p.x[k], c.x[k - 1]);
            EXPECT_NEAR(p.y[k], 10.0f * c.x[k - 1], 1e-4f);
        }
    }
}

TEST(DistributionSegment, AOnePointGridHasNoRange) {
    const float x[] = {0, 3};
    const float y[] = {0, 1};
    EXPECT_EQ(DistributionSegmentPoints(1, 5, x, y, 1).Count(), 0);
    EXPECT_EQ(DistributionSegmentPoints(1, 5, x, y, 0).Count(), 0);
}

}  // namespace
