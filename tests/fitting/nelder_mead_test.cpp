// The Nelder-Mead minimizer on objectives whose behaviour is known: flat
// values, a collapsed simplex, an objective that never settles and a
// quadratic bowl with its minimum at (1, 2).
#include "fitting/nelder_mead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "state/model_flags.h"
#include "state/serial_fit.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

// Holds a simplex for two parameters: three vertices in rows 1 to 3, coordinates in columns 1 and
// 2, and the objective at each vertex in values. The minimizer takes these values as given, so a
// test can hand in numbers that belong to no real function.
class NelderMeadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Nothing floated: the display of the best vertex writes nothing back.
        ModelParams = ModelParamsRecord{};
        FitControl = FitControlRecord{};
        FitControl.bSaveTmpParams = 0;
        bModelContinuous = 0;
        simplex = matrix(1, 3, 1, 2);
        values = vector(1, 3);
    }
    void TearDown() override {
        // The arrays are indexed from 1, and they must be freed with the same bounds they were
        // allocated with.
        free_matrix(simplex, 1, 3, 1, 2);
        free_vector(values, 1, 3);
        bBatchMode = 0;
        iFitErrorCode = 0;
    }
    void Set(int row, float x, float y, float value) {
        simplex[row][1] = x;
        simplex[row][2] = y;
        values[row] = value;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    float** simplex = nullptr;
    float* values = nullptr;
    int counter = -1;
    int calls = 0;
};

// With no spread between the values the tolerance is met before the first step. Among equals the
// last vertex counts as the best and is moved to row 1.
TEST_F(NelderMeadTest, EqualValuesEndAtOnceWithTheLastVertexInRowOne) {
    Set(1, 1, 1, 5);
    Set(2, 2, 1, 5);
    Set(3, 1, 3, 5);
    NelderMeadMinimize(
        nullptr, simplex, values, 2, 0.0005f,
        [this](float*, TXLAWindow*) { return float(++calls); }, &counter);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(simplex[1][1], 1.0f);
    EXPECT_EQ(simplex[1][2], 3.0f);
    EXPECT_EQ(FitControl.nFitRounds, 1);
}

// The vertices differ by a single float step in one coordinate, while the values 1, 2 and 3 are
// far from converged, so only the collapse can end this run.
TEST_F(NelderMeadTest, ACollapsedSimplexEndsWithoutAnotherEvaluation) {
    Set(1, 1, 2, 1);
    Set(2, 1.0000001f, 2, 2);
    Set(3, 1, 2.0000002f, 3);
    NelderMeadMinimize(
        nullptr, simplex, values, 2, 0.0005f,
        [this](float*, TXLAWindow*) { return float(++calls); }, &counter);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FitControl.bSimplexCollapsed, 1);
}

// Values that keep falling by 1 % with every evaluation, whatever the
// point: every step is accepted and the spread of the values stays near 3 %,
// so the run never converges and never collapses.
float Falling(int& calls) {
    // After 5000 evaluations the value is exp(-50), about 2e-22, still well above the smallest
    // float. A value that reached zero would end the run early.
    return static_cast<float>(std::exp(-0.01 * ++calls));
}

TEST_F(NelderMeadTest, FiveThousandEvaluationsEndUnconvergedWithOneMessage) {
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        bBatchMode = batch;
        iFitErrorCode = 0;
        // Without this the box of the interactive round would be counted again in the batch round.
        session.clearTranscript();
        int evaluations = 0;
        Set(1, 0, 0, Falling(evaluations));
        Set(2, 1, 0, Falling(evaluations));
        Set(3, 0, 1, Falling(evaluations));
        NelderMeadMinimize(
            nullptr, simplex, values, 2, 0.0005f,
            [&evaluations](float*, TXLAWindow*) { return Falling(evaluations); }, &counter);
        EXPECT_GE(counter, kNelderMeadMaxEvaluations);
        // One step can take several evaluations, so the count may pass the limit by up to three.
        EXPECT_LT(counter, kNelderMeadMaxEvaluations + 4);
        EXPECT_EQ(FitControl.bSimplexCollapsed, 0);
        int boxes = 0;
        for (const Event& e : session.events(Event::Kind::Box)) {
            boxes += e.text.find("Nelder-Mead not converged") != std::string::npos;
        }
        EXPECT_EQ(boxes, batch ? 0 : 1);
        // A batch run shows no box and leaves error code 10 instead.
        EXPECT_EQ(iFitErrorCode, batch ? 10 : 0);
    }
}

// The minimum value is 1 and not 0, so the run has to end by the tolerance and not because the
// best value is zero. The bowl is ten times steeper along the second coordinate, which is
// therefore found more closely.
float SimplexBowl(const float* x) {
    return 1 + (x[1] - 1) * (x[1] - 1) + 10 * (x[2] - 2) * (x[2] - 2);
}

TEST_F(NelderMeadTest, AQuadraticBowlEndsByTheToleranceNearItsMinimum) {
    const float start[3][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
    for (int i = 1; i <= 3; ++i) {
        Set(i, start[i - 1][0], start[i - 1][1], 0);
        // Replaces the 0 passed to Set, once the row holds its coordinates; the first vertex gets
        // 1 + 1 + 40 = 42.
        values[i] = SimplexBowl(simplex[i]);
    }
    NelderMeadMinimize(
        nullptr, simplex, values, 2, 0.0005f, [](float* x, TXLAWindow*) { return SimplexBowl(x); },
        &counter);
    EXPECT_EQ(FitControl.bSimplexCollapsed, 0);
    EXPECT_LT(counter, kNelderMeadMaxEvaluations);
    // Converged by ftol: the best vertex is in row 1.
    for (int i = 2; i <= 3; ++i) {
        EXPECT_LE(values[1], values[i]);
    }
    EXPECT_NEAR(simplex[1][1], 1.0, 0.05);
    EXPECT_NEAR(simplex[1][2], 2.0, 0.02);
    // Tighter than the two position checks, which together would still admit about 1.0065.
    EXPECT_LT(values[1], 1.001f);
}

TEST_F(NelderMeadTest, ABestValueOfZeroEndsTheRun) {
    Set(1, 1, 1, 3);
    Set(2, 2, 1, 0);
    Set(3, 1, 3, 4);
    NelderMeadMinimize(
        nullptr, simplex, values, 2, 0.0005f,
        [this](float*, TXLAWindow*) { return float(++calls); }, &counter);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(simplex[1][1], 2.0f);
}

TEST_F(NelderMeadTest, AStopRequestEndsTheLoopBeforeAnyStep) {
    Set(1, 0, 0, 3);
    Set(2, 1, 0, 2);
    Set(3, 0, 1, 1);
    // The values 3, 2 and 1 are neither equal nor zero and the vertices lie far apart, so the stop
    // request alone explains why nothing is evaluated.
    FitControl.bStopFit = 1;
    NelderMeadMinimize(
        nullptr, simplex, values, 2, 0.0005f,
        [this](float*, TXLAWindow*) { return float(++calls); }, &counter);
    EXPECT_EQ(calls, 0);
}

}  // namespace
