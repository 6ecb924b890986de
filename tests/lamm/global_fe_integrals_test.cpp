// The element integrals of the global solvers against independent truth:
// the closed-form rows of the uniform-grid matrices, Simpson's rule on each
// element (exact for the polynomials involved) on an uneven grid, the range
// cut, and the relations between the moving-hat elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "hat_quadrature.h"
#include "lamm/global_fe_integrals.h"

namespace {

using hatquad::Grid;
using hatquad::Hat;
using hatquad::Slope;

TEST(GlobalFeIntegrals, RangeMembersAreTheExactIntegralsUpToTheRangeEnd) {
    const int n = 9;
    const std::vector<double> x = Grid(n, 6.0, 7.2, true);
    for (const int last : {n, 6}) {
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(
                HatIntegralRange(x.data(), n, i, last),
                i > last ? 0
                         : hatquad::Simpson(x, last, [&](double r) { return r * Hat(x, n, i, r); }),
                1e-12)
                << i;
            for (int j = i - 2; j <= i + 2; ++j) {
                const bool inside = j >= 1 && j <= n && i <= last && j <= last;
                const auto exact = [&](const std::function<double(double)>& f) {
                    return inside ? hatquad::Simpson(x, last, f) : 0.0;
                };
                const double mass =
                    exact([&](double r) { return r * Hat(x, n, i, r) * Hat(x, n, j, r); });
                const double diff =
                    exact([&](double r) { return r * Slope(x, n, i, r) * Slope(x, n, j, r); });
                const double sed =
                    exact([&](double r) { return r * r * Slope(x, n, i, r) * Hat(x, n, j, r); });
                EXPECT_NEAR(HatMassRange(x.data(), n, i, j, last), mass, 1e-12) << i << "," << j;
                EXPECT_NEAR(HatDiffRange(x.data(), n, i, j, last), diff, 1e-9) << i << "," << j;
                EXPECT_NEAR(HatSedRange(x.data(), n, i, j, last), sed, 1e-11) << i << "," << j;
            }
        }
    }
}

TEST(GlobalFeIntegrals, PastTheRangeEndEntriesAreZeroAndTheLastRowHasItsLeftElement) {
    const int n = 12;
    const std::vector<double> x = Grid(n, 6.0, 7.2, true);
    const int end = 7;
    const double a = x[end - 1], b = x[end], h = b - a;
    EXPECT_NEAR(HatMassRange(x.data(), n, end, end, end), h * (a + 3 * b) / 12, 1e-15);
    EXPECT_NEAR(HatDiffRange(x.data(), n, end, end, end), (a + b) / (2 * h), 1e-12);
    for (int j = end; j <= end + 2; ++j) {
        EXPECT_EQ(HatMassRange(x.data(), n, end + 1, j, end), 0.0);
        EXPECT_EQ(HatDiffRange(x.data(), n, j, end + 1, end), 0.0);
        EXPECT_EQ(HatSedRange(x.data(), n, end + 1, j, end), 0.0);
    }
    // A range end beyond the grid is the grid's end.
    EXPECT_EQ(HatMassRange(x.data(), n, n, n, n + 5), HatMassRange(x.data(), n, n, n, n));
}

// The rows of the uniform-grid matrices in closed form, with a the
// sedimentation rate and D the diffusion coefficient: M and K = a S - D T.
struct UniformRow {
    double mSub, mDiag, mSup, kSub, kDiag, kSup;
};
UniformRow UniformTable(double r, double h, double a, double D, int row, int n) {
    UniformRow u{};
    const double kSubInner = a * (r * r / 2 - 2 * r * h / 3 + h * h / 4) + D * (r - h / 2) / h;
    const double kSupInner = -a * (r * r / 2 + 2 * r * h / 3 + h * h / 4) + D * (r + h / 2) / h;
    if (row == 1) {
        u = {0,
             (h / 3) * (r + h / 4),
             (h / 6) * (r + h / 2),
             0,
             -a * (r * r / 2 + r * h / 3 + h * h / 12) - D * (r + h / 2) / h,
             kSupInner};
    } else if (row == n) {
        u = {(h / 6) * (r - h / 2),
             (h / 3) * (r - h / 4),
             0,
             kSubInner,
             a * (r * r / 2 - r * h / 3 + h * h / 12) - D * (r - h / 2) / h,
             0};
    } else {
        u = {(h / 6) * (r - h / 2),
             2 * r * h / 3,
             (h / 6) * (r + h / 2),
             kSubInner,
             -2 * a * r * h / 3 - 2 * D * r / h,
             kSupInner};
    }
    return u;
}

TEST(GlobalFeIntegrals, OnAUniformGridTheRangeMembersGiveTheUniformMatrixRows) {
    const int n = 11;
    const std::vector<double> x = Grid(n, 6.0, 7.2, false);
    const double h = 1.2 / (n - 1), a = 3e-4, D = 6e-7;
    for (int i = 1; i <= n; ++i) {
        const UniformRow u = UniformTable(x[i], h, a, D, i, n);
        const auto K = [&](int j) {
            return a * HatSedRange(x.data(), n, i, j, n) - D * HatDiffRange(x.data(), n, i, j, n);
        };
        EXPECT_NEAR(HatMassRange(x.data(), n, i, i - 1, n), u.mSub, 1e-14) << i;
        EXPECT_NEAR(HatMassRange(x.data(), n, i, i, n), u.mDiag, 1e-14) << i;
        EXPECT_NEAR(HatMassRange(x.data(), n, i, i + 1, n), u.mSup, 1e-14) << i;
        EXPECT_NEAR(K(i - 1), u.kSub, 1e-13) << i;
        EXPECT_NEAR(K(i), u.kDiag, 1e-13) << i;
        EXPECT_NEAR(K(i + 1), u.kSup, 1e-13) << i;
    }
}

TEST(GlobalFeIntegrals, MovingHatTransportElementsAreThePlainIntegralsInsideOnly) {
    for (const int n : {4, 5, 12}) {
        const std::vector<double> x = Grid(n, 6.0, 7.2, true);
        for (int i = 1; i <= n; ++i) {
            for (int j = std::max(1, i - 1); j <= std::min(n, i + 1); ++j) {
                const double a = MovingHatElementA(x.data(), n, i, j);
                const double b = MovingHatElementB(x.data(), n, i, j, false);
                const double sed = HatSedElement(x.data(), n, i, j, false);
                // The co-moving element is the frame element less sedimentation.
                EXPECT_NEAR(b, a - sed, 1e-12) << n << ": " << i << "," << j;
                const double plainA = -HatSedElement(x.data(), n, j, i, false);
                const double plainB = 2 * MovingHatElementC(x.data(), n, i, j);
                const bool endPair = (i <= 2 && j <= 2) || (i >= n - 1 && j >= n - 1);
                if (!endPair) {
                    EXPECT_NEAR(a, plainA, 1e-12) << n << ": " << i << "," << j;
                    EXPECT_NEAR(b, plainB, 1e-12) << n << ": " << i << "," << j;
                } else {
                    EXPECT_GT(std::fabs(a - plainA), 1e-3) << n << ": " << i << "," << j;
                    EXPECT_GT(std::fabs(b - plainB), 1e-3) << n << ": " << i << "," << j;
                }
            }
        }
    }
}

TEST(GlobalFeIntegrals, StiffnessRowsSumToZeroWithoutTheOutflowBottom) {
    const int n = 10;
    const std::vector<double> x = Grid(n, 6.0, 7.2, true);
    for (int i = 1; i <= n; ++i) {
        double sum = 0, withOutflow = 0;
        for (int j = i - 1; j <= i + 1; ++j) {
            sum += HatStiffElement(x.data(), n, i, j, false);
            withOutflow += HatStiffElement(x.data(), n, i, j, true);
        }
        EXPECT_NEAR(sum, 0, 1e-10) << i;
        EXPECT_NEAR(withOutflow, i == n ? 0.0 : sum, 1e-10) << i;
    }
    // The outflow terms of the last row.
    const double hN = x[n] - x[n - 1];
    EXPECT_NEAR(
        HatStiffElement(x.data(), n, n, n, true) - HatStiffElement(x.data(), n, n, n, false),
        -x[n] / hN, 1e-10);
    EXPECT_NEAR(HatSedElement(x.data(), n, n, n, true) - HatSedElement(x.data(), n, n, n, false),
                -x[n] * x[n], 1e-12);
    EXPECT_NEAR(
        MovingHatElementB(x.data(), n, n, n, true) - MovingHatElementB(x.data(), n, n, n, false),
        x[n] * x[n], 1e-12);
}

TEST(GlobalFeIntegrals, MovingHatValuesOfTheReferenceGrid) {
    const int n = 8;
    const std::vector<double> x = Grid(n, 6.0, 7.2, true);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        sum += MovingHatElementVec(x.data(), n, i);
    }
    EXPECT_NEAR(sum, (x[n] * x[n] - x[1] * x[1]) / 2, 1e-12);
    // Even spacing far from the axis: stiffness 2x/h and mass 2xh/3 on the diagonal.
    const std::vector<double> u = Grid(n, 600.0, 600.7, false);
    const double h = 0.1;
    EXPECT_NEAR(HatStiffElement(u.data(), n, 4, 4, false) / (2 * u[4] / h), 1, 1e-6);
    EXPECT_NEAR(MovingHatElementC(u.data(), n, 4, 4) / (2 * u[4] * h / 3), 1, 1e-6);
    // Interior A is the negated transpose of the sedimentation element.
    EXPECT_NEAR(MovingHatElementA(x.data(), n, 4, 3), -HatSedElement(x.data(), n, 3, 4, false),
                1e-12);
    // Out of range and far apart.
    EXPECT_EQ(MovingHatElementA(x.data(), n, 0, 1), 0.0);
    EXPECT_EQ(MovingHatElementB(x.data(), n, 3, 5, false), 0.0);
    EXPECT_EQ(MovingHatElementVec(x.data(), n, n + 1), 0.0);
}

}  // namespace
