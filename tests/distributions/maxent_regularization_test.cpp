// The maximum-entropy regularization and its search for alpha: no
// regularization where P, the resolution or the degrees of freedom forbid it
// (and the box only where it belongs), a chi-square ratio P above 1 with its
// progress text, the F target of P = 0.95, a solution that owes nothing to an
// earlier regularization, the search's start, its tolerance, stall, key press
// and iteration limit with their boxes and batch codes, and bad input.
#include "distributions/maxent_regularization.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "distribution_fixture.h"
#include "distributions/maxent_solver.h"
#include "distributions/nnls.h"
#include "numerics/statistics.h"
#include "platform/canvas.h"
#include "state/continuous_model_settings.h"

namespace {

using distribution_test::BoundaryDesign;
using distribution_test::Dense;
using distribution_test::DistributionTest;
using distribution_test::NormalEquationsOf;
using distribution_test::Problem;
using platform::headless::Event;

class MaxEntRegularizationTest : public DistributionTest {
  protected:
    ~MaxEntRegularizationTest() override {
        nScans = savedScans_;
        iGridFitFirst = savedFirst_;
        iGridFitLast = savedLast_;
    }
    // A distribution problem of n unknowns from `scans` scans of `points`
    // fit points: boundary columns, a mixture of two of them and noise.
    Problem Prepare(int n, int scans, int points, double noiseLevel = 0.01) {
        nScans = scans;
        iGridFitFirst = 1;
        iGridFitLast = points;
        std::mt19937 random(17);
        const int rows = scans * points;
        const Dense design = BoundaryDesign(random, rows, n);
        std::vector<double> y(rows);
        std::normal_distribution<double> noise(0, noiseLevel);
        for (int r = 0; r < rows; ++r) {
            y[r] = 0.8 * design[r][n / 4] + 0.5 * design[r][3 * n / 4] + noise(random);
        }
        const Problem p = NormalEquationsOf(design, y);
        Load(p.a, p.b, p.yy);
        return p;
    }
    double Ratio() const { return ChiSquareFromNormalEquations() / dChiSquareMin; }
    std::vector<std::string> ProgressTexts() const {
        std::vector<std::string> texts;
        for (const auto& picture :
             const_cast<platform::headless::Session&>(session).window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    EXPECT_EQ(text->p.x, 10);
                    EXPECT_EQ(text->p.y, 70);
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }

  private:
    int savedScans_ = nScans;
    int savedFirst_ = iGridFitFirst;
    int savedLast_ = iGridFitLast;
};

// P = 1, P <= 0.5 (0 and a level that is no number among them), fewer than four unknowns or fewer
// data points than unknowns: the non-negative solution, and the box only with wizard messages
// outside inner runs, Monte Carlo and batch mode.
TEST_F(MaxEntRegularizationTest, NoRegularizationKeepsTheNonNegativeSolution) {
    const char* box = "no regularization:  either P < 0.5, P = 1, or to low resolution";
    const struct {
        const char* name;
        float P;
        int n, scans, points;
        std::uint8_t wizard, inner, monteCarlo, batch;
        bool shown;
    } cases[] = {
        {"P = 1", 1, 8, 2, 20, 1, 0, 0, 0, true},
        {"P = 0.5", 0.5f, 8, 2, 20, 1, 0, 0, 0, true},
        {"P = 0", 0, 8, 2, 20, 1, 0, 0, 0, true},
        {"P not a number", std::numeric_limits<float>::quiet_NaN(), 8, 2, 20, 1, 0, 0, 0, true},
        {"three unknowns", 0.95f, 3, 2, 20, 1, 0, 0, 0, true},
        {"fewer points than unknowns", 0.95f, 8, 1, 6, 1, 0, 0, 0, true},
        {"no wizard messages", 1, 8, 2, 20, 0, 0, 0, 0, false},
        {"inner run", 1, 8, 2, 20, 1, 1, 0, 0, false},
        {"Monte Carlo", 1, 8, 2, 20, 1, 0, 1, 0, false},
        {"batch", 1, 8, 2, 20, 1, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        distribution_test::ResetDistributionSettings();
        session.clearTranscript();
        fConfidenceLevel = c.P;
        bWizardMessages = c.wizard;
        bContiInnerRun = c.inner;
        bMonteCarloRunning = c.monteCarlo;
        bBatchMode = c.batch;
        Prepare(c.n, c.scans, c.points);
        ASSERT_TRUE(NNLS());
        const std::vector<double> nonNegative = Solution(c.n);
        MaxEntRegularization();
        EXPECT_EQ(Solution(c.n), nonNegative) << c.name;
        EXPECT_EQ(session.shownBox(box), c.shown) << c.name;
        EXPECT_FALSE(session.shownBox("critical F-ratio")) << c.name;
        EXPECT_EQ(dContiChiSquare, dChiSquareMin) << c.name;
    }
}

TEST_F(MaxEntRegularizationTest, RatioAboveOneIsTheTarget) {
    fConfidenceLevel = 2;
    Prepare(12, 3, 40);
    MaxEntRegularization();
    EXPECT_TRUE(session.shownBox("P > 1 => interpreting P value as chi-square ratio"));
    EXPECT_NEAR(Ratio(), 2, 0.001);
    EXPECT_NEAR(dContiChiSquare / dChiSquareMin, 2, 0.001);
    EXPECT_EQ(dTargetChiSquareRatio, 2);
    const auto texts = ProgressTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("Regularization:  entropy = ", 0), 0u);
    EXPECT_NE(texts.back().find(", F = "), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("(please wait...)"), std::string::npos);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_GT(pContiSolution[i], 0);
    }
}

TEST_F(MaxEntRegularizationTest, ConfidenceLevelMeetsItsFTarget) {
    fConfidenceLevel = 0.95f;
    Prepare(12, 3, 40);
    MaxEntRegularization();
    const double dof = 3 * 40 - 12;
    EXPECT_EQ(fRegDoF1, dof);
    EXPECT_EQ(fRegDoF2, dof);
    EXPECT_NEAR(dTargetChiSquareRatio, CriticalFRatio(double(0.95f), dof, dof), 1e-12);
    const double reached = 1 - FTailProbability(Ratio(), dof, dof);
    const double tol = (dTargetChiSquareRatio - 1) * 0.001;
    EXPECT_TRUE(std::fabs(reached - 0.95) < 0.005 ||
                std::fabs(Ratio() - dTargetChiSquareRatio) <= tol)
        << "P reached " << reached << " ratio " << Ratio();
    EXPECT_FALSE(session.shownBox("P > 1"));
}

// A search that gives up (a chi-square ratio of 1e6 lies beyond every alpha)
// leaves the level asked and the ratio its solution reached for the fit
// text; the next regularization that meets its level clears the record, and
// the regularizations of a Monte-Carlo series leave it alone.
TEST_F(MaxEntRegularizationTest, SearchThatGivesUpLeavesTheLevelReached) {
    RegularizationShortfall = {};
    fConfidenceLevel = 1e6f;
    Prepare(8, 2, 20);
    MaxEntRegularization();
    EXPECT_TRUE(session.shownBox("problem with regularization, caught at P = "))
        << session.transcriptText();
    EXPECT_EQ(RegularizationShortfall.stoppedShort, 1);
    EXPECT_EQ(RegularizationShortfall.asked, 1e6f);
    EXPECT_DOUBLE_EQ(RegularizationShortfall.reached, Ratio());
    EXPECT_GT(RegularizationShortfall.reached, 1);
    const RegularizationShortfallRecord missed = RegularizationShortfall;

    fConfidenceLevel = 0.95f;
    bMonteCarloRunning = 1;
    Prepare(12, 3, 40);
    MaxEntRegularization();
    EXPECT_EQ(RegularizationShortfall.stoppedShort, 1) << "a Monte-Carlo iteration";
    EXPECT_EQ(RegularizationShortfall.reached, missed.reached);
    bMonteCarloRunning = 0;
    MaxEntRegularization();
    EXPECT_EQ(RegularizationShortfall.stoppedShort, 0);
}

// A shortfall recorded over a non-negative solution without residual (or
// with a chi-square that is no number) has no ratio to name a level by: the
// record stays clear rather than showing "nan not reached" in the fit text.
TEST_F(MaxEntRegularizationTest, ShortfallWithoutResidualNamesNoLevel) {
    const struct {
        const char* name;
        float P;
        double chiSquareMin;
    } cases[] = {
        {"no residual, a level", 0.95f, 0},
        {"no residual, a ratio", 2, 0},
        {"a chi-square that is no number", 0.95f, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegularizationShortfall = {};
        fConfidenceLevel = c.P;
        fRegDoF1 = fRegDoF2 = 100;
        dChiSquareMin = dContiChiSquare = c.chiSquareMin;
        RecordRegularizationShortfall();
        EXPECT_EQ(RegularizationShortfall.stoppedShort, 0);
        EXPECT_FALSE(std::isnan(RegularizationShortfall.reached));
    }
}

// A regularization does not depend on what an earlier one left behind: the
// solver's tolerance (the start-up value, or a far tighter one) and a bound
// touched at its end give one and the same solution.
TEST_F(MaxEntRegularizationTest, EarlierRegularizationLeavesNoTrace) {
    const struct {
        const char* name;
        double tolerance;
        std::uint8_t atBound;
    } left[] = {
        {"as at the start", 1e-6, 0},
        {"a tighter tolerance", 1e-12, 0},
        {"a bound touched", 1e-6, 1},
    };
    fConfidenceLevel = 0.95f;
    std::vector<double> first;
    for (const auto& c : left) {
        Prepare(12, 3, 40, 0.02);
        MaxEntContext.tolerance = c.tolerance;
        bMaxEntAtBound = c.atBound;
        MaxEntRegularization();
        if (first.empty()) {
            first = Solution(12);
            continue;
        }
        EXPECT_EQ(Solution(12), first) << c.name;
    }
}

// The search on stand-in functions over a small block.
class AlphaSearch : public MaxEntRegularizationTest {
  protected:
    AlphaSearch() {
        Load({{1, 0}, {0, 1}}, {1, 1}, 1);
        calls = 0;
        fConfidenceLevel = 2;
        dTargetChiSquareRatio = 2;
        fRegDoF1 = fRegDoF2 = 100;
        pContiSolution[1] = 0;
        MaxEntSaveBestSolution();
    }
    static inline int calls = 0;
};

TEST_F(AlphaSearch, StartWithinToleranceReturnsAfterOneEvaluation) {
    const double u = MaxEntFindAlpha(
        [](double) {
            ++calls;
            return 0.0005;
        },
        std::log(1e-4), 0.01, 0.001, 0.005);
    EXPECT_EQ(u, std::log(1e-4));
    EXPECT_EQ(calls, 1);
}

// Every evaluation of the search, the first among them, solves to the
// search's own tolerance, 0.01 tol but at most 1e-6.
TEST_F(AlphaSearch, EveryEvaluationSolvesToTheSearchTolerance) {
    static std::vector<double> seen;
    for (const double tol : {1e-5, 1e-2}) {
        seen.clear();
        MaxEntContext.tolerance = 0.5;
        MaxEntFindAlpha(
            [](double) {
                seen.push_back(MaxEntContext.tolerance);
                return 0.5 - 0.2 * double(seen.size());
            },
            0, 0.01, tol, 0.005);
        ASSERT_GE(seen.size(), 2u);
        for (const double t : seen) {
            EXPECT_EQ(t, std::fmin(0.01 * tol, 1e-6)) << tol;
        }
    }
}

// The ratio offsets of the table below: straight lines of slope 0.05 in u
// through their root. Each evaluation starts, as the real one does, from
// the best solution; the solution it leaves is marked 1.
constexpr double kSlope = 0.05;
double Line(double u, double root) {
    MaxEntRestoreBestSolution();
    pContiSolution[1] = 1;
    return kSlope * (u - root);
}

// A fit whose model is a little off the data (a frictional ratio that the
// data do not hold): the first solve, started from the non-negative
// solution (marked 0), stops short of its minimum at a ratio below the
// target; started from its own result, every solve reaches the minimum,
// whose ratio at the start lies above the target. Before the search solved
// its best point again, each step back towards that first value looked
// worse, shrank to 1e-10 and ended in "caught in local minimum".
double StoppedShortFirst(double u) {
    MaxEntRestoreBestSolution();
    const bool fromNonNegative = pContiSolution[1] == 0;
    pContiSolution[1] = 1;
    return fromNonNegative ? -0.025 : 0.03 + kSlope * u;
}

// The search meets the target within its tolerance, with no box, on a
// ratio that crosses it above the start, below it, and on the misfit case.
TEST_F(AlphaSearch, MeetsTheTarget) {
    const struct {
        const char* name;
        double (*offset)(double);
        double root;
    } cases[] = {
        {"root above the start", [](double u) { return Line(u, 2); }, 2},
        {"root below the start", [](double u) { return Line(u, -2); }, -2},
        {"model a little off the data", StoppedShortFirst, -0.03 / kSlope},
    };
    const double tol = 0.001;
    for (const auto& c : cases) {
        session.clearTranscript();
        pContiSolution[1] = 0;
        MaxEntSaveBestSolution();
        const double u = MaxEntFindAlpha(c.offset, 0, 0.01, tol, 0.005);
        EXPECT_NEAR(u, c.root, tol / kSlope) << c.name;
        EXPECT_TRUE(session.events(Event::Kind::Box).empty())
            << c.name << ": " << session.transcriptText();
        EXPECT_EQ(pContiSolution[1], 1) << c.name;
    }
}

// A ratio that does not move stalls the search: the error box (code 6 in
// batch mode) and the best solution back.
TEST_F(AlphaSearch, StallIsReported) {
    for (std::uint8_t batch : {0, 1}) {
        bBatchMode = batch;
        iFitErrorCode = 0;
        session.clearTranscript();
        calls = 0;
        MaxEntFindAlpha(
            [](double) {
                pContiSolution[1] = ++calls;
                return 0.5;
            },
            0, 0.01, 0.001, 0.005);
        EXPECT_EQ(pContiSolution[1], 1) << "the solution of the first evaluation";
        if (batch) {
            EXPECT_EQ(iFitErrorCode, 6);
            EXPECT_TRUE(session.events(Event::Kind::Box).empty());
        } else {
            const auto boxes = session.events(Event::Kind::Box);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text.rfind("problem with regularization, caught at P = ", 0), 0u);
            EXPECT_EQ(boxes[0].caption, "Error");
        }
    }
}

// A key pressed while the solver runs (it sets the stop flag) ends the
// search without a box (the run says "user interrupt"), the stop flag still
// set and the best solution back.
TEST_F(AlphaSearch, KeyPressEndsTheSearch) {
    MaxEntFindAlpha(
        [](double) {
            pContiSolution[1] = ++calls;
            if (calls == 2) {
                bAbortComputation = 1;
            }
            return 0.5 - 0.1 * calls;
        },
        0, 0.01, 0.001, 0.005);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_EQ(bAbortComputation, 1);
    EXPECT_EQ(pContiSolution[1], 1) << "the best solution so far";
    EXPECT_EQ(calls, 2);
}

// A ratio that keeps moving without reaching the target ends after 1000
// iterations: "too many iterations finding root" (code 8 in batch mode).
TEST_F(AlphaSearch, IterationLimit) {
    for (std::uint8_t batch : {0, 1}) {
        bBatchMode = batch;
        iFitErrorCode = 0;
        session.clearTranscript();
        calls = 0;
        MaxEntFindAlpha(
            [](double) {
                ++calls;
                return 0.01 + 1e-7 * calls;
            },
            0, 0.01, 0.001, 0.005);
        EXPECT_GT(calls, 1000);
        if (batch) {
            EXPECT_EQ(iFitErrorCode, 8);
        } else {
            EXPECT_TRUE(session.shownBox("too many iterations finding root"));
        }
    }
}

// All-zero data, and a prior without a positive value: no NaN, no end of the
// program.
TEST_F(MaxEntRegularizationTest, BadInputGivesFiniteResults) {
    Problem p = Prepare(8, 2, 20);
    for (double& v : p.b) {
        v = 0;
    }
    Load(p.a, p.b, 0);
    MaxEntRegularization();
    for (double v : Solution(8)) {
        EXPECT_EQ(v, 0);
    }
    Prepare(8, 2, 20);
    std::vector<double> prior(9, 0);
    pMaxEntPrior = prior.data();
    bPriorEnabled = 1;
    MaxEntRegularization();
    for (double v : Solution(8)) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0);
    }
    prior.assign(9, 0.1);
    prior[3] = 0;
    MaxEntRegularization();
    for (double v : Solution(8)) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0);
    }
}

}  // namespace
