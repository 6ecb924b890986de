#include "numerics/polynomial_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"

namespace {

// 1-based view of a std::vector for the routine's index convention.
const float* oneBasedPointer(const std::vector<float>& v) {
    return v.data() - 1;
}

struct PolintCase {
    const char* name;
    std::vector<float> xa, ya;
    float x, y, dy;
};

TEST(Polint, InterpolatesPolynomialsExactly) {
    const std::vector<PolintCase> cases = {
        // y = x^2 extrapolated from 0, 1, 2 to 3: the line through the two
        // nearest points gives 7, the quadratic term adds the last correction 2.
        {"parabola extrapolated", {0, 1, 2}, {0, 1, 4}, 3, 9, 2},
        // The same parabola inside its points: 1.5 is equally near 1 and 2,
        // the first of them counts; the line through (0, 0) and (1, 1) gives
        // 1.5, the quadratic term adds 0.75.
        {"parabola interpolated", {0, 1, 2}, {0, 1, 4}, 1.5f, 2.25f, 0.75f},
        // Unordered abscissae of y = x^3 - 2x: the cubic through 4 points; the
        // last correction is the cubic minus the quadratic x^2 through the
        // first three points, x (x - 2) (x + 1) = 12 at 3.
        {"cubic, unordered", {2, -1, 0, 1}, {4, 1, 0, -1}, 3, 21, 12},
        {"at a node", {0, 1, 2}, {0, 1, 4}, 2, 4, 0},
        {"single point", {5}, {7}, 100, 7, 0},
        // Midway: the first point is taken, the line adds 2.
        {"line", {1, 3}, {2, 6}, 2, 4, 2},
        // More points than the routine keeps on the stack: y = 2x + 1 on
        // eighteen points; 4.5 is equally near 4 and 5, the first counts, the
        // line adds 1 and every higher term nothing.
        {"line through eighteen points",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35},
         4.5f,
         10,
         0},
    };
    for (const PolintCase& c : cases) {
        float y = -999, dy = -999;
        ASSERT_TRUE(polint(oneBasedPointer(c.xa), oneBasedPointer(c.ya),
                           static_cast<int>(c.xa.size()), c.x, &y, &dy))
            << c.name;
        EXPECT_NEAR(y, c.y, 1e-5f) << c.name;
        EXPECT_NEAR(dy, c.dy, 1e-5f) << c.name;
    }
}

TEST(Polint, CoincidingAbscissaeAreReportedNotFatal) {
    platform::headless::Session session;
    const std::vector<float> xa = {1, 1, 2};
    const std::vector<float> ya = {1, 2, 3};
    float y = -999, dy = -999;
    EXPECT_FALSE(polint(oneBasedPointer(xa), oneBasedPointer(ya), 3, 1.5f, &y, &dy));
    EXPECT_TRUE(session.shownBox("Error in routine polint")) << session.transcriptText();
    EXPECT_EQ(y, -999);
    EXPECT_EQ(dy, -999);
}

TEST(Polint, NoPointsAreReported) {
    platform::headless::Session session;
    float y = -999, dy = -999;
    const std::vector<float> none(1);
    EXPECT_FALSE(polint(none.data(), none.data(), 0, 1, &y, &dy));
    EXPECT_TRUE(session.shownBox("polint")) << session.transcriptText();
    EXPECT_EQ(y, -999);
}

TEST(Polint, TheDoubleTwinExtrapolatesToDoublePrecision) {
    // The quartic 1 + x - 2x^3 + x^4/3 through five points is reproduced at
    // 0 beyond float precision.
    std::vector<double> xa = {0.5, 0.25, 0.125, 1.0, 0.0625};
    std::vector<double> ya;
    const auto f = [](double x) { return 1 + x - 2 * x * x * x + x * x * x * x / 3; };
    for (double x : xa) {
        ya.push_back(f(x));
    }
    double y = 0, dy = 0;
    ASSERT_TRUE(dpolint(xa.data() - 1, ya.data() - 1, 5, 0.0, &y, &dy));
    EXPECT_NEAR(y, 1.0, 1e-14);
    // Two equal abscissae are reported like the float routine's.
    platform::headless::Session session;
    xa[1] = xa[0];
    EXPECT_FALSE(dpolint(xa.data() - 1, ya.data() - 1, 5, 0.0, &y, &dy));
    EXPECT_TRUE(session.shownBox("Error in routine polint")) << session.transcriptText();
}

}  // namespace
