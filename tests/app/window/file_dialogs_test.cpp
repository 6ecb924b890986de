/*
 * Scripts the user's answers to the save and open dialogs, then checks the returned path and what
 * the session recorded about each dialog. An answer is queued with choose or cancel before the
 * call that uses it up. Both calls return false on cancel and leave the caller's string alone. The
 * open dialog borrows the window's ofnSelectFiles record, which must come back with its own title.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell_fixture.h"
#include "app/window/preference_file.h"

namespace {

using platform::headless::Event;

class FileDialogs : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeSetUpWindowWithoutStartup();
        // Drops whatever building the window recorded, so a test starts from an empty transcript.
        session.clearTranscript();
    }
};

TEST_F(FileDialogs, SaveStartsAtTheProposedPathAndTakesANewName) {
    const std::string folder = session.programFolder() + "/results";
    std::filesystem::create_directory(folder);
    std::string path = folder + "/fit.dat";
    session.choose({folder + "/new_name.txt"});
    EXPECT_TRUE(window->SaveFileDialog(path, "save fit", nullptr));
    EXPECT_EQ(path, folder + "/new_name.txt");
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "save fit");
    // The proposed path is split: the folder without a trailing slash, and the file name as the
    // initial entry.
    EXPECT_EQ(dialogs[0].text, folder);
    EXPECT_EQ(dialogs[0].initial, "fit.dat");
}

TEST_F(FileDialogs, SaveWithoutDefaultExtensionKeepsTheTypedName) {
    std::string path = session.programFolder() + "/a";
    session.choose({session.programFolder() + "/plain"});
    EXPECT_TRUE(window->SaveFileDialog(path, "save", nullptr));
    EXPECT_EQ(path, session.programFolder() + "/plain");
    session.choose({session.programFolder() + "/table"});
    // With "txt" given, the typed "table" comes back as "table.txt"; the null extension above adds
    // nothing.
    EXPECT_TRUE(window->SaveFileDialog(path, "save", "txt"));
    EXPECT_EQ(path, session.programFolder() + "/table.txt");
}

TEST_F(FileDialogs, CancelledSaveLeavesThePath) {
    std::string path = "/data/fit.dat";
    session.cancel();
    EXPECT_FALSE(window->SaveFileDialog(path, "save", nullptr));
    EXPECT_EQ(path, "/data/fit.dat");
}

TEST_F(FileDialogs, OpenStartsInTheLastDataFolderAndGivesTheSharedRecordBack) {
    const std::string data = session.programFolder() + "/data";
    std::filesystem::create_directory(data);
    SaveLastDataDirectory(data + "/run1.ra1");
    // A copy, because the dialog works on this same record; a reference would compare it with
    // itself.
    const platform::FileDialogSpec before = window->ofnSelectFiles;

    std::string name = "untouched";
    session.choose({data + "/run1.ra1"});
    EXPECT_TRUE(window->OpenFileDialog(name, "load table"));
    EXPECT_EQ(name, data + "/run1.ra1");
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "load table");
    EXPECT_EQ(dialogs[0].text, data + "/");

    const platform::FileDialogSpec& after = window->ofnSelectFiles;
    EXPECT_EQ(after.title, "select files");
    EXPECT_TRUE(after.multiSelect);
    EXPECT_EQ(after.filters.size(), before.filters.size());
    EXPECT_EQ(after.filters.size(), 16u);
    EXPECT_EQ(after.defaultExt, "*");

    // The cancelled path has to restore the record too.
    session.cancel();
    name = "untouched";
    EXPECT_FALSE(window->OpenFileDialog(name, "load table"));
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(window->ofnSelectFiles.title, "select files");
}

}  // namespace
