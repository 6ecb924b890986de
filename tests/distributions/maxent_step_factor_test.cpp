// The factor of the damped maximum-entropy step: after freezing unknowns one
// at a time, in any order, its solution equals a direct solve of the system
// with the frozen rows and columns struck out (0 for the frozen unknowns),
// over all unknowns and over the candidates for freezing alone, also when an
// unknown that was no candidate is frozen; on a small system and on one the
// size of a large grid, where the library's factorization works in blocks.
// The matrix it was given stays as it was.
#include "distributions/maxent_step_factor.h"

#include <algorithm>
#include <random>

#include "distribution_fixture.h"

namespace {

using distribution_test::Dense;
using distribution_test::DirectSolve;

struct FreezeCase {
    int n;
    std::vector<int> order;  // the unknowns frozen, in turn
    int checkEvery;          // compare after every this many freezes
    bool (*candidate)(int);  // the unknowns that may be frozen
};

class MaxEntStepFactorCases : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(MaxEntStepFactorCases, FreezingEqualsSolvingWithoutTheFrozenUnknowns) {
    const FreezeCase& c = GetParam();
    const int n = c.n;
    std::mt19937 random(3);
    std::normal_distribution<double> normal;
    // A'A of random rows plus a positive diagonal, like the damped step.
    const int rowCount = n + 20;
    std::vector<std::vector<double>> rows(rowCount, std::vector<double>(n));
    for (auto& row : rows) {
        for (double& v : row) {
            v = normal(random);
        }
    }
    Dense a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = 0;
            for (const auto& row : rows) {
                sum += row[i] * row[j];
            }
            a[i][j] = a[j][i] = sum;
        }
        a[i][i] += 0.5 + 0.1 * i;
    }
    std::vector<double> b(n);
    for (double& v : b) {
        v = normal(random);
    }
    std::vector<std::vector<double>> storage(n + 1, std::vector<double>(n + 1));
    std::vector<double*> matrix(n + 1);
    for (int i = 1; i <= n; ++i) {
        matrix[i] = storage[i].data();
        for (int j = 1; j <= n; ++j) {
            matrix[i][j] = a[i - 1][j - 1];
        }
    }
    const auto given = storage;
    std::vector<double> rhs(n + 1);
    for (int i = 1; i <= n; ++i) {
        rhs[i] = b[i - 1];
    }
    std::vector<char> candidate(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        candidate[i] = c.candidate(i);
    }
    MaxEntStepFactor factor;
    ASSERT_TRUE(factor.factorize(matrix.data(), rhs.data(), candidate, n));
    EXPECT_EQ(storage, given);
    std::vector<bool> frozen(n, false);
    for (std::size_t f = 0; f < c.order.size(); ++f) {
        const int k = c.order[f];
        factor.freeze(k);
        frozen[k - 1] = true;
        if ((f + 1) % c.checkEvery != 0 && f + 1 != c.order.size()) {
            continue;
        }
        std::vector<double> d(n + 1), dCandidates(n + 1);
        factor.solve(d.data());
        factor.solveCandidates(dCandidates.data());
        std::vector<int> kept;
        for (int i = 0; i < n; ++i) {
            if (!frozen[i]) {
                kept.push_back(i);
            }
        }
        Dense reduced(kept.size(), std::vector<double>(kept.size()));
        std::vector<double> reducedRhs(kept.size());
        for (std::size_t r = 0; r < kept.size(); ++r) {
            for (std::size_t s = 0; s < kept.size(); ++s) {
                reduced[r][s] = a[kept[r]][kept[s]];
            }
            reducedRhs[r] = b[kept[r]];
        }
        const std::vector<double> expected = DirectSolve(reduced, reducedRhs);
        double scale = 0;
        for (double v : expected) {
            scale = std::max(scale, std::fabs(v));
        }
        for (std::size_t r = 0; r < kept.size(); ++r) {
            const int u = kept[r] + 1;
            ASSERT_NEAR(d[u], expected[r], 1e-11 * scale)
                << "unknown " << u << " after " << f + 1 << " freezes";
            if (candidate[u]) {
                ASSERT_NEAR(dCandidates[u], expected[r], 1e-11 * scale)
                    << "candidate " << u << " after " << f + 1 << " freezes";
            }
        }
        for (int i = 1; i <= n; ++i) {
            if (frozen[i - 1]) {
                EXPECT_EQ(d[i], 0);
                EXPECT_EQ(dCandidates[i], 0);
            }
        }
    }
}

// 100 of 200 unknowns frozen: candidates from the middle and the end as in a
// step of a large grid, then unknowns before the first candidate.
std::vector<int> LargeOrder() {
    std::vector<int> order;
    for (int k = 100; k <= 170; ++k) {
        order.push_back(k);
    }
    for (int k = 200; k > 180; k -= 2) {
        order.push_back(k);
    }
    for (int k = 19; k >= 1; --k) {
        order.push_back(k);
    }
    return order;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MaxEntStepFactorCases,
                         ::testing::Values(FreezeCase{40,
                                                      {17, 1, 40, 39, 2, 25, 24, 26, 10, 33, 5, 6,
                                                       7},
                                                      1,
                                                      [](int k) { return k >= 10 && k != 33; }},
                                           FreezeCase{200, LargeOrder(), 50,
                                                      [](int k) { return k <= 100 || k >= 150; }}));

// A matrix that is not positive definite is refused.
TEST(MaxEntStepFactor, IndefiniteMatrixIsRefused) {
    std::vector<double> r1 = {0, 1, 2}, r2 = {0, 2, 1};
    double* c[3] = {nullptr, r1.data(), r2.data()};
    const double rhs[3] = {0, 1, 1};
    MaxEntStepFactor factor;
    EXPECT_FALSE(factor.factorize(c, rhs, {0, 1, 0}, 2));
}

}  // namespace
