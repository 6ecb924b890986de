// Non-negative least squares on normal equations, checked against hand
// solutions, the optimality (Karush-Kuhn-Tucker) conditions and an
// exhaustive search over the sets of positive variables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "numerics/linear_algebra.h"
#include "numerics/linear_algebra_test_support.h"

namespace {

using linear_algebra_test::gaussianMatrix;
using linear_algebra_test::NormalEquations;
using linear_algebra_test::normalEquations;
using linear_algebra_test::oneBased;
using linear_algebra_test::OneBasedMatrix;

std::vector<float> solveNonNegative(OneBasedMatrix<float> a, std::vector<float> b,
                                    bool copy = true) {
    NNLSFloat(a.get(), b.data(), a.size(), copy);
    return b;
}

std::vector<float> toFloat(const std::vector<double>& v) {
    return {v.begin(), v.end()};
}

// Checks x >= 0 and the optimality conditions of min 1/2 x'Ax - b'x: the
// negative gradient w = b - A x is <= 0 where x = 0 and 0 where x > 0, to a
// tolerance relative to the size of the terms. Variables listed in skip are
// only checked for x = 0.
void expectOptimal(const OneBasedMatrix<float>& a, const std::vector<float>& b,
                   const std::vector<float>& x, const std::vector<int>& skip = {}) {
    const int n = a.size();
    double scale = 0;
    for (int i = 1; i <= n; ++i) {
        double rowScale = std::abs(b[i]);
        for (int j = 1; j <= n; ++j) {
            rowScale += std::abs(double(a(i, j)) * x[j]);
        }
        scale = std::max(scale, rowScale);
    }
    const double tolerance = 2e-4 * scale + 1e-6;
    const std::vector<double> ax = linear_algebra_test::times(a, x);
    for (int i = 1; i <= n; ++i) {
        ASSERT_TRUE(std::isfinite(x[i])) << i;
        EXPECT_GE(x[i], 0) << i;
        if (std::find(skip.begin(), skip.end(), i) != skip.end()) {
            EXPECT_EQ(x[i], 0) << i;
            continue;
        }
        const double w = b[i] - ax[i];
        if (x[i] > 0) {
            EXPECT_NEAR(w, 0, tolerance) << "variable " << i << " x " << x[i];
        } else {
            EXPECT_LE(w, tolerance) << "variable " << i;
        }
    }
}

double objective(const OneBasedMatrix<double>& a, const std::vector<double>& b,
                 const std::vector<double>& x) {
    double value = 0;
    for (int i = 1; i <= a.size(); ++i) {
        for (int j = 1; j <= a.size(); ++j) {
            value += 0.5 * x[i] * a(i, j) * x[j];
        }
        value -= b[i] * x[i];
    }
    return value;
}

// The constrained minimum is the unconstrained minimum over its set of
// positive variables; try every set, solving each by Gaussian elimination in
// double, and keep the feasible solution of lowest objective.
std::vector<double> exhaustiveMinimum(const OneBasedMatrix<double>& a,
                                      const std::vector<double>& b) {
    const int n = a.size();
    std::vector<double> best(n + 1);
    double bestValue = 0;
    for (unsigned set = 1; set < (1u << n); ++set) {
        std::vector<int> vars;
        for (int i = 1; i <= n; ++i) {
            if (set & (1u << (i - 1))) {
                vars.push_back(i);
            }
        }
        const int m = int(vars.size());
        std::vector<std::vector<double>> s(m, std::vector<double>(m + 1));
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                s[r][c] = a(vars[r], vars[c]);
            }
            s[r][m] = b[vars[r]];
        }
        bool singular = false;
        for (int col = 0; col < m && !singular; ++col) {
            int pivot = col;
            for (int r = col + 1; r < m; ++r) {
                if (std::abs(s[r][col]) > std::abs(s[pivot][col])) {
                    pivot = r;
                }
            }
            std::swap(s[col], s[pivot]);
            singular = std::abs(s[col][col]) < 1e-12;
            for (int r = 0; r < m && !singular; ++r) {
                if (r != col) {
                    const double f = s[r][col] / s[col][col];
                    for (int c = col; c <= m; ++c) {
                        s[r][c] -= f * s[col][c];
                    }
                }
            }
        }
        if (singular) {
            continue;
        }
        std::vector<double> x(n + 1);
        bool feasible = true;
        for (int r = 0; r < m; ++r) {
            x[vars[r]] = s[r][m] / s[r][r];
            feasible = feasible && x[vars[r]] > 0;
        }
        if (feasible && objective(a, b, x) < bestValue) {
            bestValue = objective(a, b, x);
            best = x;
        }
    }
    return best;
}

TEST(NNLSFloat, IdentityClipsNegativeValue) {
    const auto x = solveNonNegative(OneBasedMatrix<float>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
                                    oneBased<float>({1, -2, 3}));
    EXPECT_EQ(x, oneBased<float>({1, 0, 3}));
}

TEST(NNLSFloat, CoupledVariablesAreNotMerelyClipped) {
    // Unconstrained solution (-1, 3); with x1 = 0 the best x2 is b2/a22 = 2,
    // and then w1 = 1 - 2 < 0.
    const auto x =
        solveNonNegative(OneBasedMatrix<float>({{2, 1}, {1, 1}}), oneBased<float>({1, 2}));
    EXPECT_EQ(x[1], 0);
    EXPECT_NEAR(x[2], 2, 1e-6);
}

TEST(NNLSFloat, InteriorSolutionIsTheUnconstrainedOne) {
    const auto x =
        solveNonNegative(OneBasedMatrix<float>({{2, 1}, {1, 3}}), oneBased<float>({3, 5}));
    EXPECT_NEAR(x[1], 0.8, 1e-6);
    EXPECT_NEAR(x[2], 1.4, 1e-6);
}

TEST(NNLSFloat, LeavesTheMatrixUnchangedWithEitherCopyFlag) {
    for (bool copy : {true, false}) {
        OneBasedMatrix<float> a({{1, -2}, {-2, 1}});
        const OneBasedMatrix<float> original = a;
        auto b = oneBased<float>({1, 1});
        NNLSFloat(a.get(), b.data(), 2, copy);
        EXPECT_TRUE(a == original) << copy;
    }
}

TEST(NNLSFloat, IndefinitePassiveSystemKeepsSolutionNonNegative) {
    // After x = (1, 0) the second variable enters and the passive system
    // [[1,-2],[-2,1]] is not positive definite; its solution (-1, -1) must
    // not become the result.
    const auto x =
        solveNonNegative(OneBasedMatrix<float>({{1, -2}, {-2, 1}}), oneBased<float>({1, 1}));
    EXPECT_EQ(x[1], 1);
    EXPECT_EQ(x[2], 0);
}

class RandomProblems : public ::testing::TestWithParam<int> {};

TEST_P(RandomProblems, SatisfyOptimalityConditions) {
    const int n = GetParam();
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 random(seed * 1000 + n);
        const auto design = gaussianMatrix(random, 2 * n, n);
        const auto data = gaussianMatrix(random, 1, 2 * n).front();
        const NormalEquations problem = normalEquations(design, data);
        const auto a = problem.matrix.as<float>();
        const auto b = toFloat(problem.rhs);
        const auto x = solveNonNegative(a, b);
        SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
        expectOptimal(a, b, x);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomProblems, ::testing::Values(1, 2, 3, 5, 10, 30, 80));

TEST(NNLSFloat, SmallRandomProblemsMatchExhaustiveSearch) {
    for (int n : {2, 4, 7}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            std::mt19937 random(seed + 77 * n);
            const auto design = gaussianMatrix(random, n + 3, n);
            const auto data = gaussianMatrix(random, 1, n + 3).front();
            const NormalEquations problem = normalEquations(design, data);
            const auto expected = exhaustiveMinimum(problem.matrix, problem.rhs);
            const auto x = solveNonNegative(problem.matrix.as<float>(), toFloat(problem.rhs));
            for (int i = 1; i <= n; ++i) {
                EXPECT_NEAR(x[i], expected[i], 1e-3 * (1 + std::abs(expected[i])))
                    << "n " << n << " seed " << seed << " variable " << i;
            }
        }
    }
}

TEST(NNLSFloat, ZeroRowAndColumnStayAtZero) {
    std::mt19937 random(42);
    const int n = 8;
    auto design = gaussianMatrix(random, 2 * n, n);
    for (auto& row : design) {
        row[2] = 0;  // variable 3 has no signal
    }
    const auto data = gaussianMatrix(random, 1, 2 * n).front();
    const NormalEquations problem = normalEquations(design, data);
    const auto a = problem.matrix.as<float>();
    auto b = toFloat(problem.rhs);
    expectOptimal(a, b, solveNonNegative(a, b));
    // A right side that does not fit the zero row has no minimum along that
    // variable; it stays at 0 and the others are still optimal.
    b[3] = 5;
    expectOptimal(a, b, solveNonNegative(a, b), {3});
}

TEST(NNLSFloat, RankDeficientProblemsStayFeasibleAndOptimal) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        const int n = 12;
        // Fewer observations than unknowns, and two repeated columns.
        auto design = gaussianMatrix(random, 6, n);
        for (auto& row : design) {
            row[4] = row[1];
            row[9] = 2 * row[1];
        }
        const auto data = gaussianMatrix(random, 1, 6).front();
        const NormalEquations problem = normalEquations(design, data);
        const auto a = problem.matrix.as<float>();
        const auto b = toFloat(problem.rhs);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        expectOptimal(a, b, solveNonNegative(a, b));
    }
}

// An independent active-set solution of min 1/2 x'Ax - b'x, x >= 0, in long
// double: the free systems are solved by Gaussian elimination with partial
// pivoting, a variable enters only with a gradient above a tolerance relative
// to the problem's size, and a variable whose free system is singular is set
// aside for the pass. Used as the reference on problems too large for the
// exhaustive search.
std::vector<double> referenceActiveSet(const OneBasedMatrix<double>& a,
                                       const std::vector<double>& b) {
    using Real = long double;
    const int n = a.size();
    Real size = 0;
    for (int i = 1; i <= n; ++i) {
        size = std::max(size, std::abs(Real(b[i])));
    }
    std::vector<Real> x(n + 1, 0);
    std::vector<bool> free(n + 1, false);
    auto solveFree = [&](std::vector<Real>& z) {
        std::vector<int> vars;
        for (int i = 1; i <= n; ++i) {
            if (free[i]) {
                vars.push_back(i);
            }
        }
        const int m = int(vars.size());
        std::vector<std::vector<Real>> s(m, std::vector<Real>(m + 1));
        Real largest = 0;
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                s[r][c] = a(vars[r], vars[c]);
                largest = std::max(largest, std::abs(s[r][c]));
            }
            s[r][m] = b[vars[r]];
        }
        for (int col = 0; col < m; ++col) {
            int pivot = col;
            for (int r = col + 1; r < m; ++r) {
                if (std::abs(s[r][col]) > std::abs(s[pivot][col])) {
                    pivot = r;
                }
            }
            std::swap(s[col], s[pivot]);
            if (std::abs(s[col][col]) <= 1e-15L * largest) {
                return false;
            }
            for (int r = col + 1; r < m; ++r) {
                const Real f = s[r][col] / s[col][col];
                for (int c = col; c <= m; ++c) {
                    s[r][c] -= f * s[col][c];
                }
            }
        }
        std::fill(z.begin(), z.end(), 0);
        for (int r = m - 1; r >= 0; --r) {
            Real sum = s[r][m];
            for (int c = r + 1; c < m; ++c) {
                sum -= s[r][c] * z[vars[c]];
            }
            z[vars[r]] = sum / s[r][r];
        }
        return true;
    };
    std::vector<Real> z(n + 1);
    for (int pass = 0; pass < 50 * n; ++pass) {
        std::vector<Real> w(n + 1);
        for (int i = 1; i <= n; ++i) {
            w[i] = b[i];
            for (int j = 1; j <= n; ++j) {
                w[i] -= a(i, j) * x[j];
            }
        }
        std::vector<bool> setAside(n + 1, false);
        int t = 0;
        for (;;) {
            t = 0;
            for (int i = 1; i <= n; ++i) {
                if (!free[i] && !setAside[i] && w[i] > 1e-13L * size && (t == 0 || w[i] > w[t])) {
                    t = i;
                }
            }
            if (t == 0) {
                break;
            }
            free[t] = true;
            if (solveFree(z) && z[t] > 0) {
                break;
            }
            free[t] = false;
            setAside[t] = true;
        }
        if (t == 0) {
            break;
        }
        for (;;) {
            bool feasible = true;
            for (int i = 1; i <= n; ++i) {
                feasible = feasible && (!free[i] || z[i] > 0);
            }
            if (feasible) {
                x = z;
                break;
            }
            Real step = 1;
            for (int i = 1; i <= n; ++i) {
                if (free[i] && z[i] <= 0) {
                    step = std::min(step, x[i] / (x[i] - z[i]));
                }
            }
            for (int i = 1; i <= n; ++i) {
                x[i] += step * (z[i] - x[i]);
                if (free[i] && x[i] <= 1e-30L) {
                    free[i] = false;
                    x[i] = 0;
                }
            }
            solveFree(z);
        }
    }
    return {x.begin(), x.end()};
}

// A least-squares problem whose design columns are scaled over four decades
// (1e-2 to 1e2 for four), so that the normal matrix has a condition of about 1e8 or
// more. rows < n or repeated columns make it rank-deficient.
struct ScaledProblem {
    OneBasedMatrix<float> matrix;
    std::vector<float> rhs;
};

ScaledProblem scaledProblem(std::mt19937& random, int rows, int n, double decades,
                            bool repeatColumns) {
    auto design = gaussianMatrix(random, rows, n);
    // Scales evenly spread over the decades, in random order.
    std::vector<double> scale(n);
    for (int j = 0; j < n; ++j) {
        scale[j] = std::pow(10.0, decades * (double(j) / (n - 1) - 0.5));
    }
    std::shuffle(scale.begin(), scale.end(), random);
    for (auto& row : design) {
        for (int j = 0; j < n; ++j) {
            row[j] *= scale[j];
        }
        if (repeatColumns) {
            row[3] = row[1];
            row[5] = -3 * row[0] + row[2];
        }
    }
    // Data from a non-negative mixture of half the columns plus noise, so
    // that some constraints are active and some are not.
    std::vector<double> data(rows);
    std::normal_distribution<double> noise(0, 0.05);
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < n; j += 2) {
            data[r] += design[r][j] / scale[j];
        }
        data[r] += noise(random);
    }
    const NormalEquations problem = normalEquations(design, data);
    return {problem.matrix.as<float>(), toFloat(problem.rhs)};
}

double objectiveOf(const OneBasedMatrix<double>& a, const std::vector<double>& b,
                   const std::vector<float>& x) {
    return objective(a, b, std::vector<double>(x.begin(), x.end()));
}

std::vector<double> toDouble(const std::vector<float>& v) {
    return {v.begin(), v.end()};
}

// The float system is solved in double: on problems with column scales four
// decades apart the result is as good as an independent long-double solution
// of the same (float-valued) system, never worse than x = 0, and optimal.
TEST(NNLSFloat, IllConditionedProblemsMatchIndependentSolution) {
    struct Shape {
        const char* name;
        int rows, n;
        double decades;
        bool repeatColumns;
    };
    const Shape shapes[] = {{"well-conditioned", 40, 8, 0, false},
                            {"scaled", 60, 12, 4, false},
                            {"scaled, larger", 120, 30, 4, false},
                            {"fewer rows than unknowns", 8, 14, 4, false},
                            {"repeated columns", 50, 12, 4, true}};
    for (const Shape& shape : shapes) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 random(seed * 31 + shape.n);
            ScaledProblem problem =
                scaledProblem(random, shape.rows, shape.n, shape.decades, shape.repeatColumns);
            const OneBasedMatrix<float> original = problem.matrix;
            const OneBasedMatrix<double> a = problem.matrix.as<double>();
            const std::vector<double> b = toDouble(problem.rhs);
            const auto x = solveNonNegative(problem.matrix, problem.rhs, seed % 2 == 0);
            const auto reference = referenceActiveSet(a, b);
            const double best = objective(a, b, reference);
            const double reached = objectiveOf(a, b, x);
            SCOPED_TRACE(testing::Message() << shape.name << " seed " << seed << " objective "
                                            << reached << " reference " << best);
            EXPECT_TRUE(problem.matrix == original);
            EXPECT_LE(reached, 0.0);
            EXPECT_LE(std::abs(reached - best), 1e-6 * std::abs(best));
            expectOptimal(problem.matrix, problem.rhs, x);
        }
    }
}

TEST(NNLSFloat, EmptyProblemChangesNothing) {
    std::vector<float> b{7};
    NNLSFloat(nullptr, b.data(), 0, true);
    EXPECT_EQ(b[0], 7);
}

}  // namespace
