// The second-derivative regularization to a confidence level: the chi-square
// ratio reached against the critical F ratio, the cases that leave the best
// non-negative solution and their box, the ratio given directly, the inner
// runs of a fit, the progress text, and the ends of a search whose target is
// out of reach or that a key stops.
#include "distributions/tikhonov_regularization.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "distributions/neq_single_thread.h"
#include "distributions/nnls.h"
#include "distributions/regularization_term.h"
#include "neq_fixture.h"
#include "numerics/statistics.h"
#include "state/continuous_model_settings.h"

namespace {

using distribution_test::NEQTest;

class Tikhonov : public NEQTest {
  protected:
    // n unknowns over 6 scans of 60 points, both noises eliminated.
    void Equations(int n) {
        Build(n, 6, 60, 1, 60);
        CalcNormalEquationsTIRI();
        session.clearTranscript();
    }
    double DegreesOfFreedom() const { return 60.0 * 6 - nRegComponents; }
    double Ratio() const { return ChiSquareFromNormalEquations() / dChiSquareMin; }
    // The chi-square of the best non-negative solution, found independently
    // of the regularization.
    double BestChiSquare() {
        AddRegularizationTerm(0);
        EXPECT_TRUE(NNLS());
        return ChiSquareFromNormalEquations();
    }
    std::vector<std::string> ProgressTexts() {
        std::vector<std::string> texts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    if (text->p.y == 70) {
                        EXPECT_EQ(text->p.x, 10);
                        texts.push_back(text->text);
                    }
                }
            }
        }
        return texts;
    }
};

// The regularized solution's chi-square exceeds the best one by the critical
// F ratio of P with N = points x scans - n degrees of freedom.
TEST_F(Tikhonov, RatioMeetsTheCriticalFRatio) {
    for (const float P : {0.7f, 0.9f, 0.95f, 0.99f}) {
        for (const int n : {8, 20}) {
            Equations(n);
            const double best = BestChiSquare();
            fConfidenceLevel = P;
            TikhonovRegularization();
            SCOPED_TRACE(testing::Message() << "P = " << P << ", n = " << n);
            const double N = DegreesOfFreedom();
            EXPECT_EQ(fRegDoF1, float(N));
            EXPECT_EQ(fRegDoF2, float(N));
            EXPECT_NEAR(dChiSquareMin, best, 1e-9 * best);
            EXPECT_NEAR(Ratio(), CriticalFRatio(P, N, N), 1e-4);
            EXPECT_EQ(dContiChiSquare, ChiSquareFromNormalEquations());
            for (int i = 1; i <= n; ++i) {
                EXPECT_GE(pContiSolution[i], 0);
            }
            EXPECT_NEAR(fRegAlphaAbs, std::exp(fRegLogAlpha) * dAlphaScale, 1e-4 * fRegAlphaAbs);
            const std::vector<std::string> texts = ProgressTexts();
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front().rfind("Scaling regularization alpha=", 0), 0u);
            EXPECT_NE(texts.front().find(", P = "), std::string::npos);
            EXPECT_NE(texts.front().find(" (please wait...)"), std::string::npos);
        }
    }
}

// Cases that leave the best non-negative solution: P at 0.5 or below (0, as
// the Monte-Carlo series sets it, and a level that is no number among them),
// P = 1, fewer than 4 unknowns. The box appears only to an interactive run
// with wizard messages.
TEST_F(Tikhonov, NoRegularizationLeavesTheBestSolution) {
    const struct {
        float P;
        int n;
        std::uint8_t wizard, batch, inner, monteCarlo;
        bool box;
    } cases[] = {
        {0.5f, 8, 1, 0, 0, 0, true},
        {1.0f, 8, 1, 0, 0, 0, true},
        {0.95f, 3, 1, 0, 0, 0, true},
        {0.3f, 8, 0, 0, 0, 0, false},
        {0.5f, 8, 1, 1, 0, 0, false},
        {0.5f, 8, 1, 0, 1, 0, false},
        {0.5f, 8, 1, 0, 0, 1, false},
        {0.0f, 8, 1, 0, 0, 0, true},
        {0.0f, 8, 1, 0, 0, 1, false},
        {std::numeric_limits<float>::quiet_NaN(), 8, 1, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        Equations(c.n);
        const double best = BestChiSquare();
        fConfidenceLevel = c.P;
        bWizardMessages = c.wizard;
        bBatchMode = c.batch;
        bContiInnerRun = c.inner;
        bMonteCarloRunning = c.monteCarlo;
        TikhonovRegularization();
        SCOPED_TRACE(testing::Message() << "P = " << c.P << ", n = " << c.n);
        EXPECT_NEAR(dContiChiSquare, best, 1e-9 * best);
        EXPECT_NEAR(ChiSquareFromNormalEquations(), best, 1e-9 * best);
        EXPECT_EQ(
            session.shownBox("no regularization:  either P < 0.5, P = 1, or to low resolution"),
            c.box);
        EXPECT_FALSE(session.shownBox("critical F-ratio"));
        EXPECT_TRUE(ProgressTexts().empty());
        bBatchMode = bContiInnerRun = bMonteCarloRunning = 0;
        session.clearTranscript();
    }
}

// P above 1 is the ratio itself: told once (not in batch mode), reached to
// the tolerance of the search.
TEST_F(Tikhonov, PAboveOneIsTheRatio) {
    for (const std::uint8_t batch : {0, 1}) {
        Equations(10);
        bBatchMode = batch;
        fConfidenceLevel = 1.0001f;
        TikhonovRegularization();
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), batch ? 0u : 1u);
        if (!batch) {
            EXPECT_EQ(boxes[0].text, "P > 1 => interpreting P value as chi-square ratio");
        }
        EXPECT_NEAR(Ratio(), 1.0001, 1e-6);
        EXPECT_NEAR(fTargetChiSquareRatio, 1.0001f, 1e-7);
        const std::vector<std::string> texts = ProgressTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(texts.back().find(", ratio = "), std::string::npos);
    }
}

// An inner run of a fit keeps the best solution; its final run regularizes.
TEST_F(Tikhonov, InnerRunsRegularizeOnlyTheFinalRun) {
    Equations(10);
    const double best = BestChiSquare();
    bContiInnerRun = 1;
    TikhonovRegularization();
    EXPECT_NEAR(dContiChiSquare, best, 1e-9 * best);
    EXPECT_TRUE(ProgressTexts().empty());
    bFinalFitRun = 1;
    TikhonovRegularization();
    const double N = DegreesOfFreedom();
    EXPECT_NEAR(Ratio(), CriticalFRatio(0.95, N, N), 1e-4);
}

// A ratio no alpha reaches ends the walk at the top of ln alpha with the
// solution last evaluated and its own chi-square, whose ratio the shortfall
// record keeps for the fit text; a target met next clears it.
TEST_F(Tikhonov, UnreachableTargetEnds) {
    Equations(10);
    fConfidenceLevel = 1e6f;
    TikhonovRegularization();
    EXPECT_LT(Ratio(), 1e6);
    EXPECT_EQ(dContiChiSquare, ChiSquareFromNormalEquations());
    EXPECT_GT(dContiChiSquare, dChiSquareMin);
    EXPECT_GT(fRegLogAlpha, 0);
    EXPECT_LE(fRegLogAlpha, dLnAlphaMax);
    EXPECT_EQ(RegularizationShortfall.stoppedShort, 1);
    EXPECT_EQ(RegularizationShortfall.asked, 1e6f);
    EXPECT_DOUBLE_EQ(RegularizationShortfall.reached, Ratio());
    fConfidenceLevel = 0.95f;
    TikhonovRegularization();
    EXPECT_EQ(RegularizationShortfall.stoppedShort, 0);
}

// The bracketing walk on gaps of known shape (start s = -16): found brackets
// hold the crossing; walks without one end, also the one that would turn back
// and forth for ever around a maximum of the gap below zero.
int gapEvaluations = 0;
constexpr float kStart = -16;

TEST_F(Tikhonov, BracketingWalkEndsOnEveryGap) {
    const struct {
        const char* name;
        float (*gap)(float);
        bool found;
        float crossing;      // where the gap changes sign, when it does
        int maxEvaluations;  // bound on the walk's calls
    } cases[] = {
        {"rising through zero above the start",
         [](float x) { return ++gapEvaluations, 0.1f * (x - (kStart + 5.5f)); }, true,
         kStart + 5.5f, 10},
        {"rising through zero below the start (walks back)",
         [](float x) { return ++gapEvaluations, 0.1f * (x - (kStart - 3.5f)); }, true,
         kStart - 3.5f, 10},
        {"maximum below zero between the first two points",
         [](float x) {
             return ++gapEvaluations, -1 - (x - (kStart + 0.4f)) * (x - (kStart + 0.4f));
         },
         false, 0, 300},
        {"constant below zero", [](float) { return ++gapEvaluations, -0.5f; }, false, 0, 12},
        {"rising for ever below zero",
         [](float x) { return ++gapEvaluations, -1 + 0.5f * std::atan(x) / float(M_PI); }, false, 0,
         130},
    };
    for (const auto& c : cases) {
        gapEvaluations = 0;
        const RatioGapBracket b = WalkToRatioGapBracket(c.gap, kStart);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.found, c.found);
        EXPECT_LE(gapEvaluations, c.maxEvaluations);
        EXPECT_EQ(bAbortComputation, 0);
        if (c.found) {
            EXPECT_LE(b.f1 * b.f2, 0);
            EXPECT_EQ(b.f1, c.gap(b.x1));
            EXPECT_EQ(b.f2, c.gap(b.x2));
            EXPECT_LE(std::min(b.x1, b.x2), c.crossing);
            EXPECT_GE(std::max(b.x1, b.x2), c.crossing);
            EXPECT_EQ(std::fabs(b.x2 - b.x1), 1);
        }
    }
}

// A key pressed in the bracketing walk (at its first or third evaluation) or
// in Brent's search (two evaluations before the end) ends the search at once:
// the stop flag stays set for the run, and nothing is solved after the key.
TEST_F(Tikhonov, KeyStopsTheWalkAndBrentsSearch) {
    Equations(10);
    int polls = session.pollCount();
    std::size_t texts = ProgressTexts().size();
    TikhonovRegularization();
    const int total = session.pollCount() - polls;
    const std::size_t evaluations = ProgressTexts().size() - texts;
    ASSERT_EQ(bAbortComputation, 0);
    // The walk alone, from the same start, with the same scale and target.
    polls = session.pollCount();
    ASSERT_TRUE(WalkToRatioGapBracket(TikhonovRatioGap, float(std::log(1e-7))).found);
    const int walk = session.pollCount() - polls;
    ASSERT_LT(walk + 2, total) << "Brent's search evaluates at least twice";
    for (const int after : {0, 2, total - 2}) {
        Equations(10);
        platform::Message key;
        key.kind = platform::Msg::KeyDown;
        key.code = platform::KeyEscape;
        session.postAfterPolls(after, key);
        key.kind = platform::Msg::KeyUp;
        session.postAfterPolls(after, key);
        texts = ProgressTexts().size();
        TikhonovRegularization();
        const std::size_t shown = ProgressTexts().size() - texts;
        SCOPED_TRACE(testing::Message() << "key after " << after << " polls");
        EXPECT_EQ(bAbortComputation, 1);
        // Each evaluation shows its text; none follows the key's poll.
        EXPECT_LT(shown, evaluations);
        EXPECT_LE(shown, std::size_t(after));
        bAbortComputation = 0;
        while (session.queuedMessages() > 0) {
            platform::takeMessage(platform::Take::Any, 0);
        }
    }
}

}  // namespace
