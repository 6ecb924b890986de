// Trapezoidal areas against hand-computed values, and the inverse found back
// where the area reaches each target, including intervals with equal ends.
#include "numerics/trapezoid_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(TrapezoidIntegrals, AreasOverPartsAndBeyondThePoints) {
    // y = 2x on 0..3 (exact for a linear curve), then flat at 6 up to 5.
    const float x[] = {0, 0, 1, 2, 3, 5};
    const float y[] = {0, 0, 2, 4, 6, 6};
    const struct {
        float a, b, area;
    } cases[] = {
        {0, 3, 9}, {0.5f, 2.5f, 6}, {2.5f, 0.5f, -6}, {-1, 10, 21},         {1.5f, 1.5f, 0},
        {5, 7, 0}, {-3, 0, 0},      {3, 4.5f, 9},     {0.25f, 0.75f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        EXPECT_NEAR(IntegrateTrapezoid(x, y, c.a, c.b, 5), c.area, 1e-5f);
    }
}

TEST(TrapezoidIntegrals, TheInverseRoundTripsTheArea) {
    // A peak with a flat top (equal ends) and a zero stretch.
    const std::vector<float> x = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<float> y = {0, 0, 0.5f, 2, 2, 2, 1, 0, 0};
    const int n = 8;
    const float total = IntegrateTrapezoid(x.data(), y.data(), 1, 8, n);
    for (int j = 1; j <= 20; ++j) {
        const float target = (j - 0.5f) * total / 20;
        const float at = InverseCumulativeIntegral(target, x.data(), y.data(), 1, 1, n);
        SCOPED_TRACE(j);
        EXPECT_TRUE(std::isfinite(at));
        EXPECT_NEAR(IntegrateTrapezoid(x.data(), y.data(), 1, at, n), target, 1e-5f * total);
    }
    EXPECT_FLOAT_EQ(InverseCumulativeIntegral(2 * total, x.data(), y.data(), 1, 1, n), 8.0f);
    EXPECT_FLOAT_EQ(InverseCumulativeIntegral(0, x.data(), y.data(), 1, 1, n), 1.0f);
}

}  // namespace
