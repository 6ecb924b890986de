// The factor of the damped maximum-entropy step: after freezing unknowns one
// at a time, in any order, its solution equals a direct solve of the system
// with the frozen rows and columns struck out (0 for the frozen unknowns).
#include "distributions/maxent_step_factor.h"

#include <random>

#include "distribution_fixture.h"

namespace {

using distribution_test::Dense;
using distribution_test::DirectSolve;

TEST(MaxEntStepFactor, FreezingEqualsSolvingWithoutTheFrozenUnknowns) {
    const int n = 40;
    std::mt19937 random(3);
    std::normal_distribution<double> normal;
    // A'A of 60 random rows plus a positive diagonal, like the damped step.
    Dense a(n, std::vector<double>(n));
    std::vector<std::vector<double>> rows(60, std::vector<double>(n));
    for (auto& row : rows) {
        for (double& v : row) {
            v = normal(random);
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (const auto& row : rows) {
                a[i][j] += row[i] * row[j];
            }
        }
        a[i][i] += 0.5 + 0.1 * i;
    }
    std::vector<double> b(n);
    for (double& v : b) {
        v = normal(random);
    }
    std::vector<std::vector<double>> storage(n + 1, std::vector<double>(n + 1));
    std::vector<double*> c(n + 1);
    for (int i = 1; i <= n; ++i) {
        c[i] = storage[i].data();
        for (int j = 1; j <= n; ++j) {
            c[i][j] = a[i - 1][j - 1];
        }
    }
    std::vector<double> rhs(n + 1), d(n + 1), diagonal(n + 1);
    for (int i = 1; i <= n; ++i) {
        rhs[i] = b[i - 1];
    }
    MaxEntStepFactor factor;
    ASSERT_TRUE(factor.factorize(c.data(), n, diagonal.data()));
    std::vector<bool> frozen(n, false);
    for (int k : {17, 1, 40, 39, 2, 25, 24, 26, 10, 33, 5, 6, 7}) {
        factor.freeze(k);
        factor.solve(rhs.data(), d.data());
        frozen[k - 1] = true;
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
            EXPECT_NEAR(d[kept[r] + 1], expected[r], 1e-12 * scale) << "after freezing " << k;
        }
        for (int i = 0; i < n; ++i) {
            if (frozen[i]) {
                EXPECT_EQ(d[i + 1], 0);
            }
        }
    }
}

// A matrix that is not positive definite is refused.
TEST(MaxEntStepFactor, IndefiniteMatrixIsRefused) {
    std::vector<double> r1 = {0, 1, 2}, r2 = {0, 2, 1};
    double* c[3] = {nullptr, r1.data(), r2.data()};
    double diagonal[3];
    MaxEntStepFactor factor;
    EXPECT_FALSE(factor.factorize(c, 2, diagonal));
}

}  // namespace
