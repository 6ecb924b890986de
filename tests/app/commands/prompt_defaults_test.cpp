// The values a prompt offers pass the prompt's own check: OK on every
// offered value goes through without a refusal, from the program's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/calculators/calculator_cases.h"
#include "app/data_states_fixture.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "fitting/meniscus_bottom_limits.h"
#include "plot/auxiliary_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class OfferedValues : public DataStatesFixture {
  protected:
    void TearDown() override {
        FreeAuxiliaryDisplay();
        bFullRepaintPending = false;
        bAuxiliaryPlotShown = false;
        DataStatesFixture::TearDown();
    }
};

// The reference radii lie outside the sample: 5.85 and 7.15 cm mirror a
// sample of 6.0 to 7.0 cm onto itself, its first point taking the last one's
// value.
TEST_F(OfferedValues, MirrorImageTakesItsReferenceRadii) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    ASSERT_EQ(nScans, 5);
    const int n = pnPoints[1];
    const float firstRadius = ppRadius[1][1], lastRadius = ppRadius[1][n];
    const float lastValue = ppData[1][n];
    session.clearTranscript();
    session.answer(platform::IdOk, "mirror image")
        .enterShown()
        .enterShown()
        .answer(platform::IdNo, "upside-down")
        .answer(platform::IdNo, "save data?");
    Run(886);
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].initial, "5.850000");
    EXPECT_EQ(prompts[1].initial, "7.150000");
    EXPECT_FLOAT_EQ(ppRadius[1][1], 5.85f + 7.15f - lastRadius);
    EXPECT_FLOAT_EQ(ppRadius[1][n], 5.85f + 7.15f - firstRadius);
    EXPECT_FLOAT_EQ(ppData[1][1], lastValue);
}

TEST_F(OfferedValues, EstimateEquilibriumRotorSpeedsTakesItsMasses) {
    session.enterShown().enterShown().enterShown().enterShown();
    Run(875);
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].initial, "10000.000000");
    EXPECT_EQ(prompts[1].initial, "100000.000000");
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text.rfind("first rotor speed of ", 0), 0u);
}

// "Set fit limits for meniscus & bottom" without a cell to vary says so in
// one line; with scans it offers four limits its own check accepts, also
// after an upper limit below the lower one it would offer.
class MeniscusBottomLimits : public OfferedValues,
                             public ::testing::WithParamInterface<DataState> {};

TEST_P(MeniscusBottomLimits, OffersOnlyWhatItAccepts) {
    const DataState state = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(state));
    const bool cell = state == DataState::Velocity || state == DataState::Equilibrium;
    if (!cell) {
        Run(240);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Set fit limits for meniscus & bottom");
        EXPECT_EQ(boxes[0].text.find('\n'), std::string::npos);
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
        return;
    }
    // Every limit as offered, first as the automatic limits, then as the
    // user's; then an upper limit below the offered lower one.
    for (const char* first : {"", "", "1.0"}) {
        session.clearTranscript();
        if (*first) {
            session.enter(first);
        } else {
            session.enterShown();
        }
        session.enterShown().enterShown().enterShown();
        Run(240);
        EXPECT_EQ(session.pendingAnswers(), 0u) << first;
        EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
        EXPECT_EQ(session.events(Event::Kind::Prompt).size(), 4u) << session.transcriptText();
        EXPECT_TRUE(bMeniscusBottomRangesUserSet);
    }
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 1.0f);
    EXPECT_LT(FitControl.fMeniscusMin, 1.0f);
    EXPECT_GT(FitControl.fMeniscusMin, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, MeniscusBottomLimits, ::testing::ValuesIn(kDataStates),
                         [](const auto& info) { return DataStateTestName(info.param); });

// Every calculator in every data state: OK on each value it offers goes
// through without a refusal, and the result shows no nan or inf.
class CalculatorDefaults
    : public OfferedValues,
      public ::testing::WithParamInterface<std::tuple<CalculatorCase, DataState>> {};

TEST_P(CalculatorDefaults, AreAcceptedAndGiveAFiniteResult) {
    const auto& [c, state] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(state));
    if (c.before) {
        c.before(session);
    }
    for (int i = 0; i < c.PromptsIn(state); ++i) {
        session.enterShown();
    }
    if (c.after) {
        c.after(session);
    }
    Run(c.command);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(Refusals().empty()) << session.transcriptText();
    EXPECT_EQ(session.events(Event::Kind::Prompt).size(), std::size_t(c.PromptsIn(state)))
        << session.transcriptText();
    for (const Event& box : session.events(Event::Kind::Box)) {
        EXPECT_FALSE(ShowsNanOrInf(box.text)) << box.text;
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, CalculatorDefaults,
                         ::testing::Combine(::testing::ValuesIn(kCalculatorCases),
                                            ::testing::ValuesIn(kDataStates)),
                         CalculatorInStateName());

}  // namespace
