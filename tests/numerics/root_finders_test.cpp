// Brent's root search: roots against known values, the widening of the
// single-precision bracket, and every failure report in interactive and
// batch mode.
#include "numerics/root_finders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"

namespace {

using platform::headless::Event;

// Every point at which a test function was evaluated, in order.
std::vector<double> evaluations;

// The values are -3 at 0, -2 at 1, -1 at 2 and +1 at 4, so a search given 0 to 1 starts without a
// sign change while one given 0 to 4 starts with it. Each float x is stored as a double without
// loss, which lets the tests compare the recorded points exactly.
float LineThroughThree(float x) {
    evaluations.push_back(x);
    return x - 3;
}
double LineThroughThreeDouble(double x) {
    evaluations.push_back(x);
    return x - 3;
}
float CubeMinusTwo(float x) {
    evaluations.push_back(x);
    return x * x * x - 2;
}
// The value falls from 1 at x = 0 to about -0.46 at x = 1, so those two points bracket the root.
double CosineFixedPoint(double x) {
    evaluations.push_back(x);
    return std::cos(x) - x;
}
float Identity(float x) {
    evaluations.push_back(x);
    return x;
}
double IdentityDouble(double x) {
    evaluations.push_back(x);
    return x;
}
// The value is at least 1 everywhere, so widening the bracket cannot produce a sign change.
float AlwaysPositive(float x) {
    evaluations.push_back(x);
    return x * x + 1;
}
// A jump from -1 to 1 at 0.3 has no zero: no tolerance is ever met when
// the tolerance allows no error at all.
float Jump(float x) {
    evaluations.push_back(x);
    // With 0 and 1 as ends the signs differ, so the search has a valid bracket and fails only by
    // running out of iterations.
    return x < 0.3f ? -1.0f : 1.0f;
}
double JumpDouble(double x) {
    evaluations.push_back(x);
    return x < 0.3 ? -1.0 : 1.0;
}

class RootFindersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list outlives a test, so the size and index checks hold only if it starts empty
        // here.
        evaluations.clear();
        bBatchMode = 0;
        iFitErrorCode = 0;
        bModelWormlike = 0;
        bWormChainSearch = 0;
    }
    // These globals outlive the fixture, so they are put back for whatever test runs next.
    void TearDown() override {
        bBatchMode = 0;
        iFitErrorCode = 0;
        bModelWormlike = 0;
        bWormChainSearch = 0;
    }

    std::vector<Event> Boxes() const { return session_.events(Event::Kind::Box); }

    platform::headless::Session session_;
};

TEST_F(RootFindersTest, SingleWidensTheBracketUntilItHoldsTheRoot) {
    EXPECT_NEAR(zbrent(LineThroughThree, 0, 1, 1e-4f), 3, 1e-4);
    // f(0), f(1), then x2 doubled to 2 and to 4, where the sign changes.
    ASSERT_GE(evaluations.size(), 4u);
    EXPECT_EQ(evaluations[2], 2);
    EXPECT_EQ(evaluations[3], 4);
    for (double x : evaluations) {
        EXPECT_LE(x, 4);
    }
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
}

TEST_F(RootFindersTest, FindKnownRoots) {
    // Both searches stop within 6e-8 |x| + tol / 2.
    EXPECT_NEAR(zbrent(CubeMinusTwo, 0, 2, 1e-6f), std::cbrt(2.0), 1e-6);
    // The bound at x = 3 is 6e-8 * 3 = 1.8e-7 plus a negligible half tolerance, hence 2e-7; near
    // 0.739 it is about 4.4e-8, hence 5e-8. With a tolerance of 1e-3 the half tolerance dominates.
    EXPECT_NEAR(zbrentDouble(LineThroughThreeDouble, 0, 4, 1e-12), 3, 2e-7);
    EXPECT_NEAR(zbrentDouble(CosineFixedPoint, 0, 1, 1e-12), 0.7390851332151607, 5e-8);
    EXPECT_NEAR(zbrentDouble(CosineFixedPoint, 0, 1, 1e-3), 0.7390851332151607, 5e-4);
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
}

TEST_F(RootFindersTest, RootAtAnEndPointNeedsNoFurtherEvaluation) {
    EXPECT_EQ(zbrent(Identity, 0, 1, 1e-6f), 0);
    EXPECT_EQ(zbrent(Identity, -1, 0, 1e-6f), 0);
    EXPECT_EQ(zbrentDouble(IdentityDouble, 0, 1, 1e-6), 0);
    EXPECT_EQ(zbrentDouble(IdentityDouble, -1, 0, 1e-6), 0);
    // Four calls at two end points each make 8, so no call evaluated anything beyond its ends.
    EXPECT_EQ(evaluations.size(), 8u);
}

TEST_F(RootFindersTest, SingleReportsARootItCannotBracket) {
    zbrent(AlwaysPositive, 0, 1, 1e-4f);
    // Ten doublings reach x2 = 1024 before the search goes on.
    ASSERT_GE(evaluations.size(), 12u);
    // Index 2 holds the first doubling, x2 = 2, so index 11 holds the tenth, 2^10 = 1024.
    EXPECT_EQ(evaluations[11], 1024);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].text,
              "problem in regularization, cannot reach chi-square increase; try using fewer scans");
    EXPECT_EQ(iFitErrorCode, 0);
}

TEST_F(RootFindersTest, WormlikeChainModelArmsItsSearchFlagOnTheFirstBracketFailure) {
    bModelWormlike = 1;
    zbrent(AlwaysPositive, 0, 1, 1e-4f);
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
    EXPECT_EQ(bWormChainSearch, 1);

    // The flag set by the first call is still set, so the same failure now shows a box.
    zbrent(AlwaysPositive, 0, 1, 1e-4f);
    ASSERT_EQ(Boxes().size(), 1u) << session_.transcriptText();
    EXPECT_EQ(Boxes()[0].text, "problem in finding M(s) for low Mw in worm-like chain model");
    EXPECT_EQ(bWormChainSearch, 1);
}

struct BatchCase {
    // Becomes part of the GoogleTest test name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    bool wormlikeModel;
    bool wormChainSearch;
};

class BracketFailureInBatchTest : public RootFindersTest,
                                  public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BracketFailureInBatchTest, RecordsCodeThreeWithoutABox) {
    bBatchMode = 1;
    bModelWormlike = GetParam().wormlikeModel;
    bWormChainSearch = GetParam().wormChainSearch;
    zbrent(AlwaysPositive, 0, 1, 1e-4f);
    // The code is 3 for each combination, including the model on with the flag off, which shows no
    // box in interactive mode either.
    EXPECT_EQ(iFitErrorCode, 3);
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
}

INSTANTIATE_TEST_SUITE_P(Models, BracketFailureInBatchTest,
                         ::testing::Values(BatchCase{"Regularization", false, false},
                                           BatchCase{"WormlikeChainSearch", true, true},
                                           BatchCase{"WormlikeChainModel", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootFindersTest, SingleGivesUpAfterTwoHundredEvaluations) {
    EXPECT_EQ(zbrent(Jump, 0, 1, -1.0f), 0);
    EXPECT_EQ(evaluations.size(), 2u + 200u);
    ASSERT_EQ(Boxes().size(), 1u) << session_.transcriptText();
    EXPECT_EQ(Boxes()[0].text, "Maximum number of iterations exceeded in zbrent");
    EXPECT_EQ(Boxes()[0].caption, "Error");
}

// The search that hands its outcome back: not converged, with the last
// estimate, which lies inside the bracket beside the jump (the search closes
// in on it, though a negative tolerance never lets it stop), and the same one
// box as zbrent.
TEST_F(RootFindersTest, SearchGivesBackItsLastEstimateWhenItGivesUp) {
    const RootSearch search = zbrentSearch(Jump, 0, 1, -1.0f);
    EXPECT_FALSE(search.converged);
    // The recorded double came from a float, so converting it back is exact and equality can be
    // demanded.
    EXPECT_EQ(search.root, float(evaluations.back()));
    EXPECT_NEAR(search.root, 0.3f, 1e-3f);
    ASSERT_EQ(Boxes().size(), 1u) << session_.transcriptText();
    EXPECT_EQ(Boxes()[0].text, "Maximum number of iterations exceeded in zbrent");

    // Drops the first search's box, so that the last check speaks for the second search alone.
    session_.clearTranscript();
    const RootSearch line = zbrentSearch(LineThroughThree, 0, 4, 1e-4f);
    EXPECT_TRUE(line.converged);
    EXPECT_NEAR(line.root, 3, 1e-4);
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
}

TEST_F(RootFindersTest, DoubleGivesUpAfterTwoHundredEvaluations) {
    EXPECT_EQ(zbrentDouble(JumpDouble, 0, 1, -1.0), 0);
    EXPECT_EQ(evaluations.size(), 2u + 200u);
    ASSERT_EQ(Boxes().size(), 1u) << session_.transcriptText();
    EXPECT_EQ(Boxes()[0].text, "Maximum number of iterations exceeded in zbrent");
}

TEST_F(RootFindersTest, IterationLimitInBatchRecordsCodeFour) {
    bBatchMode = 1;
    EXPECT_EQ(zbrent(Jump, 0, 1, -1.0f), 0);
    EXPECT_EQ(iFitErrorCode, 4);
    // Cleared so that the second 4 has to come from zbrentDouble.
    iFitErrorCode = 0;
    EXPECT_EQ(zbrentDouble(JumpDouble, 0, 1, -1.0), 0);
    EXPECT_EQ(iFitErrorCode, 4);
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
}

TEST_F(RootFindersTest, DoubleReportsAMissingSignChangeAndKeepsItsBracket) {
    // Both ends give negative values, -3 and -2. Where zbrent would double x2, zbrentDouble
    // reports the problem and searches on between the given ends.
    zbrentDouble(LineThroughThreeDouble, 0, 1, 1e-6);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].text, "too many iterations finding root");
    // No widening: the search stays between 0 and 1.
    for (double x : evaluations) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 1);
    }
}

TEST_F(RootFindersTest, DoubleMissingSignChangeInBatchRecordsCodeFive) {
    bBatchMode = 1;
    zbrentDouble(LineThroughThreeDouble, 0, 1, 1e-6);
    // A missing sign change has its own code here: 5, where zbrent records 3.
    EXPECT_EQ(iFitErrorCode, 5);
    EXPECT_TRUE(Boxes().empty()) << session_.transcriptText();
}

}  // namespace
