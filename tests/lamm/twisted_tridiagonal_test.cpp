// The two-ended tridiagonal solver: its solution satisfies the system for
// every size (odd and even, the smallest ones where a side is empty), the
// same factors serve many right-hand sides, given or as a tridiagonal
// product, and a zero pivot on either side
// or in the middle is refused and reported as the plain elimination
// reports it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/twisted_tridiagonal.h"

namespace {

struct TwistedSystem {
    explicit TwistedSystem(int n) : n(n), a(n + 2), b(n + 2), c(n + 2) {
        for (int j = 1; j <= n; ++j) {
            a[j] = -0.3 - 0.05 * std::sin(2.0 * j);
            c[j] = -0.4 + 0.02 * std::cos(j);
            b[j] = 1.2 + 0.1 * std::sin(j);
        }
    }
    std::vector<double> RightHandSide(double phase) const {
        std::vector<double> r(n + 2);
        for (int j = 1; j <= n; ++j) {
            r[j] = std::cos(0.7 * j + phase) * (1 + j % 3);
        }
        return r;
    }
    // The largest |A x - r| over the rows, relative to the largest |r|.
    double Residual(const std::vector<double>& x, const std::vector<double>& r) const {
        double worst = 0, scale = 0;
        for (int j = 1; j <= n; ++j) {
            double lhs = b[j] * x[j];
            if (j > 1) {
                lhs += a[j] * x[j - 1];
            }
            if (j < n) {
                lhs += c[j] * x[j + 1];
            }
            worst = std::fmax(worst, std::fabs(lhs - r[j]));
            scale = std::fmax(scale, std::fabs(r[j]));
        }
        return worst / scale;
    }
    int n;
    std::vector<double> a, b, c;
};

TEST(TwistedTridiagonal, SolutionsSatisfyTheSystemForEverySize) {
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 100, 1001}) {
        TwistedSystem s(n);
        TwistedTridiagonal solver;
        ASSERT_EQ(solver.Factor(s.a.data(), s.b.data(), s.c.data(), n), kTridiagonalSolved) << n;
        for (const double phase : {0.0, 1.3, 2.9}) {
            const std::vector<double> r = s.RightHandSide(phase);
            std::vector<double> x(n + 2, std::nan(""));
            solver.Solve(r.data(), x.data());
            EXPECT_LT(s.Residual(x, r), 1e-14) << "n " << n << " phase " << phase;
            // The same right-hand side as the product T v of a tridiagonal T.
            std::vector<double> lower(n + 2), diag(n + 2), upper(n + 2), v(n + 2);
            for (int j = 1; j <= n; ++j) {
                lower[j] = 0.2 * std::cos(j);
                diag[j] = 1 + 0.5 * std::sin(3.0 * j);
                upper[j] = -0.1 * j / n;
                v[j] = std::sin(0.3 * j + phase);
            }
            std::vector<double> product(n + 2), fromProduct(n + 2, std::nan(""));
            for (int j = 1; j <= n; ++j) {
                product[j] = diag[j] * v[j] + (j > 1 ? lower[j] * v[j - 1] : 0) +
                             (j < n ? upper[j] * v[j + 1] : 0);
            }
            solver.SolveProduct(lower.data(), diag.data(), upper.data(), v.data(),
                                fromProduct.data());
            EXPECT_LT(s.Residual(fromProduct, product), 1e-14) << "product, n " << n;
        }
    }
}

TEST(TwistedTridiagonal, ZeroPivotsAreRefused) {
    // Each case sets entries (row, a, b, c) to small dyadic values, so that
    // the pivot named is exactly 0.
    struct Entry {
        int row;
        double a, b, c;
    };
    struct Case {
        const char* where;
        int n;
        std::vector<Entry> entries;
        TridiagonalResult result;
    };
    const Case cases[] = {
        {"the only row", 1, {{1, 0, 0, 0}}, kTridiagonalFirstPivotZero},
        {"row 1, from the top", 5, {{1, 0, 0, 1}}, kTridiagonalFirstPivotZero},
        {"row 5, from the bottom", 5, {{5, 1, 0, 0}}, kTridiagonalLaterPivotZero},
        {"row 2, from the top", 6, {{1, 0, 1, 1}, {2, 1, 1, 1}}, kTridiagonalLaterPivotZero},
        {"row 5, from the bottom", 6, {{5, 1, 1, 1}, {6, 1, 1, 0}}, kTridiagonalLaterPivotZero},
        {"the middle row",
         3,
         {{1, 0, 1, 1}, {2, 1, 2, 1}, {3, 1, 1, 0}},
         kTridiagonalLaterPivotZero},
    };
    for (const Case& k : cases) {
        TwistedSystem s(k.n);
        for (const Entry& e : k.entries) {
            s.a[e.row] = e.a;
            s.b[e.row] = e.b;
            s.c[e.row] = e.c;
        }
        TwistedTridiagonal solver;
        EXPECT_EQ(solver.Factor(s.a.data(), s.b.data(), s.c.data(), k.n), k.result) << k.where;
    }
}

}  // namespace
