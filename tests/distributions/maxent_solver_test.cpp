// The maximum-entropy solver for one alpha: its solution against an
// independent Newton solution of the stationarity condition
// b - Ax - (alpha/2) phi'(x) = 0, the entropy terms of discrete-first models
// and of the baseline suppression, the shortened steps at the bound, and the
// damping on rejection; a key press ends the iteration.
#include "distributions/maxent_solver.h"

#include "distribution_fixture.h"
#include "distributions/nnls.h"
#include "distributions/regularization_term.h"

namespace {

using distribution_test::BoundaryDesign;
using distribution_test::Dense;
using distribution_test::DirectSolve;
using distribution_test::DistributionTest;
using distribution_test::MaxRelativeDifference;
using distribution_test::NormalEquationsOf;
using distribution_test::Problem;

// Solves b - Ax - (alpha/2) phi'(x) = 0 for x > 0 by Newton's method on
// u = ln x (damped by halving while |F| does not fall); phi' = ln(x/m) + 1
// without prior, ln(x/m) with it; no term for the unknowns before `first`.
std::vector<double> NewtonSolution(const Problem& p, double alpha, const std::vector<double>& m,
                                   bool prior, int first) {
    const int n = int(p.b.size());
    std::vector<double> u(n, std::log(1.0 / n));
    auto residual = [&](const std::vector<double>& v) {
        std::vector<double> f(n);
        for (int i = 0; i < n; ++i) {
            f[i] = p.b[i];
            for (int j = 0; j < n; ++j) {
                f[i] -= p.a[i][j] * std::exp(v[j]);
            }
            if (i + 1 >= first) {
                f[i] -= alpha / 2 * (v[i] - std::log(m[i]) + (prior ? 0 : 1));
            }
        }
        return f;
    };
    auto norm = [](const std::vector<double>& f) {
        double s = 0;
        for (double v : f) {
            s += v * v;
        }
        return std::sqrt(s);
    };
    std::vector<double> f = residual(u);
    for (int iteration = 0; iteration < 500 && norm(f) > 1e-14; ++iteration) {
        Dense jacobian(n, std::vector<double>(n));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                jacobian[i][j] = p.a[i][j] * std::exp(u[j]);
            }
            if (i + 1 >= first) {
                jacobian[i][i] += alpha / 2;
            }
        }
        const std::vector<double> step = DirectSolve(jacobian, f);
        for (double t = 1; t > 1e-6; t /= 2) {
            std::vector<double> trial = u;
            for (int i = 0; i < n; ++i) {
                trial[i] += t * step[i];
            }
            const std::vector<double> g = residual(trial);
            if (norm(g) < norm(f)) {
                u = trial;
                f = g;
                break;
            }
        }
    }
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::exp(u[i]);
    }
    return x;
}

using MaxEntSolver = DistributionTest;

// MaxEntSolve with tolerance 1e-9 against the Newton solution: plain, with a
// prior, and with unknown 1 a discrete species.
TEST_F(MaxEntSolver, EqualsTheNewtonSolution) {
    const int n = 10;
    std::mt19937 random(5);
    const Dense design = BoundaryDesign(random, 60, n);
    std::vector<double> y(60);
    std::normal_distribution<double> noise(0, 0.02);
    for (int r = 0; r < 60; ++r) {
        y[r] = 0.8 * design[r][2] + 0.5 * design[r][7] + 0.3 + noise(random);
    }
    Problem p = NormalEquationsOf(design, y);
    std::vector<double> prior(n + 1);
    for (int i = 1; i <= n; ++i) {
        prior[i] = 0.05 + 0.02 * i;
    }
    for (int variant = 0; variant < 3; ++variant) {
        const bool withPrior = variant == 1;
        const int first = variant == 2 ? 2 : 1;
        Load(p.a, p.b, p.yy);
        double trace = 0;
        for (int i = 0; i < n; ++i) {
            trace += p.a[i][i];
        }
        const double total = 1.5;
        MaxEntContext.firstRegularized = first;
        MaxEntContext.referenceTotal = total;
        MaxEntContext.meanValue = total / n;
        MaxEntContext.usePrior = withPrior;
        MaxEntContext.tolerance = 1e-9;
        pMaxEntPrior = prior.data();
        bPriorEnabled = withPrior;
        dMaxEntAlpha = 0.05 * trace / (6 * n - 12);
        for (int i = 1; i <= n; ++i) {
            pContiSolution[i] = total / n;
        }
        MaxEntPrepareWork(n);
        MaxEntSolve();
        std::vector<double> reference(n);
        for (int i = 0; i < n; ++i) {
            reference[i] = withPrior ? prior[i + 1] : total;
        }
        const std::vector<double> newton =
            NewtonSolution(p, dMaxEntAlpha, reference, withPrior, first);
        EXPECT_LT(MaxRelativeDifference(Solution(n), newton), 1e-5) << "variant " << variant;
    }
}

// In the discrete-first models unknown 1 has no entropy term, gradient or
// curvature; with the baseline suppression its reference is X / 1000.
TEST_F(MaxEntSolver, EntropyTermsOfUnknownOne) {
    Load({{2, 0.5, 0}, {0.5, 3, 0.25}, {0, 0.25, 1}}, {1, 2, 3}, 10);
    const std::vector<double> x = {0, 0.4, 0.7, 0.2};
    const double alpha = 0.3;
    const double total = 2;
    MaxEntContext.referenceTotal = total;
    MaxEntContext.usePrior = false;
    double objective = 0;
    std::vector<double> g(4);
    double chi = 10;
    for (int i = 1; i <= 3; ++i) {
        chi -= 2 * x[i] * pNormalRhs[i];
        for (int j = 1; j <= 3; ++j) {
            chi += x[i] * x[j] * ppNormalMatrix[i][j];
        }
    }
    auto phi = [&](int i, double m) { return x[i] * std::log(x[i] / m); };

    MaxEntContext.firstRegularized = 2;
    MaxEntObjective(ppNormalMatrix, pNormalRhs, 10, alpha, x.data(), ppNNLSWork, g.data(), 3,
                    objective);
    EXPECT_NEAR(dMaxEntEntropy, -(phi(2, total) + phi(3, total)), 1e-14);
    EXPECT_NEAR(objective, chi + alpha * (phi(2, total) + phi(3, total)), 1e-12);
    EXPECT_NEAR(g[1], 1 - (2 * 0.4 + 0.5 * 0.7), 1e-14);
    EXPECT_EQ(ppNNLSWork[1][1], 2);
    EXPECT_NEAR(ppNNLSWork[2][2], 3 + alpha / (2 * 0.7), 1e-14);

    bSuppressBaselineCorrMaxEnt = 1;
    MaxEntContext.firstRegularized = 1;
    MaxEntObjective(ppNormalMatrix, pNormalRhs, 10, alpha, x.data(), ppNNLSWork, g.data(), 3,
                    objective);
    EXPECT_NEAR(dMaxEntEntropy,
                -(x[1] * std::log(1000 * x[1] / total) + phi(2, total) + phi(3, total)), 1e-14);
}

// A context left saying "prior" while no prior values are there (a previous
// run's) does not read them: the objective is the one without a prior.
TEST_F(MaxEntSolver, AMissingPriorIsNotUsedWhateverTheContextSays) {
    Load({{2, 0.5}, {0.5, 3}}, {1, 2}, 10);
    const std::vector<double> x = {0, 0.4, 0.7};
    MaxEntContext.referenceTotal = 2;
    MaxEntContext.firstRegularized = 1;
    bSuppressBaselineCorrMaxEnt = 0;
    pMaxEntPrior = nullptr;
    std::vector<double> g(3);
    double without = 0;
    MaxEntContext.usePrior = false;
    MaxEntObjective(ppNormalMatrix, pNormalRhs, 10, 0.3, x.data(), ppNNLSWork, g.data(), 2,
                    without);
    double leftOn = 0;
    MaxEntContext.usePrior = true;
    MaxEntObjective(ppNormalMatrix, pNormalRhs, 10, 0.3, x.data(), ppNNLSWork, g.data(), 2,
                    leftOn);
    MaxEntContext.usePrior = false;
    EXPECT_TRUE(std::isfinite(leftOn));
    EXPECT_EQ(leftOn, without);
}

// A step that would make an unknown negative is shortened to where it
// reaches zero (the value is then raised to 1e-20), and to 0.9 of that when
// that point lies within 1 percent of the step, marking the bound.
TEST_F(MaxEntSolver, StepsStopAtTheBound) {
    const struct {
        double x, expected;
        std::uint8_t atBound;
    } cases[] = {{1, 1e-20, 0}, {0.001, 0.0001, 1}};
    for (const auto& c : cases) {
        Load({{1}}, {-1});
        MaxEntContext.referenceTotal = 1;
        MaxEntPrepareWork(1);
        bMaxEntAtBound = 0;
        std::vector<double> x = {0, c.x};
        double objective = 0;
        double lambda = -1;
        MaxEntMrqStep(ppNormalMatrix, pNormalRhs, 0, 0, x.data(), ppNNLSWork, pNNLSWorkRhs, 1,
                      objective, lambda);
        EXPECT_NEAR(x[1], c.expected, 1e-12 * c.x) << c.x;
        EXPECT_EQ(bMaxEntAtBound, c.atBound);
        EXPECT_DOUBLE_EQ(lambda, 1e-4);
    }
}

// A rejected step leaves x and the objective and multiplies lambda by 10;
// beyond 1e70 a step sets lambda to 0 and does nothing.
TEST_F(MaxEntSolver, RejectionRaisesTheDamping) {
    Load({{1}}, {1});
    MaxEntContext.referenceTotal = 1;
    MaxEntPrepareWork(1);
    std::vector<double> x = {0, 0.5};
    double objective = 0;
    double lambda = -1;
    MaxEntMrqStep(ppNormalMatrix, pNormalRhs, 0, 0, x.data(), ppNNLSWork, pNNLSWorkRhs, 1,
                  objective, lambda);
    ASSERT_NEAR(x[1], 1, 1e-3);
    // A curvature far too small overshoots the minimum at x = 1.
    x[1] = 0.5;
    MaxEntContext.acceptedObjective = objective = 0.5 * 0.5 - 2 * 0.5;
    ppNNLSWork[1][1] = 0.01;
    pNNLSWorkRhs[1] = 0.5;
    lambda = 0.5;
    MaxEntMrqStep(ppNormalMatrix, pNormalRhs, 0, 0, x.data(), ppNNLSWork, pNNLSWorkRhs, 1,
                  objective, lambda);
    EXPECT_EQ(x[1], 0.5);
    EXPECT_EQ(lambda, 5);
    EXPECT_EQ(objective, -0.75);
    lambda = 2e70;
    MaxEntMrqStep(ppNormalMatrix, pNormalRhs, 0, 0, x.data(), ppNNLSWork, pNNLSWorkRhs, 1,
                  objective, lambda);
    EXPECT_EQ(lambda, 0);
    EXPECT_EQ(x[1], 0.5);
}

void PressKey(platform::headless::Session& session) {
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = platform::KeyEscape;
    session.post(key);
    key.kind = platform::Msg::KeyUp;
    session.post(key);
}

// A key waiting when the solve starts ends the iteration after its first
// step: the solution is still far from the converged one (which the same
// problem reaches without the key), but positive and finite.
TEST_F(MaxEntSolver, KeyPressEndsTheIteration) {
    const int n = 10;
    std::mt19937 random(5);
    const Dense design = BoundaryDesign(random, 60, n);
    std::vector<double> y(60);
    for (int r = 0; r < 60; ++r) {
        y[r] = 0.8 * design[r][2] + 0.5 * design[r][7] + 0.3;
    }
    const Problem p = NormalEquationsOf(design, y);
    double trace = 0;
    for (int i = 0; i < n; ++i) {
        trace += p.a[i][i];
    }
    const double total = 1.5;
    const std::vector<double> reference(n, total);
    const std::vector<double> converged =
        NewtonSolution(p, 0.05 * trace / (6 * n - 12), reference, false, 1);
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "key pressed" : "no key");
        Load(p.a, p.b, p.yy);
        MaxEntContext.firstRegularized = 1;
        MaxEntContext.referenceTotal = total;
        MaxEntContext.meanValue = total / n;
        MaxEntContext.usePrior = false;
        MaxEntContext.tolerance = 1e-9;
        dMaxEntAlpha = 0.05 * trace / (6 * n - 12);
        for (int i = 1; i <= n; ++i) {
            pContiSolution[i] = total / n;
        }
        bAbortComputation = 0;
        if (key) {
            PressKey(session);
        }
        MaxEntPrepareWork(n);
        MaxEntSolve();
        EXPECT_EQ(bAbortComputation, key ? 1 : 0);
        const double difference = MaxRelativeDifference(Solution(n), converged);
        if (key) {
            EXPECT_GT(difference, 1e-3);
            for (double x : Solution(n)) {
                EXPECT_TRUE(std::isfinite(x) && x > 0) << x;
            }
        } else {
            EXPECT_LT(difference, 1e-5);
        }
    }
    bAbortComputation = 0;
}

// Unknown 1 sits at zero with its step pointing down: the step freezes it and
// solves again, moving unknown 2 alone. A key pressed meanwhile leaves the
// step untaken, x and the objective as they were.
TEST_F(MaxEntSolver, KeyWhileFreezingLeavesTheStepUntaken) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "key pressed" : "no key");
        Load({{1, 0}, {0, 1}}, {-1, 2});
        MaxEntContext.referenceTotal = 1;
        MaxEntPrepareWork(2);
        bMaxEntAtBound = 0;
        bAbortComputation = 0;
        if (key) {
            PressKey(session);
        }
        std::vector<double> x = {0, 1e-15, 0.5};
        double objective = 0;
        double lambda = -1;
        MaxEntMrqStep(ppNormalMatrix, pNormalRhs, 0, 0, x.data(), ppNNLSWork, pNNLSWorkRhs, 2,
                      objective, lambda);
        EXPECT_EQ(x[1], 1e-15);
        // x'Ax - 2 x'b at the start.
        const double start = 0.25 - 2 * (0.5 * 2 - 1e-15);
        if (key) {
            EXPECT_EQ(bAbortComputation, 1);
            EXPECT_EQ(x[2], 0.5);
            EXPECT_NEAR(objective, start, 1e-12);
        } else {
            // The damped step 1.5 / 1.001 of unknown 2.
            EXPECT_NEAR(x[2], 0.5 + 1.5 / 1.001, 1e-12);
            EXPECT_LT(objective, start);
        }
    }
    bAbortComputation = 0;
}

}  // namespace
