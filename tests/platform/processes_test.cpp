// The default process services of a back end (run through the base class,
// not the headless recording): working folders, exit status, failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/system.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The headless session overrides the process services with a recording, so the tests name
// Backend:: in each call. Such a qualified call skips virtual dispatch and runs the base class's
// own code on the same object. The session also supplies a scratch folder that goes away with it.
class DefaultProcesses : public ::testing::Test {
  protected:
    headless::Session session;
    Backend& defaults = session;
    // Initialised from session, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    std::string folder = session.programFolder();

    int run(const std::vector<std::string>& argv, std::string_view workDir) {
        return defaults.Backend::runProgramAndWait(argv, workDir);
    }
};

TEST_F(DefaultProcesses, RunsInTheWorkingFolderWithoutMovingTheProgram) {
    const fs::path before = fs::current_path();
    // out.txt is a relative name, so finding it in folder already shows where the child ran; its
    // contents confirm that.
    ASSERT_EQ(run({"/bin/sh", "-c", "pwd > out.txt"}, folder), 0);
    std::ifstream out(folder + "/out.txt");
    std::string written;
    std::getline(out, written);
    // Both sides are made canonical because the two paths may name the same folder through
    // different symbolic links.
    EXPECT_EQ(fs::canonical(written), fs::canonical(folder));
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(DefaultProcesses, ExitStatusAndFailuresToStart) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::string workDir;
        int expected;
    };
    // A program that ran gives its exit status, and one that could not start gives -1. After sh -c
    // the next argument becomes $0, so "a b" must arrive in one piece for the test command to exit
    // with 0; split at the space, $0 would be just "a".
    const Case cases[] = {
        {"exit status", {"/bin/sh", "-c", "exit 3"}, "", 3},
        {"found on PATH", {"sh", "-c", "exit 0"}, "", 0},
        {"arguments are not split by a shell",
         {"/bin/sh", "-c", "test \"$0\" = 'a b'", "a b"},
         "",
         0},
        {"missing program", {"no-such-program-here"}, "", -1},
        {"missing working folder", {"/bin/sh", "-c", "exit 0"}, "/no/such/folder", -1},
        {"empty command", {}, "", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.argv, c.workDir), c.expected) << c.name;
    }
}

TEST_F(DefaultProcesses, StartedProgramRunsOnItsOwn) {
    ASSERT_TRUE(
        defaults.Backend::startProgram({"/bin/sh", "-c", "echo done > started.txt"}, folder));
    const std::string marker = folder + "/started.txt";
    // Polled until the program has written it; the count of polls (a minute)
    // is only a backstop against a program that never runs.
    for (int i = 0; i < 6000 && !fs::exists(marker); ++i) {
        usleep(10000);
    }
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(defaults.Backend::startProgram({"no-such-program-here"}, folder));
}

TEST_F(DefaultProcesses, FoldersAreAbsolute) {
    const std::string program = defaults.Backend::programFolder();
    EXPECT_TRUE(fs::path(program).is_absolute());
    // The default program folder is the one holding the test program, not the session's scratch
    // folder. The file name is written out here, so renaming that program means changing this line
    // too.
    EXPECT_TRUE(fs::exists(fs::path(program) / "velmor_platform_tests"));
    EXPECT_TRUE(fs::path(defaults.Backend::tempFolder()).is_absolute());
    // Without a trailing slash, "/" and a name can be appended directly.
    EXPECT_NE(defaults.Backend::tempFolder().back(), '/');
}

TEST_F(DefaultProcesses, SoundOfAMissingFileIsSilent) {
    defaults.Backend::playWave(folder + "/missing.wav", true);
    defaults.Backend::playWave("", false);
    const std::uint32_t a = defaults.Backend::tickCountMs();
    usleep(20000);
    // The base class reads a real clock, unlike the session's virtual one. The sleep is 20 ms and
    // 15 are asked for, which leaves room for a coarse clock; the unsigned difference stays right
    // if the counter wraps.
    EXPECT_GE(defaults.Backend::tickCountMs() - a, 15u);
}

// A stand-in player on PATH shows how the sound service calls it.
TEST_F(DefaultProcesses, SoundToItsEndWaitsForThePlayer) {
    const std::string bin = folder + "/bin";
    ASSERT_TRUE(createFolder(bin));
    {
        std::ofstream player(bin + "/aplay");
        // The script writes its arguments after a pause of 0.2 seconds, so they can be read below
        // only if playWave waited for it to end. /bin/sleep is given in full because PATH will
        // hold nothing but the bin folder.
        player << "#!/bin/sh\n/bin/sleep 0.2\necho \"$@\" > " << folder << "/played.txt\n";
    }
    fs::permissions(bin + "/aplay", fs::perms::owner_all);
    const std::string wave = folder + "/bye.wav";
    std::ofstream(wave) << "RIFF";

    const char* oldPath = std::getenv("PATH");
    // Copied before setenv runs, since changing the variable may invalidate the pointer getenv
    // returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", bin.c_str(), 1);  // no other player can be found
    defaults.Backend::playWave(wave, true);
    setenv("PATH", saved.c_str(), 1);

    std::ifstream played(folder + "/played.txt");
    std::string arguments;
    std::getline(played, arguments);
    EXPECT_EQ(arguments, "-q " + wave);
}

}  // namespace
}  // namespace platform
