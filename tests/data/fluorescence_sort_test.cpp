// Sorting fluorescence scans: the sorted names and file times, the sets by
// detector setting, the time rules of the lists, the cell and name filters,
// and the walk that stops at an unreadable scan and says so.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/file_list.h"
#include "data/fluorescence_sort.h"
#include "data_tools_fixture.h"
#include "platform/replace_file.h"
#include "platform/system.h"
#include "tests/support/write_faults.h"

namespace {

// The tests that sort write scans into folder_, load one of them so that the program is in its
// fluorescence state, and then judge the sort by the files it leaves under "sorted" and by the
// boxes it showed.
class FluorescenceSortTest : public DataToolsTest {
  protected:
    // The file name tables are globals that outlive a test. Freed here, they start empty for the
    // next one, which may count on nFileNameTables being exactly 1.
    void TearDown() override {
        FreeFileNameTableKeys();
        FreeFileNameTables();
        DataToolsTest::TearDown();
    }
    // An F scan with its detector settings in the description.
    std::string WriteF(const std::string& name, double time, int cell, int gain,
                       float signal = 100) const {
        constexpr int n = 51;
        // One element more than there are points: entries 1 to n are used and entry 0 stays
        // unused.
        std::vector<float> radius(n + 1), value(n + 1), noise(n + 1);
        for (int k = 1; k <= n; ++k) {
            // Point 1 lies at 6.00 and point 51 at 7.00, so the range from 6.5 to 7 that some
            // tests pass on covers the upper half of the scan.
            radius[k] = 6.0f + 0.02f * static_cast<float>(k - 1);
            value[k] = signal;
            noise[k] = 1;
        }
        ScanHeader header;
        header.cType = 'F';
        header.iCell = cell;
        header.fTemperature = 20;
        header.fRpm = 50000;
        header.dRecordedTime = time;
        header.fWavelength = 488;
        header.iReplicates = 1;
        // The sort takes the set from this text: gain 3 here ends up as PMV500_r2_g3 in the copy's
        // name. Voltage and range are fixed, so a test makes different sets by the gain alone.
        const std::string description = "Voltage: 500 Gain: " + std::to_string(gain) + " Range: 2";
        const std::string path = Path(name);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void, and this one returns the path.
        EXPECT_TRUE(WriteScanFile(path.c_str(), n, radius.data(), value.data(), noise.data(),
                                  description.c_str(), 0, &header));
        return path;
    }
    // Only one scan is loaded; the sort finds the others in the same folder by itself. A failed
    // ASSERT leaves just this helper, and the calling test runs on.
    void LoadFirst(const std::string& name) {
        LoadAllData(nullptr, FileSelection{folder_, {name}, {}});
        ASSERT_EQ(nScans, 1);
        ASSERT_EQ(bFluorescenceData, 1);
    }
    std::string Sorted(const std::string& name) const { return Path("sorted/" + name); }
    // A file that cannot be opened reads as an empty string, so a missing list shows up as a
    // mismatch with the expected text.
    static std::string Text(const std::string& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

}  // namespace

TEST_F(FluorescenceSortTest, CopiesAreNamedByDetectorSettingAndKeepTheirTimes) {
    WriteF("A00012.FI1", 100, 1, 3);
    LoadFirst("A00012.FI1");
    ASSERT_TRUE(
        SortFluorescenceFilesWithLists(nullptr, false, 0, 0, 100, 4, false, 6.5f, 7, 0, 100));
    // The copy's name is the source name without its first letter, then the detector setting.
    const std::string copy = Sorted("00012.FI1_A_PMV500_r2_g3");
    ASSERT_TRUE(std::filesystem::exists(copy));
    platform::FileTimes source, copied;
    ASSERT_TRUE(platform::getFileTimes(Path("A00012.FI1"), source));
    ASSERT_TRUE(platform::getFileTimes(copy, copied));
    EXPECT_EQ(copied.write / 10000000, source.write / 10000000);
}

// Apart from number and time, each later file departs from the first in one respect: cell 4, the
// first letter C, a 1 right after the letter, or the extension RA1. A single copy at the end shows
// that each of these alone keeps a file out.
TEST_F(FluorescenceSortTest, OnlyReadableCandidatesOutsideTheReferenceCellAreCopied) {
    WriteF("A00001.FI1", 100, 1, 1);
    WriteF("A00002.FI1", 110, 4, 1);  // the reference cell
    WriteF("C00003.FI1", 120, 1, 1);
    WriteF("A10004.FI1", 130, 1, 1);
    WriteF("A00005.RA1", 140, 1, 1);
    LoadFirst("A00001.FI1");
    SortFluorescenceFilesWithLists(nullptr, false, 0, 0, 100, 4, false, 0, 0, 0, 0);
    const auto copies = platform::listFolder(Path("sorted"), "*");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], "00001.FI1_A_PMV500_r2_g1");
}

TEST_F(FluorescenceSortTest, WeakScansAreLeftOut) {
    WriteF("A00001.FI1", 100, 1, 1, 100);
    WriteF("A00002.FI1", 110, 1, 1, 5);
    LoadFirst("A00001.FI1");
    // Here the signal filter is switched on by the true. Both scans are flat, so with the limits
    // 6.5, 7.0, 50 and 100 the one at 100 is copied and the one at 5 is not.
    SortFluorescenceFilesWithLists(nullptr, false, 0, 0, 100, 4, true, 6.5f, 7.0f, 50, 100);
    EXPECT_TRUE(std::filesystem::exists(Sorted("00001.FI1_A_PMV500_r2_g1")));
    EXPECT_FALSE(std::filesystem::exists(Sorted("00002.FI1_A_PMV500_r2_g1")));
}

TEST_F(FluorescenceSortTest, WithoutAnEndTimeEverySetTakesOneScan) {
    for (int k = 1; k <= 6; ++k) {
        // Odd numbers get gain 1 (100, 300 and 500 s), even ones gain 10 (200, 400 and 600 s). The
        // name ending in g1 is a prefix of the one ending in g10, so sets matched by prefix would
        // run together.
        WriteF("A0000" + std::to_string(k) + ".FI1", 100.0 * k, 1, k % 2 ? 1 : 10);
    }
    LoadFirst("A00001.FI1");
    // Start 150 and end 0, which means no end: g1 passes over 100 s and takes 300 s, g10 takes 200
    // s.
    ASSERT_TRUE(SortFluorescenceFilesWithLists(nullptr, true, 150, 0, 100, 4, false, 0, 0, 0, 0));
    // g1 and g10 are two sets; each lists its first scan after 150 s.
    const std::string g1 = Text(Sorted("list.FI1_A_PMV500_r2_g1"));
    const std::string g10 = Text(Sorted("list.FI1_A_PMV500_r2_g10"));
    const std::string folder = Path("sorted");
    EXPECT_EQ(g1, "newformat n=1\n" + folder + "\n00003.FI1_A_PMV500_r2_g1\n");
    EXPECT_EQ(g10, "newformat n=1\n" + folder + "\n00002.FI1_A_PMV500_r2_g10\n");
    // The list must also be readable by the program's own list parser, which splits it into the
    // folder line and the bare names.
    const ListFileContents contents = ParseListFile(g1);
    EXPECT_EQ(contents.folder, folder);
    ASSERT_EQ(contents.names.size(), 1u);
}

TEST_F(FluorescenceSortTest, ScansTenSecondsApartAreThinnedToEveryFortySeconds) {
    // The spacing asked for is 3600 / 100 = 36 s. After the scan at 10 s, those at 20, 30 and 40 s
    // come too early and 50 s is the first far enough on; the same step of 40 s then leads to 90,
    // 130 and 170 s.
    for (int t = 10; t <= 200; t += 10) {
        AddToFileNameTable("/s/0." + std::to_string(t), ".FI1_A", static_cast<float>(t), 0,
                           3600.0f / 100, 3600);
    }
    // All twenty calls pass the same key, so they share one table, and tables are counted from 1.
    ASSERT_EQ(nFileNameTables, 1);
    const std::vector<std::string> expected = {"/s/0.10", "/s/0.50", "/s/0.90", "/s/0.130",
                                               "/s/0.170"};
    EXPECT_EQ(pppFileNameTables[1], expected);
}

TEST_F(FluorescenceSortTest, AnUnreadableScanStopsTheWalkAndIsNamed) {
    WriteF("A00001.FI1", 100, 1, 1);
    LoadFirst("A00001.FI1");
    // Big enough to be considered, but no scan.
    std::ofstream(Path("A00002.FI1")) << std::string(4000, 'x');
    EXPECT_FALSE(SortFluorescenceFilesWithLists(nullptr, true, 0, 3600, 10, 4, false, 0, 0, 0, 0));
    EXPECT_EQ(CaptionOf(Path("A00002.FI1")), "LOAD ERROR");
    // A00001 is a good scan, yet its set gets no list: one unreadable scan gives up the whole
    // sort.
    EXPECT_FALSE(std::filesystem::exists(Sorted("list.FI1_A_PMV500_r2_g1")));
}

TEST_F(FluorescenceSortTest, ADiskThatFillsLeavesNoCopyAndNoList) {
    for (int k = 1; k <= 3; ++k) {
        WriteF("A0000" + std::to_string(k) + ".FI1", 100.0 * k, 1, 1);
    }
    LoadFirst("A00001.FI1");
    // Room for one copy and a little of the next.
    const std::size_t one = std::filesystem::file_size(Path("A00001.FI1"));
    {
        // The limit counts over all files together. Counted per file, one and a half sizes would
        // let every copy through and nothing would fail.
        const platform::FailingWritesForTests full(
            one + one / 2, ENOSPC, platform::FailingWritesForTests::Count::AcrossFiles);
        EXPECT_FALSE(
            SortFluorescenceFilesWithLists(nullptr, true, 0, 3600, 10, 4, false, 0, 0, 0, 0));
    }
    // The first copy fits into the limit, so an empty folder means that finished copies go as well
    // as the partial one.
    EXPECT_TRUE(platform::listFolder(Path("sorted"), "*").empty());
    EXPECT_EQ(CaptionOf("\n\aAttention: could not open " + Path("sorted/")),
              kFluorescenceSortCaption);

    // With room, the three copies and their list.
    ASSERT_TRUE(SortFluorescenceFilesWithLists(nullptr, true, 0, 3600, 10, 4, false, 0, 0, 0, 0));
    // The three scans share one gain and so form one set, which adds a single list to the three
    // copies.
    EXPECT_EQ(platform::listFolder(Path("sorted"), "*").size(), 4u);
    EXPECT_EQ(Text(Sorted("00002.FI1_A_PMV500_r2_g1")), Text(Path("A00002.FI1")));
}

// An unreadable scan first, in the middle or last of the folder's six scans:
// the sort is all or nothing, as for every other failure. Its one box names
// the scan and says that nothing was written, and no folder "sorted" is left
// behind.
TEST_F(FluorescenceSortTest, AnUnreadableScanAnywhereWritesNothing) {
    for (const int unreadable : {1, 3, 6}) {
        SCOPED_TRACE(unreadable);
        std::vector<std::string> paths;
        for (int k = 1; k <= 6; ++k) {
            paths.push_back(WriteF("A0000" + std::to_string(k) + ".FI1", 100.0 * k, 1, 1));
        }
        const std::string bad = paths[static_cast<std::size_t>(unreadable - 1)];
        // As big as the scans beside it, but no scan.
        const std::string garbage(std::filesystem::file_size(bad), 'x');
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << garbage;
        // The load itself needs a readable scan, so the second one is loaded when the first is the
        // bad one.
        LoadFirst(unreadable == 1 ? "A00002.FI1" : "A00001.FI1");
        session_.clearTranscript();
        // Taken after the garbage is written and the load is done, so any difference afterwards
        // comes from the sort.
        const std::map<std::string, std::string> before = write_faults::snapshot(folder_);
        EXPECT_FALSE(
            SortFluorescenceFilesWithLists(nullptr, true, 0, 3600, 10, 4, false, 0, 0, 0, 0));
        EXPECT_EQ(write_faults::snapshot(folder_), before);
        EXPECT_FALSE(std::filesystem::exists(Path("sorted")));
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 finds the text only at the very start, so the box must open with
        // the scan's path.
        EXPECT_EQ(boxes[0].rfind(bad + "\n", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find("nothing was sorted"), std::string::npos) << boxes[0];
        EXPECT_EQ(CaptionOf(bad), "LOAD ERROR");
        // The next pass starts from a folder without scans and writes all six anew, the spoiled
        // one included.
        for (const std::string& path : paths) {
            std::filesystem::remove(path);
        }
    }
}

// A data folder the program may not write in: the box gives the folder's
// reason, and nothing is written.
TEST_F(FluorescenceSortTest, AReadOnlyDataFolderIsSaidWithItsReason) {
    WriteF("A00001.FI1", 100, 1, 1);
    WriteF("A00002.FI1", 200, 1, 1);
    LoadFirst("A00001.FI1");
    session_.clearTranscript();
    const std::map<std::string, std::string> before = write_faults::snapshot(folder_);
    {
        const write_faults::UnwritableFolder readOnly(folder_);
        EXPECT_FALSE(
            SortFluorescenceFilesWithLists(nullptr, true, 0, 3600, 10, 4, false, 0, 0, 0, 0));
    }
    EXPECT_EQ(write_faults::snapshot(folder_), before);
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not make the folder " + Path("sorted/")), std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("Permission denied"), std::string::npos) << boxes[0];
    // Going on to write into the folder that was never made would fail with this other reason; its
    // absence shows that the first failure is the one reported.
    EXPECT_EQ(boxes[0].find("No such file or directory"), std::string::npos) << boxes[0];
}
