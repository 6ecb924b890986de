// Savitzky-Golay coefficients: the classic five-point weights, and the
// defining property that they reproduce polynomials up to the fitted order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_test_support.h"

namespace {

using linear_algebra_test::EchoingSession;

std::vector<float> coefficients(int np, int nl, int nr, int ld, int m) {
    std::vector<float> c(np + 2, -99.0f);
    savgol(c.data(), np, nl, nr, ld, m);
    return c;
}

// The weight of the point k places from the centre (negative: to the left).
float weight(const std::vector<float>& c, int np, int k) {
    return c[((np - k) % np) + 1];
}

TEST(Savgol, FivePointQuadraticSmoothingInWrapAroundOrder) {
    const auto c = coefficients(5, 2, 2, 0, 2);
    EXPECT_NEAR(c[1], 17.0 / 35, 1e-6);
    EXPECT_NEAR(c[2], 12.0 / 35, 1e-6);
    EXPECT_NEAR(c[3], -3.0 / 35, 1e-6);
    EXPECT_NEAR(c[4], -3.0 / 35, 1e-6);
    EXPECT_NEAR(c[5], 12.0 / 35, 1e-6);
}

TEST(Savgol, LinearOrderIsThePlainMean) {
    const auto c = coefficients(7, 3, 3, 0, 1);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_NEAR(c[i], 1.0 / 7, 1e-6);
    }
}

TEST(Savgol, UnusedPlacesOfALongerArrayAreZero) {
    const int np = 9;
    const auto c = coefficients(np, 2, 2, 0, 2);
    for (int i = 4; i <= 7; ++i) {
        EXPECT_EQ(c[i], 0) << i;
    }
    EXPECT_NEAR(c[1], 17.0 / 35, 1e-6);
    EXPECT_NEAR(c[np], 12.0 / 35, 1e-6);
    EXPECT_NEAR(c[np - 1], -3.0 / 35, 1e-6);
}

struct Window {
    int nl, nr, ld, m;
};

class PolynomialReproduction : public ::testing::TestWithParam<Window> {};

// For f(k) = sum a_q k^q of degree m the weights give a_ld exactly.
TEST_P(PolynomialReproduction, WeightsYieldTheCoefficientOfTheDerivativeOrder) {
    const Window w = GetParam();
    const int np = w.nl + w.nr + 1;
    const auto c = coefficients(np, w.nl, w.nr, w.ld, w.m);
    const std::vector<double> a = {0.7, -1.3, 0.4, 0.25, -0.05};
    double applied = 0;
    for (int k = -w.nl; k <= w.nr; ++k) {
        double f = 0;
        for (int q = 0; q <= w.m; ++q) {
            f += a[q] * std::pow(double(k), q);
        }
        applied += weight(c, np, k) * f;
    }
    EXPECT_NEAR(applied, a[w.ld], 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Windows, PolynomialReproduction,
                         ::testing::Values(Window{2, 2, 0, 2}, Window{2, 2, 1, 2},
                                           Window{3, 1, 0, 3}, Window{3, 1, 1, 3},
                                           Window{3, 1, 2, 3}, Window{4, 4, 0, 4},
                                           Window{0, 3, 0, 3}, Window{5, 2, 2, 2}));

class BadArguments : public ::testing::TestWithParam<std::vector<int>> {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(BadArguments, EndTheProgramWithTheirText) {
    const std::vector<int> args = GetParam();
    EXPECT_EXIT(
        {
            EchoingSession session;
            std::vector<float> c(16);
            savgol(c.data(), args[0], args[1], args[2], args[3], args[4]);
        },
        ::testing::ExitedWithCode(1), "\\[Error\\] bad args in savgol");
}

// np, nl, nr, ld, m
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    ::testing::Values(std::vector<int>{4, 2, 2, 0, 2}, std::vector<int>{5, -1, 2, 0, 1},
                      std::vector<int>{5, 2, -1, 0, 1}, std::vector<int>{5, 2, 2, 3, 2},
                      std::vector<int>{5, 2, 2, -1, 2}, std::vector<int>{3, 1, 1, 0, 3}));

}  // namespace
