// The integral of a piecewise linear distribution over a window, against
// areas and moments worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "distributions/linear_pieces_integral.h"

namespace {

struct Case {
    const char* name;
    std::vector<float> x, c;  // 1-based: element 0 unused
    double a, b;
    double area, first, second, total;
};

TEST(LinearPiecesIntegral, AreasAndMomentsByHand) {
    const Case cases[] = {
        // A trapezoid 0-1-1-0 on 1..4: area 2, symmetric about 2.5.
        {"whole trapezoid", {0, 1, 2, 3, 4}, {0, 0, 1, 1, 0}, 0, 10, 2, 5, 40.0 / 3, 2},
        {"window cutting both slopes",
         {0, 1, 2, 3, 4},
         {0, 0, 1, 1, 0},
         1.5,
         3.5,
         1.75,
         4.375,
         NAN,
         2},
        {"window between two grid points",
         {0, 1, 2, 3, 4},
         {0, 0, 1, 1, 0},
         2.2,
         2.6,
         0.4,
         0.96,
         NAN,
         2},
        {"upper limit on a grid value", {0, 1, 2, 3, 4}, {0, 0, 1, 1, 0}, 1, 3, 1.5, NAN, NAN, 2},
        {"empty window", {0, 1, 2, 3, 4}, {0, 0, 1, 1, 0}, 2.5, 2.5, 0, 0, 0, 2},
        {"window beside the grid", {0, 1, 2, 3, 4}, {0, 0, 1, 1, 0}, 5, 9, 0, 0, 0, 2},
        // c(x) = x on 0..1: integrals 1/2, 1/3, 1/4.
        {"rising line", {0, 0, 1}, {0, 0, 1}, 0, 1, 0.5, 1.0 / 3, 0.25, 0.5},
        // An interval of zero width adds nothing, the jump it makes stays.
        {"zero-width interval", {0, 1, 2, 2, 3}, {0, 1, 1, 5, 1}, 0, 3, 4, NAN, NAN, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.x.size()) - 1;
        const LinearPiecesIntegral r =
            IntegrateLinearPieces(c.x.data(), c.c.data(), 1, n, c.a, c.b);
        EXPECT_NEAR(r.area, c.area, 1e-9);
        EXPECT_NEAR(r.total, c.total, 1e-9);
        if (!std::isnan(c.first)) {
            EXPECT_NEAR(r.first, c.first, 1e-9);
        }
        if (!std::isnan(c.second)) {
            EXPECT_NEAR(r.second, c.second, 1e-9);
        }
    }
}

// The harmonic part: c = 1 on 1..2 gives the integral of 1/x, ln 2; it is
// summed only when asked, and the first grid point can be left out.
TEST(LinearPiecesIntegral, InverseMomentAndFirstPoint) {
    const std::vector<float> x = {0, 1, 2}, c = {0, 1, 1};
    EXPECT_NEAR(IntegrateLinearPieces(x.data(), c.data(), 1, 2, 1, 2, true).inverse, std::log(2.0),
                1e-9);
    EXPECT_EQ(IntegrateLinearPieces(x.data(), c.data(), 1, 2, 1, 2).inverse, 0);
    const std::vector<float> xs = {0, 1, 2, 3}, cs = {0, 100, 1, 1};
    const LinearPiecesIntegral without = IntegrateLinearPieces(xs.data(), cs.data(), 2, 3, 0, 5);
    EXPECT_NEAR(without.total, 1, 1e-9);
    EXPECT_NEAR(without.area, 1, 1e-9);
}

}  // namespace
