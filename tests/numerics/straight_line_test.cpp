/*
 * Checks the least-squares line of FitStraightLine, with its sum of squared deviations, against
 * values worked out by hand. A table covers points that lie on a line and inputs that fix no
 * slope, and a second test takes scattered points. The arrays count from 1, so each begins with a
 * filler element.
 */
#include "numerics/straight_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct LineCase {
    const char* name;
    std::vector<float> x;  // element 0 unused
    std::vector<float> y;
    float intercept;
    float slope;
    float residualSum;  // sum of squared deviations from the line
};

TEST(FitStraightLine, ExactLinesAndDegenerateAbscissae) {
    // For equal x the mean of 1, 2 and 6 is 3, and the squares add up to 4 + 1 + 9 = 14.
    const LineCase cases[] = {
        {"two points: the line through both",
         {0, 0.02f, 0.01f},
         {0, 3.0f, 4.0f},
         5.0f,
         -100.0f,
         0.0f},
        {"constant y: slope 0, the value",
         {0, 1, 2, 3, 4},
         {0, 4.4f, 4.4f, 4.4f, 4.4f},
         4.4f,
         0.0f,
         0.0f},
        {"exact line of five points", {0, 1, 2, 3, 4, 5}, {0, 3, 5, 7, 9, 11}, 1.0f, 2.0f, 0.0f},
        {"one point: its value", {0, 7}, {0, 2.5f}, 2.5f, 0.0f, 0.0f},
        {"equal x: the mean of y", {0, 3, 3, 3}, {0, 1, 2, 6}, 3.0f, 0.0f, 14.0f},
        {"no points", {0}, {0}, 0.0f, 0.0f, 0.0f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler is not a point, so the count is the size less one: {0} gives 0 points.
        const StraightLine line =
            FitStraightLine(c.x.data(), c.y.data(), static_cast<int>(c.x.size()) - 1);
        EXPECT_NEAR(line.intercept, c.intercept, 1e-5f * (1.0f + std::abs(c.intercept)));
        EXPECT_NEAR(line.slope, c.slope, 1e-4f * (1.0f + std::abs(c.slope)));
        EXPECT_NEAR(line.residualSum, c.residualSum, 1e-4f * (1.0f + c.residualSum));
    }
}

TEST(FitStraightLine, LeastSquaresOfScatteredPoints) {
    // y = 1 + 2x with residuals +1, -1, -1, +1: symmetric about the centre,
    // so they leave the line unchanged and sum to 4 in squares.
    const float x[] = {0, 0, 1, 2, 3};
    const float y[] = {0, 2, 2, 4, 8};
    const StraightLine line = FitStraightLine(x, y, 4);
    EXPECT_NEAR(line.intercept, 1.0f, 1e-6f);
    EXPECT_NEAR(line.slope, 2.0f, 1e-6f);
    EXPECT_NEAR(line.residualSum, 4.0f, 1e-5f);
}

}  // namespace
