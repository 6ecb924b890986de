// A loaded scan written again without one point: to its own file (whatever
// the order of loading), or under a "_mod" name that the scan and the file
// list take; its description, and the inputs it refuses.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/file_list.h"
#include "data/load_data.h"
#include "data/scan_set_writers.h"
#include "data_tools_fixture.h"
#include "platform/replace_file.h"

namespace {

// Three scans loaded out of time order: c (value 3, latest), a (1), b (2).
class ModifiedScanTest : public DataToolsTest {
  protected:
    void SetUp() override {
        DataToolsTest::SetUp();
        LoadScans({"c.RA1", "a.RA1", "b.RA1"},
                  {Scan('R', 300, Constant(3)), Scan('R', 100, Constant(1)),
                   Scan('R', 200, Constant(2))});
        ASSERT_EQ(piScanOrder[1], 2);
    }
    static std::string ReadFileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Points of the file; 0 when it cannot be read.
    static std::size_t PointsOf(const std::string& path) { return ReadBack(path).radius.size(); }
};

}  // namespace

TEST_F(ModifiedScanTest, OverwritingRewritesTheScansOwnFileOnly) {
    ASSERT_TRUE(SaveModifiedScans(1, 10, true));
    const ScanFileContents c = ReadBack(Path("c.RA1"));
    ASSERT_EQ(c.radius.size(), 100u);
    EXPECT_NEAR(c.radius[8], 6.08f, 1e-5);
    EXPECT_NEAR(c.radius[9], 6.10f, 1e-5);
    EXPECT_EQ(c.signal[9], 3.0f);
    EXPECT_EQ(c.header.dRecordedTime, 300);
    EXPECT_EQ(PointsOf(Path("a.RA1")), 101u);
    EXPECT_EQ(PointsOf(Path("b.RA1")), 101u);
    // The loaded scan keeps its points until the caller reloads.
    EXPECT_EQ(pnPoints[1], 101);
    EXPECT_EQ(ppFileNames[1], "c.RA1");
}

TEST_F(ModifiedScanTest, WithoutOverwriteTheScanAndTheListTakeTheModifiedName) {
    ASSERT_TRUE(SaveModifiedScans(2, 1, false));
    EXPECT_EQ(ppFileNames[2], "a_mod.RA1");
    ASSERT_EQ(nListFiles, 3);
    EXPECT_EQ(ppListFiles[1], Path("a_mod.RA1"));
    EXPECT_EQ(ppListFiles[2], Path("b.RA1"));
    EXPECT_EQ(ppListFiles[3], Path("c.RA1"));
    const ScanFileContents written = ReadBack(Path("a_mod.RA1"));
    ASSERT_EQ(written.radius.size(), 100u);
    EXPECT_NEAR(written.radius.front(), 6.01f, 1e-5);
    EXPECT_EQ(written.signal.front(), 1.0f);
    EXPECT_EQ(PointsOf(Path("a.RA1")), 101u);

    // The reload brings the set back with the shorter scan in its place.
    ReloadDataSet(nullptr);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(ppFileNames[1], "a_mod.RA1");
    EXPECT_EQ(pnPoints[1], 100);
    EXPECT_EQ(pnPoints[2], 101);
}

TEST_F(ModifiedScanTest, TheDescriptionIsKeptUpToFortyNineCharacters) {
    std::strcpy(pScanHeaders[1].szDescription, std::string(49, 'x').c_str());
    std::strcpy(pScanHeaders[3].szDescription, std::string(50, 'y').c_str());
    ASSERT_TRUE(SaveModifiedScans(1, 5, true));
    ASSERT_TRUE(SaveModifiedScans(3, 5, true));
    EXPECT_STREQ(ReadBack(Path("c.RA1")).header.szDescription,
                 (std::string(49, 'x') + "_modified from c.RA1").c_str());
    EXPECT_STREQ(ReadBack(Path("b.RA1")).header.szDescription, "_modified from b.RA1");
}

TEST_F(ModifiedScanTest, ScansAndPointsOutsideTheSetAndLightScatteringDataWriteNothing) {
    for (auto [scan, point] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 102}}) {
        EXPECT_FALSE(SaveModifiedScans(scan, point, false)) << scan << " " << point;
    }
    bDlsData = 1;
    EXPECT_FALSE(SaveModifiedScans(1, 1, false));
    bDlsData = 0;
    EXPECT_EQ(CaptionOf("not implemented for DLS data"), "ERROR");
    EXPECT_FALSE(std::filesystem::exists(Path("c_mod.RA1")));
    EXPECT_EQ(ppFileNames[1], "c.RA1");
    EXPECT_EQ(PointsOf(Path("c.RA1")), 101u);
}

TEST_F(ModifiedScanTest, TheLastPointCanGo) {
    ASSERT_TRUE(SaveModifiedScans(3, 101, true));
    const ScanFileContents b = ReadBack(Path("b.RA1"));
    ASSERT_EQ(b.radius.size(), 100u);
    EXPECT_NEAR(b.radius.back(), 6.99f, 1e-5);
}

// A disk that fills after 1 KiB while the scan's own file is rewritten: the
// file keeps every byte it had, and the failure is said with the reason.
TEST_F(ModifiedScanTest, AFailedOverwriteLeavesTheOriginalScanWholeAndSaysWhy) {
    const std::string original = ReadFileBytes(Path("c.RA1"));
    ASSERT_GT(original.size(), 2048u);
    {
        platform::FailingWritesForTests full(1024);
        EXPECT_FALSE(SaveModifiedScans(1, 10, true));
    }
    EXPECT_EQ(ReadFileBytes(Path("c.RA1")), original);
    EXPECT_EQ(
        CaptionOf("\n\aAttention: could not open " + Path("c.RA1") + "\nNo space left on device"),
        "Error");
}

// A "_mod" name that is another loaded scan's file is asked about; No writes
// nothing and leaves the scan's name as it was.
TEST_F(ModifiedScanTest, AModifiedNameThatIsALoadedScanIsAskedAbout) {
    std::filesystem::copy_file(Path("c.RA1"), Path("a_mod.RA1"));
    // b's place: a_mod.RA1 is a loaded scan now.
    ppFileNames[3] = "a_mod.RA1";
    ppFilePaths[3] = Path("a_mod.RA1");
    const std::string before = ReadFileBytes(Path("a_mod.RA1"));
    session_.answer(platform::IdNo, "overwrite the loaded scan a_mod.RA1?");
    EXPECT_FALSE(SaveModifiedScans(2, 1, false));
    EXPECT_EQ(ReadFileBytes(Path("a_mod.RA1")), before);
    EXPECT_EQ(ppFileNames[2], "a.RA1");
}
