/*
 * Checks the menu of a headless window after set-up, and three of its help commands. The
 * parameterized test turns each table row into a start: it writes the row's preference text if
 * there is one, builds the window, then compares menu check marks with the row. The help tests
 * build the window the same way, send a command number and read the recorded boxes or dialogs back
 * from the session. Replies to a prompt are scripted before the command that raises it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/shell_fixture.h"
#include "app/window/preference_file.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

struct MarkCase {
    const char* name;
    const char* preferences;  // null: no preference file
    // Holds just the ids a row cares about; an id left out is not checked, so a row may be
    // partial.
    std::map<int, bool> marks;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

// Between them the rows check each member of two groups once: 826, 824 and 825 in row order, and
// likewise 295, 294 and 642. In each row the other two of a group are expected unchecked.
const MarkCase kMarkCases[] = {
    {"BuiltInDefaults",
     nullptr,
     {{594, false},
      {648, true},
      {610, true},
      {294, false},
      {295, true},
      {642, false},
      {826, true},
      {825, false},
      {824, false},
      {829, true},
      {644, false},
      {894, false},
      {902, true},
      {952, false},
      {943, false},
      {232, true},
      {209, true},
      {609, true},
      {198, true}}},
    {"EverySwitchTheOtherWay",
     "0.0010\n0\n0\n0\n0\n1\n1\n0\n2\n1\n0\n3\n0\n2\n1.0\n1\n-100\n99\n1\n",
     {{594, true},
      {648, false},
      {610, false},
      {294, true},
      {295, false},
      {642, false},
      {826, false},
      {825, false},
      {824, true},
      {829, false},
      {644, true},
      {894, true},
      {902, false},
      {952, true},
      {943, false}}},
    {"BothRegularizationsAndAnnealing",
     "0.0010\n0\n0\n0\n0\n0\n1\n1\n3\n0\n2\n2\n1\n2\n1.0\n0\n99\n99\n0\n",
     {{294, false}, {295, false}, {642, true}, {826, false}, {825, true}, {824, false}}},
};

class CheckMarksAfterSetUp : public ShellFixture, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CheckMarksAfterSetUp, FollowTheStoredSettings) {
    const MarkCase& c = GetParam();
    // Written before the window is made, so that set-up finds the file in place.
    if (c.preferences) {
        WriteFile(szPrefsFile, c.preferences);
    }
    MakeSetUpWindowWithoutStartup();
    for (const auto& [id, checked] : c.marks) {
        // EXPECT lets the loop go on after a mismatch, and the streamed id tells which mark
        // failed.
        EXPECT_EQ(menu().isChecked(id), checked) << id;
    }
    EXPECT_TRUE(menu().acceptsDrops());
}

// The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CheckMarksAfterSetUp, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

using HelpMenu = ShellFixture;

TEST_F(HelpMenu, KeyboardShortcutsListEveryShortcut) {
    MakeSetUpWindowWithoutStartup();
    // Drops what set-up recorded, so the count below covers the command alone.
    session.clearTranscript();
    Command(869);
    const auto boxes = session.events(Event::Kind::Box);
    // ASSERT, because indexing an empty list below would be undefined.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "KEYBOARD SHORTCUTS");
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(boxes[0].text,
              "current keyboard shortcuts (with control key unless otherwise mentioned):\n\n"
              "\nL - Data->Load New Files\nA - Data->Add More Files\nS - Data->Save Fit Data"
              "\nU - Data->Update Saved Fit Parameters\n\nC - Copy->Copy Screenshot"
              "\n\nD - Display->Data Range"
              "\nN - Display->Subtract All Systematic Noise From Raw Data"
              "\nO - Display->Show Last Fit Info Again\nM - Display->Show Peak Mw in c(s)"
              "\n\nP - Parameters\n\nR - Run\n\nF - Fit"
              "\n\nalt-I - Options->Inhomogeneous Solvent"
              "\nE - Options->Equilibrium Tools->Sort Eq Data to Disk\nG - Plot->PYLIX"
              "\nalt-G - Options->Fitting Options->Lamm Equation Parameters"
              "\nI - Options->Size-Distribution Options->Integrate Distribution"
              "\nW - Options->Size-Distribution Options->Use Prior Probabilities"
              "\nX - Options->Size-Distribution Options->Prior Knowledge of Discrete Species"
              "\n\n(alt-M - toggle mouse sliding)");
}

TEST_F(HelpMenu, AboutShowsItsDialog) {
    MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    // The empty handler answers the dialog without changing its fields.
    session.dialog([](platform::Transfer&) {});
    Command(221);
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "About");
}

TEST_F(HelpMenu, WizardMessagesToggleAndAreStoredOnlyOnYes) {
    MakeSetUpWindowWithoutStartup();
    const std::string stored = ReadFile(szPrefsFile);
    session.answer(platform::IdNo, "Save Setting?");
    Command(610);
    EXPECT_EQ(bWizardMessages, 0);
    EXPECT_FALSE(menu().isChecked(610));
    EXPECT_EQ(ReadFile(szPrefsFile), stored);
    // The transcript was not cleared here, so the newest box is taken.
    EXPECT_EQ(session.events(Event::Kind::Box).back().caption, "HELP MESSAGES");

    // Two Yes rounds take the flag from 0 to 1 and back to 0.
    session.answer(platform::IdYes, "Save Setting?");
    Command(610);
    session.answer(platform::IdYes, "Save Setting?");
    Command(610);
    EXPECT_EQ(bWizardMessages, 0);
    // Set to the opposite of the expected value, so the 0 after reading can come only from the
    // file.
    bWizardMessages = 1;
    ASSERT_TRUE(ReadProgramPreferences());
    EXPECT_EQ(bWizardMessages, 0);
}

}  // namespace
