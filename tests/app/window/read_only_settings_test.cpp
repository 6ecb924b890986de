// The program started with a settings folder that takes no file: start-up
// says so once, naming the folder and the system's reason, and goes on with
// the default settings; a later save of a default says the same once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "app/wiring/txla_app.h"
#include "numerics/write_failure.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "state/serial_fit.h"
#include "tests/app/app_globals_guard.h"
#include "tests/app/startup_state_kept.h"
#include "tests/app/window_messages.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

struct SettingsFolderCase {
    const char* what;
    bool folderExists;  // else its parent takes no new folder
    bool siblingThere;  // else start-up also says the sibling program is missing
};

std::vector<std::string> BoxTexts(const platform::headless::Session& session) {
    std::vector<std::string> texts;
    for (const Event& e : session.events(Event::Kind::Box)) {
        texts.push_back(e.text);
    }
    return texts;
}

TEST(ReadOnlySettingsFolder, StartUpSaysItOnceAndEachLaterSaveOnce) {
    const SettingsFolderCase cases[] = {
        {"folder cannot be made", false, true},
        {"folder takes no file", true, true},
        {"folder takes no file, sibling missing", true, false},
    };
    for (const SettingsFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartupStateKept kept;
        platform::headless::Session session;
        const std::string home = session.userConfigFolder();
        fs::create_directories(c.folderExists ? home + "/velmor" : home);
        if (c.siblingThere) {
            std::ofstream(session.programFolder() + "/corvane") << "sibling";
        }
        write_faults::UnwritableFolder readOnly(c.folderExists ? home + "/velmor" : home);
        SetProgramFolder(platform::programFolder());
        TXLAApp app;
        app.InitMainWindow();
        app.MainWindow()->SetupWindow();
        app.ShowMainWindow();

        const std::string said =
            "could not save settings in " + szSettingsFolder + ": Permission denied";
        std::vector<std::string> expected{said};
        if (!c.siblingThere) {
            expected.push_back("could not find " + szCorvaneExe);
        }
        EXPECT_EQ(BoxTexts(session), expected) << session.transcriptText();
        EXPECT_FALSE(fs::exists(szPrefsFile));

        // Play Sounds, saved as the default: one box, naming the file.
        session.clearTranscript();
        session.answer(platform::IdYes, "Play Sounds?")
            .answer(platform::IdYes, "save as default setting?");
        windowmessages::PostCode(session, *app.MainWindow(), platform::Msg::Command, 594);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        EXPECT_EQ(BoxTexts(session),
                  (std::vector<std::string>{
                      "Play Sounds?", "save as default setting?",
                      "could not save settings in " + szPrefsFile + ": Permission denied"}))
            << session.transcriptText();
    }
}

// While a series runs nobody answers a box: a preference that cannot be
// saved records the write-failure code for the series, and no box is shown.
TEST(ReadOnlySettingsFolder, InBatchModeASaveRecordsItsErrorAndShowsNoBox) {
    StartupStateKept kept;
    platform::headless::Session session;
    const std::string home = session.userConfigFolder();
    fs::create_directories(home + "/velmor");
    std::ofstream(session.programFolder() + "/corvane") << "sibling";
    write_faults::UnwritableFolder readOnly(home + "/velmor");
    SetProgramFolder(platform::programFolder());
    TXLAApp app;
    app.InitMainWindow();
    app.MainWindow()->SetupWindow();
    app.ShowMainWindow();
    session.clearTranscript();

    bBatchMode = 1;
    iFitErrorCode = 0;
    EXPECT_FALSE(SaveProgramPreferences());
    EXPECT_EQ(iFitErrorCode, kWriteFailedErrorCode);
    iFitErrorCode = 0;
    EXPECT_FALSE(SetProgramPreference(1, 1));
    EXPECT_EQ(iFitErrorCode, kWriteFailedErrorCode);
    bBatchMode = 0;
    iFitErrorCode = 0;
    EXPECT_TRUE(BoxTexts(session).empty()) << session.transcriptText();
    EXPECT_FALSE(fs::exists(szPrefsFile));
}

}  // namespace
