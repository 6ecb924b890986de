// A file replaced whole or not at all: the new contents arrive in one step,
// and every failure leaves the target and its folder as they were and names
// the system's reason.
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/system.h"
#include "support/write_faults.h"
#include "tests/support/file_lines.h"

namespace {

namespace fs = std::filesystem;
using write_faults::Fault;

// Each test starts with a data folder holding a single file of known contents and permissions. A
// snapshot with one entry at the end therefore means that nothing was left beside the target.
class ReplaceFileWhole : public ::testing::Test {
  protected:
    platform::headless::Session session;
    std::string folder = session.programFolder() + "/data";
    std::string target = folder + "/scan.ra1";
    void SetUp() override {
        fs::create_directories(folder);
        std::ofstream(target, std::ios::binary) << "the original scan\n";
        // Set explicitly because the mode of a newly created file depends on the umask. The tests
        // that follow look for exactly 0640.
        chmod(target.c_str(), 0640);
    }
};

TEST_F(ReplaceFileWhole, ReplacesTheContentsKeepingThePermissionsAndLeavesNoTemporary) {
    const std::string contents(100000, 'x');
    ASSERT_TRUE(platform::replaceFileWhole(target, contents));
    EXPECT_EQ(FileText(target), contents);
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask 07777 removes the file type from st_mode and leaves the permission bits together
    // with setuid, setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(write_faults::snapshot(folder).size(), 1u);
}

TEST_F(ReplaceFileWhole, WritesANewFileAndThePrintedContents) {
    const std::string fresh = folder + "/new.txt";
    // This form takes a function that prints into a FILE instead of a finished string. The target
    // is a new file, so there are no old contents or permissions to keep.
    const platform::WriteResult result = platform::replaceFileWhole(
        fresh, [](std::FILE* file) { std::fprintf(file, "%d %s\n", 42, "rows"); });
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(FileText(fresh), "42 rows\n");
}

TEST_F(ReplaceFileWhole, ALinkStaysALinkAndItsFileIsReplaced) {
    const std::string link = folder + "/link.ra1";
    fs::create_symlink(target, link);
    // Renaming a file onto the link's own path would put a plain file where the link was. The
    // replacement has to follow the link and work on the file it points to, which the two checks
    // below tell apart.
    ASSERT_TRUE(platform::replaceFileWhole(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileText(target), "new");
}

// Each fault: the failure is returned with the system's reason, the target is
// byte-identical afterwards and no temporary file is left.
TEST_F(ReplaceFileWhole, EveryFaultLeavesTheTargetAsItWasAndNamesTheReason) {
    struct Case {
        Fault fault;
        std::size_t bytes;
    };
    // The byte count matters for the full disk: 0 fails at the first byte, and 4096 fails part of
    // the way through the 10000 bytes written below.
    for (const Case& c : {Case{Fault::UnwritableFolder, 0}, Case{Fault::FullAfterBytes, 0},
                          Case{Fault::FullAfterBytes, 4096}, Case{Fault::ParentIsAFile, 0}}) {
        SCOPED_TRACE(std::string(write_faults::nameOf(c.fault)) + " " + std::to_string(c.bytes));
        const std::string path =
            c.fault == Fault::ParentIsAFile ? write_faults::blockedPath(folder, "x.ra1") : target;
        // Taken after blockedPath has run, so anything that call puts into the folder counts as
        // part of the state to be preserved.
        const auto before = write_faults::snapshot(folder);
        platform::WriteResult result;
        {
            // The fault lasts until the end of this block, so the comparisons after it run under
            // normal conditions.
            write_faults::ActiveFault active(c.fault, folder, c.bytes);
            result = platform::replaceFileWhole(path, std::string(10000, 'y'));
        }
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason, write_faults::reasonOf(c.fault));
        EXPECT_EQ(write_faults::snapshot(folder), before);
    }
}

// A copy replaces its target the same way, and keeps the source's
// permission bits.
TEST_F(ReplaceFileWhole, ACopyIsWholeOrNothing) {
    const std::string source = session.programFolder() + "/source.ra1";
    std::ofstream(source, std::ios::binary) << std::string(5000, 's');
    chmod(source.c_str(), 0750);
    {
        // The disk fills after 100 of the 5000 bytes. The limit ends with the block, and the same
        // copy then succeeds further down.
        platform::FailingWritesForTests full(100);
        EXPECT_EQ(platform::copyFile(source, target).reason, "No space left on device");
    }
    EXPECT_EQ(FileText(target), "the original scan\n");
    EXPECT_EQ(write_faults::snapshot(folder).size(), 1u);
    ASSERT_TRUE(platform::copyFile(source, target));
    EXPECT_EQ(FileText(target), std::string(5000, 's'));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The copy takes over the source's 0750 in place of the target's 0640, whereas
    // replaceFileWhole keeps the bits the target had.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    EXPECT_FALSE(platform::copyFile(folder + "/none.ra1", target));
}

// A device is written where it is, and stays the device.
TEST_F(ReplaceFileWhole, ADeviceIsWrittenInPlaceNeverReplaced) {
    EXPECT_TRUE(platform::replaceFileWhole("/dev/null", "rows\n"));
    // On Linux /dev/full refuses writes with ENOSPC, so an error while writing in place is seen to
    // reach the caller. It must still be a character device afterwards.
    EXPECT_EQ(platform::replaceFileWhole("/dev/full", "rows\n").reason, "No space left on device");
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(ReplaceFileWhole, AFolderOrAnEmptyPathIsNotReplaced) {
    EXPECT_EQ(platform::replaceFileWhole(folder, "x").reason, "Is a directory");
    EXPECT_FALSE(platform::replaceFileWhole("", "x"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(write_faults::snapshot(folder).size(), 1u);
}

// A set of files written together: the targets change only at the commit,
// all of them, keeping an existing target's permission bits, and no
// temporary is left.
TEST_F(ReplaceFileWhole, ASetReplacesEveryTargetAtTheCommit) {
    // The existing file stands between two new ones, so one commit covers both replacing and
    // creating.
    const std::vector<std::string> targets = {folder + "/a.ra1", target, folder + "/c.ra1"};
    platform::FileSetReplacement set;
    for (const std::string& path : targets) {
        // Space is reserved for all targets before the first is written. The 4096 bytes are more
        // than the short contents need, and the exact comparison after the commit shows that no
        // padding remains.
        ASSERT_TRUE(set.reserve(path, 4096));
    }
    for (const std::string& path : targets) {
        ASSERT_TRUE(set.write(path, "new " + path));
    }
    // All three are written by now, yet the old text still stands and the first new name does not
    // exist: written contents stay out of the targets until the commit.
    EXPECT_EQ(FileText(target), "the original scan\n");
    EXPECT_FALSE(fs::exists(targets[0]));
    ASSERT_TRUE(set.commit());
    for (const std::string& path : targets) {
        EXPECT_EQ(FileText(path), "new " + path);
    }
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(write_faults::snapshot(folder).size(), 3u);
}

// A set that fails at any step, or is never committed, leaves every target
// byte-identical and no temporary, and names the target and the reason.
TEST_F(ReplaceFileWhole, ASetThatFailsLeavesEveryTargetAsItWas) {
    // The step at which a row is expected to fail. None means that reserving and writing both
    // succeed and commit is simply not called.
    enum class Step { Reserve, Write, Commit, None };
    struct Case {
        const char* name;
        Step failsAt;
        std::string reason;
        // Looked at only when a reason is expected, so the 0 in the row that is never committed
        // has no meaning.
        int failedTarget;  // index into the targets
    };
    const std::string second = folder + "/b.ra1";
    const std::vector<std::string> targets = {target, second, folder + "/c.ra1"};
    for (const Case& c :
         {Case{"a folder in place of the second target", Step::Reserve, "Is a directory", 1},
          Case{"an unwritable folder", Step::Reserve, "Permission denied", 0},
          Case{"a disk that fills at the second target", Step::Write, "No space left on device", 1},
          Case{"a folder put in place of the second target before the commit", Step::Commit,
               "Is a directory", 1},
          Case{"a set never committed", Step::None, "", 0}}) {
        SCOPED_TRACE(c.name);
        // Decided by the wording of the row's name, so rewording a name can change what its row
        // does. Only the first row matches; the commit row says "folder put in place" and makes
        // its folder later.
        const bool folderInPlace = std::string(c.name).find("folder in place") != std::string::npos;
        if (folderInPlace && c.failsAt == Step::Reserve) {
            fs::create_directory(second);
            std::ofstream(second + "/inside") << "kept";
        }
        // Taken after the folder and its inner file are made, so these too must survive the failed
        // set unchanged.
        const auto before = write_faults::snapshot(folder);
        {
            // The set lives in this block so that it is destroyed before the folder is compared
            // again. The row without a commit depends on that, as nothing else ends its set.
            platform::FileSetReplacement set;
            platform::WriteResult result;
            {
                // At most one of the two faults is switched on, and both end with the inner block.
                // They cover reserving and writing but not the commit.
                std::optional<write_faults::UnwritableFolder> unwritable;
                std::optional<platform::FailingWritesForTests> full;
                // Told by its reason, because this row and the first one both fail at Reserve.
                if (c.reason == "Permission denied") {
                    unwritable.emplace(folder);
                } else if (c.failsAt == Step::Write) {
                    // Room for one and a half of the targets' 100 bytes.
                    full.emplace(150, ENOSPC, platform::FailingWritesForTests::Count::AcrossFiles);
                }
                for (const std::string& path : targets) {
                    // The result is assigned inside the condition, and the break keeps the failing
                    // one for the checks below.
                    if (!(result = set.reserve(path, 4096))) {
                        break;
                    }
                }
                // A failed reserve skips the loop, and a failed write ends it with its reason
                // still in result. In the full disk row the first 100 bytes fit into the 150
                // allowed, and the second file runs out after 50, which makes it target 1.
                for (std::size_t i = 0; result && i < targets.size(); ++i) {
                    result = set.write(targets[i], std::string(100, 'n'));
                }
            }
            if (result && c.failsAt == Step::Commit) {
                // The path was free when it was reserved and becomes a folder just before the
                // commit. The first target comes ahead of it in the set, so the comparison below
                // also shows that its old contents still stand. The folder is then removed,
                // because the snapshot was taken without it.
                fs::create_directory(second);
                result = set.commit();
                fs::remove(second);
            }
            EXPECT_EQ(result.ok, c.failsAt == Step::None);
            EXPECT_EQ(result.reason, c.reason);
            if (!c.reason.empty()) {
                EXPECT_EQ(set.failedPath(), targets[c.failedTarget]);
            }
        }
        EXPECT_EQ(write_faults::snapshot(folder), before);
        // Cleared after the comparison so that the next row finds the second path free again.
        if (folderInPlace) {
            fs::remove_all(second);
        }
    }
}

}  // namespace
