// The number prompts of the menu commands, reached from the program's start:
// an answer that is no finite number is refused in a box that names the
// field and what it must be, and asked for again with the answer as typed;
// every spelling of zero is taken where 0 is allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_states_fixture.h"

namespace {

using platform::headless::Event;

struct RefusedPromptCase {
    const char* name;
    int command;
    const char* prompt;                   // the prompt line asked first
    const char* refusal;                  // what the box says of a bad answer
    int promptsAfterZero;                 // prompts that follow an accepted first answer
    DataState data = DataState::Nothing;  // loaded first
};

void PrintTo(const RefusedPromptCase& c, std::ostream* os) {
    *os << c.name;
}

const RefusedPromptCase kPrompts[] = {
    {"SetRange", 207, "smallest r", "smallest r must be finite", 1, DataState::Velocity},
    {"OilVolume", 281, "enter volume of oil used in run [ml]",
     "the volume of oil must be finite, at least 0 and at most 2", 0},
    {"PolynomOrder", 219,
     "polynom order = ", "the polynom order must be finite, at least 0 and at most 10", 1},
    {"StationaryChange", 224, "maximum relative change < ",
     "the maximum relative change must be finite, at least 0 and at most 1", 1},
};

const char* const kBadAnswers[] = {"nan", "1e400", "", "abc", "-", "inf"};

class NumberPrompts : public DataStatesFixture,
                      public ::testing::WithParamInterface<RefusedPromptCase> {};

TEST_P(NumberPrompts, RefuseWhatIsNoNumberByNamingTheField) {
    const RefusedPromptCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    for (const char* bad : kBadAnswers) {
        session.clearTranscript();
        session.enter(bad).cancel();
        Run(c.command);
        const std::vector<Event> prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(prompts.size(), 2u) << '"' << bad << '"';
        EXPECT_EQ(prompts[0].text, c.prompt);
        EXPECT_EQ(prompts[1].text, c.prompt);
        EXPECT_EQ(prompts[1].initial, bad);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << '"' << bad << '"';
        EXPECT_EQ(boxes[0].text, c.refusal) << '"' << bad << '"';
        EXPECT_EQ(boxes[0].caption, "Input Error");
    }
}

TEST_P(NumberPrompts, TakeEverySpellingOfZero) {
    const RefusedPromptCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    for (const char* zero : {"-0", "+0", ".0", " 0", "0"}) {
        session.clearTranscript();
        session.enter(zero);
        for (int i = 0; i < c.promptsAfterZero; ++i) {
            session.cancel();
        }
        Run(c.command);
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << '"' << zero << '"';
        EXPECT_EQ(session.events(Event::Kind::Prompt).size(), 1u + c.promptsAfterZero)
            << '"' << zero << '"';
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, NumberPrompts, ::testing::ValuesIn(kPrompts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
