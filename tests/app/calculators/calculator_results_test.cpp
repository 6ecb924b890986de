// No calculator shows nan or inf, whatever is typed: from the program's
// start-up in each data state, every prompt of every calculator is given 0,
// -1, 1e30, -1e30 and a number with text or control characters after it,
// with the offered values elsewhere; a value the prompt
// refuses is named there, any other gives a result or a box that says which
// number the values leave without a finite value. The calculators that ask
// nothing are run on each state's data.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/calculators/calculator_cases.h"

namespace {

using platform::headless::Event;

const char* const kTypedValues[] = {"0", "-1", "1e30", "-1e30", "5 junk", "5\x01\x07"};

class CalculatorResults
    : public DataStatesFixture,
      public ::testing::WithParamInterface<std::tuple<CalculatorCase, DataState>> {
  protected:
    // Runs the calculator with the value typed at prompt `at` (none when it
    // is -1) and the offered values at the others, then what follows its result. A refused value is
    // asked for again with itself as the entry: the offered values that
    // follow type it again until the script has no answer left, which ends
    // the run there. True when the run went to its end.
    bool RunWith(const CalculatorCase& c, DataState state, int at, const char* value) {
        session.clearTranscript();
        if (c.before) {
            c.before(session);
        }
        for (int i = 0; i < c.PromptsIn(state); ++i) {
            if (i == at) {
                session.enter(value);
            } else {
                session.enterShown();
            }
        }
        if (c.after) {
            c.after(session);
        }
        try {
            Run(c.command);
        } catch (const platform::headless::UnansweredQuestion&) {
            // What the script held for after the result (the s(20,w)
            // calculator's question) was not reached.
            session.dropPendingAnswers();
            return false;
        }
        return true;
    }
    bool Refused() const {
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.caption == "Input Error") {
                return true;
            }
        }
        return false;
    }
    void ExpectNoNanOrInf(const char* value, int at) const {
        for (const Event& box : session.events(Event::Kind::Box)) {
            EXPECT_FALSE(ShowsNanOrInf(box.text)) << value << " at prompt " << at + 1 << ":\n"
                                                  << box.text;
        }
    }
};

TEST_P(CalculatorResults, ShowNoNanOrInfForAnyTypedValue) {
    const auto& [c, state] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(state));
    if (c.PromptsIn(state) == 0) {
        EXPECT_TRUE(RunWith(c, state, -1, "")) << session.transcriptText();
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ExpectNoNanOrInf("nothing", -1);
    }
    for (int at = 0; at < c.PromptsIn(state); ++at) {
        for (const char* value : kTypedValues) {
            const bool ended = RunWith(c, state, at, value);
            EXPECT_EQ(ended, !Refused()) << value << " at prompt " << at + 1 << "\n"
                                         << session.transcriptText();
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            ExpectNoNanOrInf(value, at);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, CalculatorResults,
                         ::testing::Combine(::testing::ValuesIn(kCalculatorCases),
                                            ::testing::ValuesIn(kDataStates)),
                         CalculatorInStateName());

}  // namespace
