/*
 * Drives ErrorBox against a scripted session and checks the box, the sound order and the exit
 * status. ErrorBox is not handed a session, so a test constructs one before the call. When the
 * second argument is 0 control returns, and the test reads the recorded events. When it is 1 the
 * process exits, so those tests run in a child process and match what the session echoed to
 * standard error.
 */
#include "numerics/error_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "numerics/sound_cues.h"
#include "platform/headless/headless.h"
#include "sound_globals_guard.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

// A session that keeps the owner of every box and writes boxes and sounds to
// standard error, where a death test can see them.
class EchoingErrorSession : public Session {
  public:
    platform::Answer messageBox(std::string_view text, std::string_view caption,
                                platform::BoxStyle style) override {
        owners.push_back(style.owner);
        std::cerr << "box [" << caption << "] " << text << std::endl;
        return Session::messageBox(text, caption, style);
    }
    void playWave(std::string_view path, bool waitToEnd) override {
        // Only the file name is echoed, so the expected text does not depend on the program
        // folder; a waited-for ".../sounds/bye.wav" gives "sound bye.wav to its end".
        std::cerr << "sound " << std::filesystem::path(path).filename().string()
                  << (waitToEnd ? " to its end" : "") << std::endl;
        Session::playWave(path, waitToEnd);
    }
    std::vector<platform::Owner> owners;
};

// Sound files for every cue in the session's program folder, counted.
void InstallSounds(Session& session) {
    const std::string program = session.programFolder();
    // The folder must come first, since opening an ofstream does not create missing directories.
    std::filesystem::create_directories(program + "/sounds");
    for (const char* name : {"error.wav", "bye.wav"}) {
        std::ofstream(program + "/sounds/" + name) << "RIFF";
    }
    SetSoundFolder(program);
    CountSoundVariants();
}

TEST(ErrorBox, ShowsTheTextCaptionedErrorWithTheInformationIconAndNoOwner) {
    SoundGlobalsGuard soundGlobals;
    EchoingErrorSession session;
    ErrorBox("Singular matrix in routine ludcmp", 0);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Singular matrix in routine ludcmp");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::Ok);
    // Comparing with a one-element vector checks the number of boxes as well as the owner.
    EXPECT_EQ(session.owners, std::vector<platform::Owner>{platform::Owner::None});
}

TEST(ErrorBox, PlaysTheErrorCueBeforeTheBox) {
    SoundGlobalsGuard soundGlobals;
    EchoingErrorSession session;
    InstallSounds(session);
    bPlaySounds = 1;
    ErrorBox("could not find corvane", 0);
    const std::vector<Event> all = session.transcript();
    // Exactly two events also means that no bye cue follows when the second argument is 0.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, Event::Kind::Sound);
    EXPECT_EQ(std::filesystem::path(all[0].text).filename(), "error.wav");
    EXPECT_EQ(all[1].kind, Event::Kind::Box);
}

TEST(ErrorBox, NullTextShowsAnEmptyBox) {
    EchoingErrorSession session;
    ErrorBox(nullptr, 0);
    ASSERT_EQ(session.events(Event::Kind::Box).size(), 1u);
    EXPECT_EQ(session.events(Event::Kind::Box)[0].text, "");
}

TEST(ErrorBoxDeathTest, QuitEndsTheProgramWithFailureAfterTheBoxAndTheByeCue) {
    // The threadsafe style starts the test binary afresh for the child, and the block runs only
    // there, so its bPlaySounds change never reaches the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EchoingErrorSession session;
            InstallSounds(session);
            bPlaySounds = 1;
            ErrorBox("fatal condition", 1);
        },
        ::testing::ExitedWithCode(1),
        "sound error.wav\nbox \\[Error\\] fatal condition\nsound bye.wav to its end\n");
}

TEST(ErrorBoxDeathTest, QuitEndsTheProgramWithFailureWhenSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block installs no sound files, and the pattern needs only the box line.
    EXPECT_EXIT(
        {
            EchoingErrorSession session;
            ErrorBox("fatal condition", 1);
        },
        ::testing::ExitedWithCode(1), "box \\[Error\\] fatal condition");
}

}  // namespace
