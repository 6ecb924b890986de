// The tridiagonal solver: its solution satisfies the system, a solve with the
// kept factors repeats a fresh solve to the last bit, the active-range form
// equals the full solve above depleted rows, and zero pivots are reported.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm/lamm_tridiag.h"
#include "platform/headless/headless.h"

namespace {

// Small enough to solve quickly, yet it leaves rows on both sides of the later starting rows 3 and
// 6 used below.
constexpr int kN = 12;

// Vectors are 1-based with element 0 unused: a is the lower diagonal, b the main one, c the upper
// one, r the right-hand side. Each row is strictly diagonally dominant, since |a| + |c| is at most
// 0.69 (row 1) while b stays above 1.4, so elimination meets no zero pivot.
struct System {
    std::vector<double> a, b, c, r;
    System() : a(kN + 1), b(kN + 1), c(kN + 1), r(kN + 1) {
        for (int j = 1; j <= kN; ++j) {
            a[j] = -0.3 - 0.01 * j;
            c[j] = -0.4 + 0.02 * j;
            b[j] = 1.5 + 0.1 * std::sin(j);
            r[j] = std::cos(0.7 * j);
        }
    }
    // Largest |A x - r| over rows from..kN. a[1] and c[kN] are filled but lie outside the matrix,
    // so the end rows leave them out.
    double Residual(const std::vector<double>& x, int from) const {
        double worst = 0;
        for (int j = from; j <= kN; ++j) {
            double lhs = b[j] * x[j];
            if (j > 1) {
                lhs += a[j] * x[j - 1];
            }
            if (j < kN) {
                lhs += c[j] * x[j + 1];
            }
            worst = std::fmax(worst, std::fabs(lhs - r[j]));
        }
        return worst;
    }
};

TEST(Tridiagonal, SolutionSatisfiesTheSystem) {
    System s;
    std::vector<double> x(kN + 1), gam(kN + 1), bet(kN + 1);
    ASSERT_EQ(TridiagonalFactorSolve(s.a.data(), s.b.data(), s.c.data(), s.r.data(), x.data(),
                                     gam.data(), bet.data(), kN, 1),
              kTridiagonalSolved);
    EXPECT_LT(s.Residual(x, 1), 1e-14);
}

TEST(Tridiagonal, KeptFactorsRepeatAFreshSolveToTheLastBit) {
    for (const int first : {1, 3, 6}) {
        System s;
        std::vector<double> x(kN + 1), gam(kN + 1), bet(kN + 1), again(kN + 1), fresh(kN + 1);
        TridiagonalFactorSolve(s.a.data(), s.b.data(), s.c.data(), s.r.data(), x.data(), gam.data(),
                               bet.data(), kN, first);
        // b and c are not passed: the matrix's other entries reach this solve only through gam and
        // bet, which must come from a factorization with the same first.
        TridiagonalResolve(s.a.data(), s.r.data(), again.data(), gam.data(), bet.data(), kN, first);
        EXPECT_EQ(again, x) << first;
        // A new right-hand side.
        for (int j = 1; j <= kN; ++j) {
            s.r[j] = 1.0 / j;
        }
        // Must run before the fresh solve, which overwrites gam and bet; otherwise the factors
        // tested would no longer be the kept ones.
        TridiagonalResolve(s.a.data(), s.r.data(), again.data(), gam.data(), bet.data(), kN, first);
        TridiagonalFactorSolve(s.a.data(), s.b.data(), s.c.data(), s.r.data(), fresh.data(),
                               gam.data(), bet.data(), kN, first);
        EXPECT_EQ(again, fresh) << first;
    }
}

TEST(Tridiagonal, ActiveRangeEqualsTheFullSolveAboveDepletedRows) {
    const int first = 6;
    System s;
    // Rows 1 to 4 become zero, while row 5, just before first, keeps its value.
    for (int j = 1; j <= first - 2; ++j) {
        s.r[j] = 0;
    }
    // The fill of 7.0 shows that the solver itself writes the zeros expected in rows 1 to 4.
    std::vector<double> full(kN + 1), active(kN + 1, 7.0), gam(kN + 1), bet(kN + 1);
    TridiagonalFactorSolve(s.a.data(), s.b.data(), s.c.data(), s.r.data(), full.data(), gam.data(),
                           bet.data(), kN, 1);
    TridiagonalFactorSolve(s.a.data(), s.b.data(), s.c.data(), s.r.data(), active.data(),
                           gam.data(), bet.data(), kN, first);
    for (int j = 1; j <= first - 2; ++j) {
        EXPECT_EQ(active[j], 0) << j;
    }
    // Exact equality is fair because elimination from row 1 carries only zeros down through row 4.
    for (int j = first - 1; j <= kN; ++j) {
        EXPECT_EQ(active[j], full[j]) << j;
    }
}

TEST(Tridiagonal, ZeroPivotsAreReportedOnceInASolveAndSetTheSingularFlag) {
    platform::headless::Session session;
    const struct {
        double b1, a2c1;  // the second pivot is b2 - a2 c1 / b1 with b2 = 1
        const char* message;
    } cases[] = {{0, 0.5, "Error 1 in tridag"}, {1, 1, "Error 2 in tridag"}};
    for (const auto& c : cases) {
        session.clearTranscript();
        CLammIdeal lamm;
        lamm.nGrid = 3;
        lamm.AllocateSchemeArrays();
        // With u[1] = 1, a[2] is the product a2 c1 itself; the second case gives the pivot 1 - 1 *
        // 1 / 1 = 0.
        double a[4] = {0, 0, c.a2c1, 1};
        double b[4] = {0, c.b1, 1, 2};
        double u[4] = {0, 1, 1, 0};
        double r[4] = {0, 1, 2, 3};
        double x[4] = {};
        // The solve's retries meet the pivot again: the box stays one.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            // Cleared before each attempt, so the flag must be set anew even when no second box
            // appears.
            lamm.bSingularMatrix = 0;
            lamm.Tridag(a, b, u, r, x, 3);
            EXPECT_EQ(lamm.bSingularMatrix, 1) << c.message << ", attempt " << attempt;
        }
        EXPECT_TRUE(session.shownBox(c.message)) << session.transcriptText();
        // The transcript was cleared for this case, so the count covers just its two attempts.
        EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u);
    }
}

}  // namespace
