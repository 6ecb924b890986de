// File services: times in the scan files' units, existence, copy and move
// rules, folder listing order and patterns.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/system.h"
#include "tests/support/file_lines.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the content is complete before the
// next call copies, moves or stamps the file.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class FilesTest : public ::testing::Test {
  protected:
    headless::Session session;
    std::string folder = session.programFolder();
    std::string path(const std::string& name) const { return folder + "/" + name; }
};

TEST(FileTimes, UnixEpochInFileTimeUnits) {
    // 1970-01-01 is 11644473600 s after 1601-01-01; units of 100 ns.
    EXPECT_EQ(fileTimeFromUnixSeconds(0), 116444736000000000ULL);
    // 1.5 s are 15000000 units of 100 ns on top of the epoch's value.
    EXPECT_EQ(fileTimeFromUnixSeconds(1.5), 116444736015000000ULL);
    EXPECT_DOUBLE_EQ(unixSecondsFromFileTime(116444736015000000ULL), 1.5);
    EXPECT_DOUBLE_EQ(unixSecondsFromFileTime(0), -11644473600.0);
    // -2e10 s lies before -11644473600 s, the zero of these units, so the result stops at 0
    // instead of wrapping round in the unsigned type.
    EXPECT_EQ(fileTimeFromUnixSeconds(-2e10), 0u);  // before 1601
}

TEST_F(FilesTest, SetTimesReadBackExactly) {
    writeFile(path("scan.ra1"), "data");
    FileTimes wanted;
    // 1234567 units are 0.1234567 s, so the last digit is lost if any step rounds to microseconds.
    wanted.access = fileTimeFromUnixSeconds(1.0e9) + 1234567;  // sub-second part kept
    wanted.write = fileTimeFromUnixSeconds(1.2e9) + 7654321;
    ASSERT_TRUE(setFileTimes(path("scan.ra1"), wanted));

    FileTimes got;
    ASSERT_TRUE(getFileTimes(path("scan.ra1"), got));
    EXPECT_EQ(got.access, wanted.access);
    EXPECT_EQ(got.write, wanted.write);
    // The birth time where the file system keeps one (just now, not what was
    // set), else 0.
    const auto aMinuteAgo = fileTimeFromUnixSeconds(static_cast<double>(std::time(nullptr)) - 60);
    // The times set above lie in 2001 and 2008, so a creation time copied from them would fail
    // here.
    EXPECT_TRUE(got.creation == 0 || got.creation >= aMinuteAgo) << got.creation;
}

TEST_F(FilesTest, ZeroTimeLeavesTheFileTimeAlone) {
    writeFile(path("a.ra1"), "x");
    FileTimes first{.access = fileTimeFromUnixSeconds(1.0e9),
                    .write = fileTimeFromUnixSeconds(1.1e9)};
    ASSERT_TRUE(setFileTimes(path("a.ra1"), first));
    // The first call gave the access time a known value; without it an untouched time could not be
    // told from a changed one.
    ASSERT_TRUE(
        setFileTimes(path("a.ra1"), {.access = 0, .write = fileTimeFromUnixSeconds(1.3e9)}));
    FileTimes got;
    ASSERT_TRUE(getFileTimes(path("a.ra1"), got));
    EXPECT_EQ(got.access, first.access);
    EXPECT_EQ(got.write, fileTimeFromUnixSeconds(1.3e9));
}

TEST_F(FilesTest, MissingFilesReportFailure) {
    FileTimes times;
    EXPECT_FALSE(getFileTimes(path("none"), times));
    EXPECT_FALSE(setFileTimes(path("none"), times));
    EXPECT_FALSE(fileExists(path("none")));
    EXPECT_FALSE(fileExists(folder));  // a folder is not a file
    EXPECT_FALSE(copyFile(path("none"), path("copy")));
    EXPECT_FALSE(moveFile(path("none"), path("moved")));
}

TEST_F(FilesTest, CopyReplacesMoveNeverOverwrites) {
    writeFile(path("new.txt"), "new");
    writeFile(path("old.txt"), "old");
    EXPECT_TRUE(copyFile(path("new.txt"), path("old.txt")));
    EXPECT_EQ(FileText(path("old.txt")), "new");

    writeFile(path("other.txt"), "other");
    // A refused move has to leave both files: the target with its text and the source under its
    // old name.
    EXPECT_FALSE(moveFile(path("other.txt"), path("old.txt")));
    EXPECT_EQ(FileText(path("old.txt")), "new");
    EXPECT_TRUE(fileExists(path("other.txt")));

    // The same source moves once the new name is free, so the refusal above came from the taken
    // name.
    EXPECT_TRUE(moveFile(path("other.txt"), path("renamed.txt")));
    EXPECT_FALSE(fileExists(path("other.txt")));
    EXPECT_EQ(FileText(path("renamed.txt")), "other");
}

TEST_F(FilesTest, CreateFolderMakesParentsAndAcceptsAnExistingOne) {
    EXPECT_TRUE(createFolder(path("sorted/run1")));
    EXPECT_TRUE(createFolder(path("sorted")));
    // An ordinary file under the name does not count as an existing folder.
    writeFile(path("plain"), "");
    EXPECT_FALSE(createFolder(path("plain")));
}

// Order and matching ignore case, and of two names that differ only in case the capital comes
// first. A.ra1 and a.ra1 must be two files, so the test needs a file system that tells case apart.
TEST_F(FilesTest, ListFolderSortsByNameAndMatchesPatterns) {
    for (const char* name : {"b.RA1", "a.ra1", "C.ra1", "notes", "x.ra2", "a.ra10", "A.ra1"}) {
        writeFile(path(name), "");
    }
    createFolder(path("sub.ra1"));  // folders are not listed

    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    };
    // "*.ra1" must not take a.ra10, "?" stands for one character, a semicolon joins patterns, and
    // "*.*" also finds notes, which has no dot.
    const Case cases[] = {
        {"*.ra1", {"A.ra1", "a.ra1", "b.RA1", "C.ra1"}},
        {"*.RA?", {"A.ra1", "a.ra1", "b.RA1", "C.ra1", "x.ra2"}},
        {"*.*", {"A.ra1", "a.ra1", "a.ra10", "b.RA1", "C.ra1", "notes", "x.ra2"}},
        {"*", {"A.ra1", "a.ra1", "a.ra10", "b.RA1", "C.ra1", "notes", "x.ra2"}},
        {"*.ra1;*.ra2", {"A.ra1", "a.ra1", "b.RA1", "C.ra1", "x.ra2"}},
        {"a*", {"A.ra1", "a.ra1", "a.ra10"}},
        {"*.dat", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listFolder(folder, c.pattern), c.expected) << c.pattern;
    }
    // A missing folder gives an empty list, the same answer as a folder without a match.
    EXPECT_TRUE(listFolder(path("missing"), "*").empty());
}

}  // namespace
}  // namespace platform
