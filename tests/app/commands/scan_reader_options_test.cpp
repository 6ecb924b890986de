// The n-column layout command: it asks for the column count when the layout
// is off and switches the layout off when it is on; counts that cannot hold a
// radius and a signal are refused.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "data/scan_file.h"

namespace {

using platform::headless::Event;

// The column layout is held in the globals bNColumns and nDataColumns, so they are set to off and
// 2 before each test and again after it; otherwise a count set here would carry over into later
// tests of the same process.
class SetNColumns : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeStartedWindow();
        bNColumns = 0;
        nDataColumns = 2;
        session.clearTranscript();
    }
    void TearDown() override {
        bNColumns = 0;
        nDataColumns = 2;
    }
};

TEST_F(SetNColumns, AnswersToThePrompt) {
    // 1000 is the highest count accepted and 1 is already too low; a refused or cancelled entry
    // leaves the layout off and the count at 2.
    const struct {
        const char* entry;  // nullptr: cancelled
        bool on;
        int columns;
        bool refused;
    } cases[] = {{"4", true, 4, false},      {"3", true, 3, false},  {nullptr, false, 2, false},
                 {"1", false, 2, true},      {"-3", false, 2, true}, {"1e9", false, 2, true},
                 {"1000", true, 1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "cancel");
        // A layout left on by the case before would make the command switch it off without a
        // prompt, and the check for one prompt would fail.
        bNColumns = 0;
        nDataColumns = 2;
        menu().checkItem(265, false);
        session.clearTranscript();
        if (c.entry) {
            session.enter(c.entry);
        } else {
            session.cancel();
        }
        Command(265);
        const auto prompts = session.events(Event::Kind::Prompt);
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].text, "enter number of columns in data file (r|A|?...)");
        EXPECT_EQ(prompts[0].caption, "SET N COLUMNS");
        EXPECT_EQ(prompts[0].initial, "2");
        EXPECT_EQ(bNColumns, c.on ? 1 : 0);
        EXPECT_EQ(nDataColumns, c.columns);
        EXPECT_EQ(menu().isChecked(265), c.on);
        // Compared with the flag, so accepted and cancelled entries must also show no such box.
        EXPECT_EQ(session.shownBox("2 to 1000 columns"), c.refused);
    }
}

TEST_F(SetNColumns, ALayoutThatIsOnIsSwitchedOffWithoutAQuestion) {
    session.enter("5");
    Command(265);
    ASSERT_EQ(bNColumns, 1);
    // Cleared so that the empty transcript below speaks for the second command alone.
    session.clearTranscript();
    Command(265);
    EXPECT_EQ(bNColumns, 0);
    EXPECT_EQ(nDataColumns, 5) << "the count stays the next default";
    EXPECT_FALSE(menu().isChecked(265));
    EXPECT_TRUE(session.transcript().empty());
}

}  // namespace
