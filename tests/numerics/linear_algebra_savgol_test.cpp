// Savitzky-Golay coefficients: the classic five-point weights, the defining
// property that they reproduce polynomials up to the fitted order, and every
// window the smoothing uses, one-sided ones of high order included, against
// an independent least-squares construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_test_support.h"
#include "platform/headless/headless.h"
#include "tests/support/numerical_failure_text.h"

namespace {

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

// The weights of the coefficient of k^ld of the least-squares polynomial of
// order m over the offsets -nl..nr, by a Householder QR decomposition of the
// Vandermonde matrix V[k][q] = k^q in long double: with V = QR the
// coefficients are R^-1 Q'y, so the weights are Q z with R'z = e_ld. Indexed
// 0..nl+nr from the leftmost offset.
std::vector<long double> LeastSquaresWeights(int nl, int nr, int ld, int m) {
    const int rows = nl + nr + 1;
    const int cols = m + 1;
    std::vector<std::vector<long double>> a(rows, std::vector<long double>(cols));
    for (int r = 0; r < rows; ++r) {
        long double power = 1;
        for (int q = 0; q < cols; ++q) {
            a[r][q] = power;
            power *= r - nl;
        }
    }
    // Householder reflections H_j = I - 2 v_j v_j' / v_j'v_j, stored apart;
    // a becomes R in its upper triangle.
    std::vector<std::vector<long double>> reflections;
    for (int j = 0; j < cols; ++j) {
        long double norm = 0;
        for (int r = j; r < rows; ++r) {
            norm += a[r][j] * a[r][j];
        }
        norm = std::sqrt(norm);
        std::vector<long double> v(rows, 0);
        for (int r = j; r < rows; ++r) {
            v[r] = a[r][j];
        }
        v[j] += a[j][j] < 0 ? -norm : norm;
        long double vv = 0;
        for (int r = j; r < rows; ++r) {
            vv += v[r] * v[r];
        }
        for (int q = j; q < cols; ++q) {
            long double dot = 0;
            for (int r = j; r < rows; ++r) {
                dot += v[r] * a[r][q];
            }
            for (int r = j; r < rows; ++r) {
                a[r][q] -= 2 * dot / vv * v[r];
            }
        }
        reflections.push_back(v);
    }
    // R'z = e_ld by forward substitution.
    std::vector<long double> z(rows, 0);
    for (int q = 0; q < cols; ++q) {
        long double sum = q == ld ? 1 : 0;
        for (int p = 0; p < q; ++p) {
            sum -= a[p][q] * z[p];
        }
        z[q] = sum / a[q][q];
    }
    // w = Q z = H_0 H_1 ... H_m z.
    for (int j = cols - 1; j >= 0; --j) {
        const std::vector<long double>& v = reflections[j];
        long double dot = 0;
        long double vv = 0;
        for (int r = j; r < rows; ++r) {
            dot += v[r] * z[r];
            vv += v[r] * v[r];
        }
        for (int r = j; r < rows; ++r) {
            z[r] -= 2 * dot / vv * v[r];
        }
    }
    return z;
}

// Every window that smoothing with 12 points on either side uses (the full
// window and the windows shortened at either end down to one-sided ones),
// for polynomial orders 2 to 6 and every derivative order.
TEST(Savgol, EveryWindowOfTheSmoothingEqualsTheLeastSquaresWeights) {
    constexpr int kSide = 12;
    for (int m = 2; m <= 6; ++m) {
        for (int shortened = 0; shortened <= kSide; ++shortened) {
            for (const bool leftShort : {true, false}) {
                const int nl = leftShort ? shortened : kSide;
                const int nr = leftShort ? kSide : shortened;
                const int np = nl + nr + 1;
                for (int ld = 0; ld <= m; ++ld) {
                    const auto c = coefficients(np, nl, nr, ld, m);
                    const std::vector<long double> reference = LeastSquaresWeights(nl, nr, ld, m);
                    long double largest = 0;
                    for (const long double w : reference) {
                        largest = std::max(largest, std::fabs(w));
                    }
                    for (int k = -nl; k <= nr; ++k) {
                        const double expected = double(reference[k + nl]);
                        EXPECT_NEAR(weight(c, np, k), expected,
                                    1e-6 * std::fabs(expected) + 1e-9 * double(largest))
                            << nl << "+" << nr << " order " << m << " ld " << ld << " k " << k;
                    }
                }
            }
        }
    }
}

// The one-sided window of 13 points and order 6: the point itself weighs
// 0.9843 and its right neighbour 0.0642 (a float solution of the raw moments
// gave 0.534 and 1.0026).
TEST(Savgol, OneSidedWindowOfOrderSix) {
    const auto c = coefficients(13, 0, 12, 0, 6);
    const std::vector<long double> reference = LeastSquaresWeights(0, 12, 0, 6);
    EXPECT_NEAR(c[1], 0.9843, 1e-4);
    EXPECT_NEAR(c[1], double(reference[0]), 1e-6);
    EXPECT_NEAR(c[13], 0.0642, 1e-4);
    EXPECT_NEAR(c[13], double(reference[1]), 1e-6);
}

class BadArguments : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(BadArguments, AreANumericalFailureWithTheirText) {
    const std::vector<int> args = GetParam();
    platform::headless::Session session;
    std::vector<float> c(16);
    EXPECT_EQ(NumericalFailureText(
                  [&] { savgol(c.data(), args[0], args[1], args[2], args[3], args[4]); }),
              "bad args in savgol");
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

// np, nl, nr, ld, m
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    ::testing::Values(std::vector<int>{4, 2, 2, 0, 2}, std::vector<int>{5, -1, 2, 0, 1},
                      std::vector<int>{5, 2, -1, 0, 1}, std::vector<int>{5, 2, 2, 3, 2},
                      std::vector<int>{5, 2, 2, -1, 2}, std::vector<int>{3, 1, 1, 0, 3}));

}  // namespace
