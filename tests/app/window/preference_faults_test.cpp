// The preference file when it cannot serve: a file that exists but cannot be
// read is said once at start-up (the file, the line, the defaults used) and
// replaced whole by the next save; with the configuration folder read-only,
// every command that saves a preference says that the save failed, naming
// the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "numerics/sound_cues.h"
#include "state/preference_settings.h"
#include "tests/support/write_faults.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

// Works out the configuration folder from szPrefsFile and makes sure it exists, so that each test
// decides for itself what stands at the file's path.
class PreferenceFaults : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Everything before the last slash is kept, without the slash itself: "/a/b/prefs.ini"
        // would give "/a/b".
        config = szPrefsFile.substr(0, szPrefsFile.find_last_of('/'));
        std::filesystem::create_directories(config);
    }
    void TearDown() override {
        std::error_code error;
        // remove_all is used because a case may leave a folder at this path, and the error_code
        // form reports a failure without throwing out of the teardown.
        std::filesystem::remove_all(szPrefsFile, error);
    }
    // The boxes shown whose text holds the fragment.
    std::vector<std::string> BoxesWith(const std::string& fragment) const {
        // A copy is returned, in the order shown, so tests can check both how many boxes matched
        // and their full text.
        std::vector<std::string> found;
        for (const std::string& text : BoxTexts()) {
            if (text.find(fragment) != std::string::npos) {
                found.push_back(text);
            }
        }
        return found;
    }
    std::string config;
};

// One way for the file to be unreadable: make puts it at the given path, and said is the part of
// the box that differs from case to case.
struct UnreadableCase {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string said;  // after the file's path
    bool replaceable;  // a save can put a file in its place
};

TEST_F(PreferenceFaults, AnUnreadableFileIsSaidOnceAtStartAndReplacedWholeByTheNextSave) {
    const UnreadableCase cases[] = {
        {"empty", [](const std::string& p) { WriteFile(p, ""); }, " holds no number", true},
        {"garbage", [](const std::string& p) { WriteFile(p, "\nno numbers here\n"); },
         ", line 2: no numbers here is not a number", true},
        {"not finite", [](const std::string& p) { WriteFile(p, "nan\n0\n0\n"); },
         ", line 1: nan is not a finite number", true},
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         " is a folder", false},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        // The path must be empty before make runs, since the previous case has left a saved file
        // there and create_directories cannot turn a file into a folder.
        std::filesystem::remove_all(szPrefsFile, error);
        c.make(szPrefsFile);
        session.clearTranscript();
        MakeSetUpWindowWithoutStartup();
        // The complete list of boxes is compared, so a second report, or any other box at
        // start-up, fails the case.
        EXPECT_EQ(
            BoxTexts(),
            (std::vector<std::string>{"the preference file could not be read: " + szPrefsFile +
                                      c.said + "\nthe default settings are used"}));
        // The start-up box also names the file. Clearing it here means that the searches below
        // count only what the save says.
        session.clearTranscript();
        session.answer(IdYes, "Play Sounds?").answer(IdYes, "save as default setting?");
        Command(594);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        // No file can be written where a folder stands, so this case expects exactly one box
        // naming the path and skips the read-back, which needs a file.
        if (!c.replaceable) {
            EXPECT_EQ(BoxesWith(szPrefsFile).size(), 1u) << session.transcriptText();
            continue;
        }
        EXPECT_TRUE(BoxesWith(szPrefsFile).empty()) << session.transcriptText();
        // Set to 0 first, so that the 1 checked below can only have come from the file.
        bPlaySounds = 0;
        ASSERT_TRUE(ReadProgramPreferences());
        EXPECT_EQ(bPlaySounds, 1);
        const std::string whole = ReadFile(szPrefsFile);
        // Each entry is on its own line, so the number of line ends shows that the complete set
        // was written and not just the entry for sounds.
        EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), kPreferenceEntries);
    }
}

// A command and the answers it will ask for; script has to queue them before the command runs.
struct SavingCommand {
    int id;
    std::function<void(platform::headless::Session&)> script;
};

TEST_F(PreferenceFaults, WithTheConfigurationFolderReadOnlyEverySaveSaysItFailed) {
    const SavingCommand commands[] = {
        {826, [](auto& s) { s.answer(IdYes, "save as default setting?"); }},
        {594, [](auto& s) { s.answer(IdNo, "Play Sounds?").answer(IdYes, "save as default"); }},
        {642, [](auto& s) { s.answer(IdYes, "save new regularization as default setting?"); }},
        {610, [](auto& s) { s.answer(IdYes, "Save Setting?"); }},
        {648,
         [](auto& s) { s.answer(IdNo, "Use Multiple Threads?").answer(IdYes, "save as default"); }},
        {592,
         [](auto& s) {
             s.answer(IdNo, "data and fit plot?")
                 .answer(IdNo, "residuals plot?")
                 .answer(IdNo, "residuals bitmap?")
                 .answer(IdNo, "distribution plot?");
         }},
    };
    // This stays in scope until the test body ends, so it covers the start-up, each command and
    // the final check that no file appeared.
    write_faults::UnwritableFolder readOnly(config);
    MakeSetUpWindowWithoutStartup();
    for (const SavingCommand& c : commands) {
        SCOPED_TRACE(c.id);
        session.clearTranscript();
        c.script(session);
        Command(c.id);
        // An answer left over means that a question was not asked, and it would still be waiting
        // when the next command runs.
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        // One box: the file and the system's reason.
        EXPECT_EQ(BoxesWith("could not"),
                  (std::vector<std::string>{"could not save settings in " + szPrefsFile +
                                            ": Permission denied"}))
            << session.transcriptText();
    }
    EXPECT_FALSE(std::filesystem::exists(szPrefsFile));
}

}  // namespace
