// Jacobi eigenvalues: matrices with known eigen-systems and the identities
// A v = lambda v, V'V = I.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_test_support.h"

namespace {

using linear_algebra_test::OneBasedMatrix;

// Column k of vectors belongs to values[k]. Neither may be reordered without the other.
struct EigenSystem {
    OneBasedMatrix<float> vectors;
    std::vector<float> values;  // 1-based
    int rotations = 0;
    bool converged = false;
};

// The matrix is taken by value because jacobi gets a writable pointer to it. The caller's copy
// stays intact for checking A v = lambda v afterwards.
EigenSystem eigenSystem(OneBasedMatrix<float> a) {
    const int n = a.size();
    // One element more than n, since jacobi counts from 1 and element 0 stays unused.
    EigenSystem result{OneBasedMatrix<float>(n), std::vector<float>(n + 1)};
    result.converged =
        jacobi(a.get(), n, result.values.data(), result.vectors.get(), &result.rotations);
    return result;
}

// Sorts a copy without element 0, so tests need not rely on the order jacobi gives and e keeps its
// pairs matched.
std::vector<float> sortedValues(const EigenSystem& e) {
    std::vector<float> values(e.values.begin() + 1, e.values.end());
    std::sort(values.begin(), values.end());
    return values;
}

// The sums run in double, so that the check adds little rounding of its own to that of the float
// results.
void expectEigenPairs(const OneBasedMatrix<float>& a, const EigenSystem& e, double tolerance) {
    const int n = a.size();
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= n; ++i) {
            double av = 0;
            for (int j = 1; j <= n; ++j) {
                av += double(a(i, j)) * e.vectors(j, k);
            }
            EXPECT_NEAR(av, double(e.values[k]) * e.vectors(i, k), tolerance) << k << " " << i;
        }
        // The case l = k checks unit length, the others that the vectors are orthogonal.
        for (int l = 1; l <= n; ++l) {
            double dot = 0;
            for (int i = 1; i <= n; ++i) {
                dot += double(e.vectors(i, k)) * e.vectors(i, l);
            }
            EXPECT_NEAR(dot, k == l ? 1 : 0, tolerance) << k << " " << l;
        }
    }
}

TEST(Jacobi, TwoByTwo) {
    const OneBasedMatrix<float> a({{2, 1}, {1, 2}});
    const EigenSystem e = eigenSystem(a);
    ASSERT_TRUE(e.converged);
    // There is a single off-diagonal pair, and one rotation by 45 degrees makes it zero.
    EXPECT_EQ(e.rotations, 1);
    const auto values = sortedValues(e);
    EXPECT_NEAR(values[0], 1, 1e-6);
    EXPECT_NEAR(values[1], 3, 1e-6);
    // The column holding eigenvalue 3 is looked up, as its place is not fixed. The sign of its
    // vector (1, 1) / sqrt 2 is free too, hence the absolute value below.
    const int large = e.values[1] > e.values[2] ? 1 : 2;
    EXPECT_NEAR(std::abs(e.vectors(1, large)), std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(e.vectors(1, large), e.vectors(2, large), 1e-6);
    expectEigenPairs(a, e, 1e-6);
}

TEST(Jacobi, SecondDifferenceMatrix) {
    // Eigenvalues 2 - sqrt 2, 2, 2 + sqrt 2.
    const OneBasedMatrix<float> a({{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}});
    const EigenSystem e = eigenSystem(a);
    ASSERT_TRUE(e.converged);
    const auto values = sortedValues(e);
    EXPECT_NEAR(values[0], 2 - std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(values[1], 2, 1e-6);
    EXPECT_NEAR(values[2], 2 + std::sqrt(2.0), 1e-6);
    expectEigenPairs(a, e, 1e-6);
}

TEST(Jacobi, RandomSymmetricKeepsTraceAndEigenPairs) {
    std::mt19937 random(99);
    const int n = 7;
    const auto g = linear_algebra_test::gaussianMatrix(random, n, n);
    OneBasedMatrix<float> a(n);
    double trace = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // Both (i, j) and (j, i) add the same two numbers, so the matrix is exactly symmetric
            // even after rounding to float.
            a(i, j) = float(g[i - 1][j - 1] + g[j - 1][i - 1]);
        }
        trace += a(i, i);
    }
    const EigenSystem e = eigenSystem(a);
    ASSERT_TRUE(e.converged);
    double sum = 0;
    for (int k = 1; k <= n; ++k) {
        sum += e.values[k];
    }
    // Rotations keep the trace, so the eigenvalues must add up to the sum of the diagonal.
    EXPECT_NEAR(sum, trace, 1e-4);
    expectEigenPairs(a, e, 1e-4);
}

TEST(Jacobi, DiagonalMatrixNeedsNoRotation) {
    const EigenSystem e = eigenSystem(OneBasedMatrix<float>({{3, 0}, {0, -1}}));
    EXPECT_TRUE(e.converged);
    EXPECT_EQ(e.rotations, 0);
    // With no rotation the diagonal is returned unchanged and in place, so exact values at fixed
    // positions may be expected.
    EXPECT_EQ(e.values[1], 3);
    EXPECT_EQ(e.values[2], -1);
}

TEST(Jacobi, NotANumberReportsFailureInsteadOfLooping) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a test for vanishing off-diagonal elements cannot
    // succeed. The iteration must end by itself and report that it did not converge.
    EXPECT_FALSE(eigenSystem(OneBasedMatrix<float>({{1, nan}, {nan, 1}})).converged);
}

}  // namespace
