// "Convert speedsteps.txt And speedsteps.EQU" (928, and 199 without a menu
// item): the direction follows the input's extension, and the result opens in
// the text viewer only when the conversion wrote it.
#include <filesystem>
#include <string>

#include "app/shell_fixture.h"
#include "data/data_set.h"
#include "data/rotor_speed_profile.h"

namespace {

using platform::headless::Event;

constexpr const char* kTwoSteps = "0\t10000\t300\n7200\t20000\t300\n";

class MethodFileCommand : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        folder = session.tempFolder() + "/";
        MakeStartedWindow();
        session.clearTranscript();
    }

    // A method file of the two steps, written by the program's own writer.
    std::string WriteMethodFile(const std::string& name) {
        const std::string steps = folder + "steps.txt";
        WriteFile(steps, kTwoSteps);
        CRotorSpeedProfile profile;
        profile.Load(steps.c_str());
        const std::string path = folder + name;
        EXPECT_TRUE(profile.WriteEquMethodFile(path.c_str(), 90, 20, 3, 1, false));
        return path;
    }

    std::vector<std::string> OpenedTextFiles() const {
        std::vector<std::string> opened;
        for (const auto& event : session.events(Event::Kind::OpenTextFile)) {
            opened.push_back(event.text);
        }
        return opened;
    }

    std::string folder;
};

}  // namespace

TEST_F(MethodFileCommand, TheResultOpensOnlyWhenTheConversionWroteIt) {
    struct Case {
        const char* name;
        std::string input;   // written before the command
        std::string output;  // chosen as the output file
        bool asksSettings;   // speed steps to a method: the four prompts
        bool opens;
    };
    const std::string steps = folder + "speedsteps.txt";
    const std::string badSteps = folder + "bad.txt";
    const std::string method = WriteMethodFile("run.EQU");
    const std::string badMethod = folder + "bad.EQU";
    WriteFile(steps, kTwoSteps);
    WriteFile(badSteps, "0\t10000\t0\n");
    WriteFile(badMethod, "");
    const Case cases[] = {
        {"speed steps to a method", steps, folder + "out.EQU", true, true},
        {"speed steps with a zero acceleration", badSteps, folder + "bad_out.EQU", true, false},
        {"method to speed steps", method, folder + "out_speedsteps.txt", false, true},
        {"an empty method", badMethod, folder + "bad_speedsteps.txt", false, false},
    };
    for (const Case& c : cases) {
        session.clearTranscript();
        session.choose({c.input});
        session.choose({c.output});
        if (c.asksSettings) {
            session.enterShown().enterShown().enterShown().enterShown();
        }
        Command(928);
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.name << "\n" << session.transcriptText();
        EXPECT_EQ(std::filesystem::exists(c.output), c.opens) << c.name;
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{c.output} : std::vector<std::string>{};
        EXPECT_EQ(OpenedTextFiles(), expected) << c.name;
    }
}

TEST_F(MethodFileCommand, CancellingTheInputConvertsNothing) {
    session.cancel();
    Command(928);
    EXPECT_TRUE(OpenedTextFiles().empty());
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
    EXPECT_EQ(session.events(Event::Kind::OpenDialog).size(), 1u);
}

// The input is opened, not saved: its dialog starts in the folder of the
// loaded data, else in that of the last data, never beside the program.
TEST_F(MethodFileCommand, TheInputDialogOpensWhereTheDataAre) {
    const std::string kept = szDataFolder;
    struct Case {
        const char* name;
        std::string dataFolder, lastData, opensIn;
    } cases[] = {
        {"data loaded", folder + "run7/", folder + "old/cell1", folder + "run7/"},
        {"no data", "", folder + "old/cell1", folder + "old/"},
    };
    for (const Case& c : cases) {
        szDataFolder = c.dataFolder;
        WriteFile(szLastFolderFile, c.lastData);
        session.clearTranscript();
        session.cancel();
        Command(928);
        const auto dialogs = session.events(Event::Kind::OpenDialog);
        ASSERT_EQ(dialogs.size(), 1u) << c.name;
        EXPECT_EQ(dialogs[0].text, c.opensIn) << c.name;
        EXPECT_EQ(dialogs[0].caption, "input file") << c.name;
    }
    szDataFolder = kept;
}
