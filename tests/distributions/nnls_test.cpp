// The distributions' non-negative least squares on the block: hand cases,
// ties, the failures with their boxes and batch codes (never an end of the
// program), the unconstrained fallback, the chi-square from the normal
// equations, and the optimality conditions on random and rank-deficient
// problems.
#include "distributions/nnls.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "distribution_fixture.h"
#include "distributions/maxent_regularization.h"
#include "fitting/fit_info_text.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"

namespace {

using distribution_test::BoundaryDesign;
using distribution_test::Dense;
using distribution_test::DistributionTest;
using distribution_test::NormalEquationsOf;
using distribution_test::Problem;
using platform::headless::Event;

using DistributionNNLS = DistributionTest;

TEST_F(DistributionNNLS, IdentityClipsTheNegativeValue) {
    Load({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, -2, 3});
    EXPECT_TRUE(NNLS());
    EXPECT_EQ(Solution(3), (std::vector<double>{1, 0, 3}));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

TEST_F(DistributionNNLS, NoUnknownsIsTrueAndChangesNothing) {
    Load({{1}}, {1});
    nKernelComponents = 0;
    pContiSolution[1] = 5;
    EXPECT_TRUE(NNLS());
    EXPECT_EQ(pContiSolution[1], 5);
}

// Two unknowns with the same largest gradient: the lower index enters, and
// because their columns are equal the other never does.
TEST_F(DistributionNNLS, TiesGoToTheLowerIndex) {
    Load({{1, 1}, {1, 1}}, {1, 1});
    EXPECT_TRUE(NNLS());
    EXPECT_EQ(Solution(2), (std::vector<double>{1, 0}));
}

TEST_F(DistributionNNLS, SmallRightHandSidesGiveZero) {
    Load({{2, 1}, {1, 2}}, {1e-10, -3});
    EXPECT_TRUE(NNLS());
    EXPECT_EQ(Solution(2), (std::vector<double>{0, 0}));
}

// An unknown with a zero row and a right-hand side of 1e-6 enters and makes
// its passive system singular: the box (code 2 in batch mode) and the
// unconstrained solution, in which the LU step leaves that unknown at 0 and
// the result stays false.
TEST_F(DistributionNNLS, ZeroRowIsReportedAndNeverEndsTheProgram) {
    for (std::uint8_t batch : {0, 1}) {
        bBatchMode = batch;
        iFitErrorCode = 0;
        session.clearTranscript();
        Load({{2, 0, 1}, {0, 0, 0}, {1, 0, 2}}, {3, 1e-6, 3});
        EXPECT_FALSE(NNLS());
        const auto boxes = session.events(Event::Kind::Box);
        if (batch) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(iFitErrorCode, 2);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "matrix not positive definite in NNLS");
            EXPECT_EQ(iFitErrorCode, 0);
        }
        EXPECT_NEAR(pContiSolution[1], 1, 1e-12);
        EXPECT_EQ(pContiSolution[2], 0);
        EXPECT_NEAR(pContiSolution[3], 1, 1e-12);
    }
}

// A (non-symmetric) system on which the passes cycle past n x n, and whose
// unconstrained solution has a negative value (Cholesky succeeds on the
// whole system). The solve keeps the non-negative point its passes reached:
// a distribution, not zero everywhere, that lowers the objective
// 1/2 x'Ax - b'x below its value 0 at the start.
TEST_F(DistributionNNLS, PassLimitKeepsTheNonNegativePointReached) {
    const Dense cycling = {{2, 2, 1}, {-2, 4, 2}, {-3, -3, 3}};
    const std::vector<double> b = {2, 3, 0};
    for (std::uint8_t batch : {0, 1}) {
        bBatchMode = batch;
        iFitErrorCode = 0;
        session.clearTranscript();
        Load(cycling, b);
        EXPECT_TRUE(NNLS());
        const std::vector<double> x = Solution(3);
        double objective = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(x[i]) && x[i] >= 0) << "unknown " << i + 1;
            objective -= b[i] * x[i];
            for (int j = 0; j < 3; ++j) {
                objective += 0.5 * x[i] * cycling[i][j] * x[j];
            }
        }
        EXPECT_GT(*std::max_element(x.begin(), x.end()), 0);
        EXPECT_LT(objective, 0);
        if (batch) {
            EXPECT_EQ(iFitErrorCode, 1);
            EXPECT_TRUE(session.events(Event::Kind::Box).empty());
        } else {
            EXPECT_TRUE(session.shownBox("max #iteration exceeded in NNLS"));
        }
    }
}

// The cycling system solved as a search of alpha solves, over and over: the
// limit of passes is said in one box per regularization, whatever the count
// of solves that reach it, and the fit text's regularization line gives that
// count; a new regularization says it once again. The Monte-Carlo series
// counts nothing into the text of the distribution shown.
TEST_F(DistributionNNLS, APassLimitIsSaidOncePerRegularizationAndCountedInTheFitText) {
    bModelContinuous = bModelContinuousInS = 1;
    bRegMaxEnt = 0;
    const Dense cycling = {{2, 2, 1}, {-2, 4, 2}, {-3, -3, 3}};
    const auto boxes = [this] {
        int said = 0;
        for (const Event& box : session.events(Event::Kind::Box)) {
            said += box.text == "max #iteration exceeded in NNLS";
        }
        return said;
    };
    ClearRegularizationShortfall();
    Load(cycling, {2, 3, 0});
    for (int solve = 1; solve <= 3; ++solve) {
        EXPECT_TRUE(NNLS());
    }
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(RegularizationInfoLine(),
              "Tikhonov regularization P = 0.95 - 3 non-negative solves stopped at the limit of "
              "passes");

    bMonteCarloRunning = 1;
    EXPECT_TRUE(NNLS());
    bMonteCarloRunning = 0;
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(RegularizationShortfall.solvesAtPassLimit, 3);

    ClearRegularizationShortfall();
    EXPECT_EQ(RegularizationInfoLine(), "Tikhonov regularization P = 0.95");
    EXPECT_TRUE(NNLS());
    EXPECT_EQ(boxes(), 2);
    EXPECT_EQ(RegularizationInfoLine(),
              "Tikhonov regularization P = 0.95 - 1 non-negative solve stopped at the limit of "
              "passes");
}

TEST_F(DistributionNNLS, ChiSquareOfZeroIsTheDataSumOfSquares) {
    Load({{2, 1}, {1, 2}}, {1, 1}, 7.25);
    EXPECT_EQ(ChiSquareFromNormalEquations(), 7.25);
}

TEST_F(DistributionNNLS, ChiSquareIsTheSumOfSquaredResiduals) {
    std::mt19937 random(3);
    const Dense design = BoundaryDesign(random, 30, 6);
    std::vector<double> y(30);
    std::normal_distribution<double> normal;
    for (double& v : y) {
        v = normal(random);
    }
    const Problem p = NormalEquationsOf(design, y);
    Load(p.a, p.b, p.yy);
    const std::vector<double> x = {0.5, 0, 1.25, 2, 0, 0.1};
    std::copy(x.begin(), x.end(), pContiSolution + 1);
    double residuals = 0;
    for (int r = 0; r < 30; ++r) {
        double fit = 0;
        for (int j = 0; j < 6; ++j) {
            fit += design[r][j] * x[j];
        }
        residuals += (y[r] - fit) * (y[r] - fit);
    }
    EXPECT_NEAR(ChiSquareFromNormalEquations(), residuals, 1e-10 * p.yy);
}

// x >= 0; w = b - Ax <= 1e-10 where x = 0 and |w| <= 1e-9 of the scale where
// x > 0, on random problems (some rank-deficient) of kernel-like columns; the
// largest has unknowns entering and leaving the factor many times.
TEST_F(DistributionNNLS, MeetsTheOptimalityConditions) {
    struct Case {
        int rows, n;
        bool repeat;
    };
    for (const Case c : {Case{60, 8, false}, Case{200, 40, false}, Case{20, 30, false},
                         Case{80, 20, true}, Case{300, 150, false}}) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            std::mt19937 random(seed * 7 + c.n);
            Dense design = BoundaryDesign(random, c.rows, c.n);
            if (c.repeat) {
                for (auto& row : design) {
                    row[5] = row[2];
                    row[9] = 0.5 * row[2] + 0.5 * row[7];
                }
            }
            std::vector<double> y(c.rows);
            std::normal_distribution<double> normal(0, 0.3);
            for (int r = 0; r < c.rows; ++r) {
                y[r] = design[r][c.n / 3] + 2 * design[r][2 * c.n / 3] + normal(random);
            }
            const Problem p = NormalEquationsOf(design, y);
            Load(p.a, p.b, p.yy);
            SCOPED_TRACE(testing::Message()
                         << "rows " << c.rows << " n " << c.n << " seed " << seed);
            ASSERT_TRUE(NNLS());
            double scale = 0;
            for (int i = 0; i < c.n; ++i) {
                scale = std::max(scale, std::fabs(p.b[i]));
            }
            for (int i = 0; i < c.n; ++i) {
                double w = p.b[i];
                for (int j = 0; j < c.n; ++j) {
                    w -= p.a[i][j] * pContiSolution[j + 1];
                }
                const double x = pContiSolution[i + 1];
                EXPECT_GE(x, 0) << i;
                if (x > 0) {
                    EXPECT_LE(std::fabs(w), 1e-9 * scale) << i;
                } else {
                    EXPECT_LE(w, 1e-10) << i;
                }
            }
        }
    }
}

// A key waiting when a large solve (more than 100 unknowns) starts ends it
// before its first pass: false, the stop flag set, no box.
TEST_F(DistributionNNLS, KeyStopsALargeSolve) {
    std::mt19937 random(4);
    const Dense design = BoundaryDesign(random, 200, 120);
    std::vector<double> y(200, 1.0);
    const Problem p = NormalEquationsOf(design, y);
    Load(p.a, p.b, p.yy);
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = platform::KeyEscape;
    session.post(key);
    key.kind = platform::Msg::KeyUp;
    session.post(key);
    // The keyboard is polled at most every 20 ms: past that, at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_FALSE(NNLS());
    EXPECT_EQ(bAbortComputation, 1);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    bAbortComputation = 0;
}

}  // namespace
