#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_set_fixture.h"
#include "platform/system.h"

namespace {

std::vector<std::string> ListNames() {
    return {ppListFiles.begin() + 1, ppListFiles.begin() + 1 + nListFiles};
}

}  // namespace

class FileListTest : public DataSetTest {
  protected:
    std::string WriteList(const std::string& text) const {
        const std::string path = Path("list.ra1");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST(ListFileParsing, FormsHeadersAndComments) {
    struct Case {
        const char* text;
        int step;
        const char* folder;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"newformat n=2\n/data/run\na\nb\nc\nd\ne\n", 2, "/data/run", {"a", "c", "e"}},
        {"NEWFORMAT N=1\r\n/data\r\nx.ra1\r\ny.ra1\r\n", 1, "/data", {"x.ra1", "y.ra1"}},
        {"/data/old_run\nscan_ra1\n00012_RA1\n", 1, "/data/old_run", {"scan.ra1", "00012.RA1"}},
        {"newformat n=1\n/data\n% a comment line\nx.ra1\n", 1, "/data", {"x.ra1"}},
        {"newformat n=1\n/data % the folder\nx.ra1 % first\ny.ra1\n",
         1,
         "/data",
         {"x.ra1", "y.ra1"}},
        {"newformat n=1\n/data\n/elsewhere/x.ra1\nC:\\win\\y.ra1\n",
         1,
         "/data",
         {"x.ra1", "y.ra1"}},
        {"newformat n=12 \n/data\nx\ny\n", 12, "/data", {"x"}},
        {"", 1, "", {}},
        {"%%%\n\n   \n", 1, "", {}},
        {"newformat n=1\n/data\n\n\nx\n\n", 1, "/data", {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ListFileContents contents = ParseListFile(c.text);
        EXPECT_EQ(contents.nEveryNth, c.step);
        EXPECT_EQ(contents.folder, c.folder);
        EXPECT_EQ(contents.names, c.names);
        if (c.step == 1) {
            EXPECT_EQ(contents.allNames, c.names);
        }
    }
    EXPECT_EQ(ParseListFile("newformat n=2\n/data/run\na\nb\nc\n").allNames,
              (std::vector<std::string>{"a", "b", "c"}));
}

// A step that is not a positive whole number, or a line holding control
// characters (a file of random bytes), makes the text no list: nothing is
// taken and the line and value are named, control characters shown as "?".
TEST(ListFileParsing, AStepOrNameThatCannotBeAListsIsRefused) {
    std::string bytes = "newformat n=1\n/data\n";
    for (int k = 0; k < 4096; ++k) {
        bytes += static_cast<char>((k * 7919 + 13) % 256);
    }
    const struct {
        std::string text;
        std::string refusal;
    } cases[] = {
        {"newformat n=nan\n/data\nx\n", "line 1: n=nan is not a positive whole number"},
        {"newformat n=0\n/data\nx\ny\n", "line 1: n=0 is not a positive whole number"},
        {"newformat n=-3\n/data\nx\ny\n", "line 1: n=-3 is not a positive whole number"},
        {"newformat n=1e300\n/data\nx\n", "line 1: n=1e300 is not a positive whole number"},
        {"newformat n=", "line 1: n= is not a positive whole number"},
        {"newformat n=1\n/data\nx.ra1\ny\x01z.ra1\n", "line 4: y?z.ra1 holds control characters"},
        {"/data\x1b[2J\nx_ra1\n", "line 1: /data?[2J holds control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const ListFileContents contents = ParseListFile(c.text);
        EXPECT_EQ(contents.refusal, c.refusal);
        EXPECT_TRUE(contents.names.empty());
        EXPECT_TRUE(contents.allNames.empty());
    }
    const ListFileContents random = ParseListFile(bytes);
    EXPECT_NE(random.refusal.find("holds control characters"), std::string::npos);
    EXPECT_TRUE(random.names.empty());
}

TEST_F(FileListTest, EveryOtherNameInTheListFolder) {
    ListFileContents contents;
    ASSERT_TRUE(ReadListFile(WriteList("newformat n=2\n/data/run\na\nb\nc\nd\ne\n"), contents));
    EXPECT_EQ(contents.names, (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(contents.nEveryNth, 2);
    EXPECT_EQ(contents.folder, "/data/run");
}

// A single name is read beside the folder line, as the program writes it;
// this is the sound behaviour and stays. A stored list whose folder line is
// the full path of an existing file loads that file.
TEST_F(FileListTest, ASingleNameIsFoundInTheFolderSoundBehaviour) {
    ListFileContents contents;
    ASSERT_TRUE(ReadListFile(WriteList("newformat n=1\n/data/run\nonly.ra1\n"), contents));
    EXPECT_EQ(contents.folder, "/data/run");
    EXPECT_EQ(contents.names, (std::vector<std::string>{"only.ra1"}));
}

TEST_F(FileListTest, ASingleNameListWhoseFolderLineIsAnExistingFileLoadsThatFile) {
    const std::string scan = Path("full.ra1");
    std::ofstream(scan) << "scan";
    ListFileContents contents;
    ASSERT_TRUE(ReadListFile(WriteList("newformat n=1\n" + scan + "\nfull.ra1\n"), contents));
    EXPECT_EQ(WithTrailingSeparator(contents.folder) + contents.names.front(), scan);
    // With two names the folder line is a folder, whatever it names.
    ASSERT_TRUE(ReadListFile(WriteList("newformat n=1\n" + scan + "\na.ra1\nb.ra1\n"), contents));
    EXPECT_EQ(contents.folder, scan);
    EXPECT_EQ(contents.names, (std::vector<std::string>{"a.ra1", "b.ra1"}));
}

// A list that cannot be read, is too long or names nothing is refused with a
// box naming the file and why; what was read before stays.
TEST_F(FileListTest, AnUnreadableListIsRefusedNamingTheFileAndWhy) {
    std::filesystem::create_directories(Path("folder.ra1"));
    std::ofstream(Path("long.ra1")) << "newformat n=1\n/data\n"
                                    << std::string(kMaxListFileChars, 'a');
    std::ofstream(Path("empty.ra1")) << "newformat n=3\n/data\n% no names\n";
    std::ofstream(Path("nan.ra1")) << "newformat n=nan\n/data\nx.ra1\n";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {Path("nothing.ra1"),
         "could not open " + Path("nothing.ra1") + ": No such file or directory"},
        {Path("folder.ra1"), "could not open " + Path("folder.ra1") + ": Is a directory"},
        {Path("long.ra1"), "list file " + Path("long.ra1") + " is too long"},
        {Path("empty.ra1"), "no scan files listed in " + Path("empty.ra1")},
        {Path("nan.ra1"), "list file " + Path("nan.ra1") +
                              " cannot be read: line 1: n=nan is not a positive whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        session_.clearTranscript();
        ListFileContents contents;
        contents.folder = "/keep";
        EXPECT_FALSE(ReadListFile(c.path, contents));
        EXPECT_EQ(contents.folder, "/keep");
        EXPECT_EQ(CaptionOf(c.message), "LOAD ERROR");
    }
}

// Loading a list file for a reload: the names taken become full paths in
// its folder, which becomes the data folder, with its step. A list that
// cannot be read or takes more scans than a load holds leaves the file list
// as it was.
TEST_F(FileListTest, LoadingAListMakesItTheFileListOfTheNextReload) {
    ASSERT_TRUE(LoadListFile(WriteList("newformat n=2\n/data/run\na\nb\nc\nd\ne\n")));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"/data/run/a", "/data/run/c", "/data/run/e"}));
    EXPECT_EQ(szDataFolder, "/data/run/");
    EXPECT_EQ(nLoadEveryNth, 2);

    std::string many = "newformat n=1\n/data/many\n";
    for (int k = 0; k <= kMaxScansPerLoad; ++k) {
        many += std::to_string(k) + ".ra1\n";
    }
    const struct {
        std::string text;
        const char* message;
    } refused[] = {
        {many, "too many scans selected"},
        {"newformat n=1\n/data/none\n", "no scan files listed in"},
    };
    for (const auto& c : refused) {
        session_.clearTranscript();
        EXPECT_FALSE(LoadListFile(WriteList(c.text))) << c.message;
        EXPECT_EQ(CaptionOf(c.message), "LOAD ERROR");
        EXPECT_EQ(ListNames().size(), 3u) << c.message;
        EXPECT_EQ(szDataFolder, "/data/run/") << c.message;
    }
    // A step of 2 over 2001 names takes 1001 of them: too many as well.
    std::string stepped = "newformat n=2\n/data/many\n";
    for (int k = 0; k <= 2 * kMaxScansPerLoad; ++k) {
        stepped += std::to_string(k) + ".ra1\n";
    }
    EXPECT_FALSE(LoadListFile(WriteList(stepped)));
    many.erase(many.rfind("1000.ra1\n"));
    ASSERT_TRUE(LoadListFile(WriteList(many)));
    EXPECT_EQ(nListFiles, kMaxScansPerLoad);
}

TEST_F(FileListTest, LongNamesAndLinesAreKeptWhole) {
    const std::string name(5000, 'n');
    ListFileContents contents;
    ASSERT_TRUE(ReadListFile(WriteList("newformat n=1\n/data\n" + name + ".ra1\n"), contents));
    EXPECT_EQ(contents.names, (std::vector<std::string>{name + ".ra1"}));
}

TEST_F(FileListTest, CellDigitReplacesTheLastCharacterOfTheExtension) {
    ppListFiles = {"", "/d/00001.RA1", "/d/00002.RA1"};
    nListFiles = 2;
    SetFileListCell(9);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"/d/00001.RA1", "/d/00002.RA1"}));
    SetFileListCell(4);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"/d/00001.RA4", "/d/00002.RA4"}));
}

TEST_F(FileListTest, FolderNumberReplacesTheLastFolder) {
    ppListFiles = {"", "/data/3/a.ra1"};
    nListFiles = 1;
    SetFileListFolderNumber(5);
    EXPECT_EQ(ppListFiles[1], "/data/5/a.ra1");
}

TEST_F(FileListTest, RebuildFollowsTheTimeOrderAndLeavesOneOut) {
    TestScan a, b, c;
    a.time = 200;
    b.time = 300;
    c.time = 100;
    LoadScans({"a.ra1", "b.ra1", "c.ra1"}, {a, b, c});
    ASSERT_EQ((std::vector<int>{piScanOrder.begin() + 1, piScanOrder.end()}),
              (std::vector<int>{3, 1, 2}));
    RebuildFileListFromDataSet(1);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{Path("c.ra1"), Path("b.ra1")}));
    RebuildFileListFromDataSet(0);
    EXPECT_EQ(nListFiles, 3);
    EXPECT_TRUE(AllFileListFilesExist());
    ppListFiles[2] = Path("gone.ra1");
    EXPECT_FALSE(AllFileListFilesExist());
}

TEST_F(FileListTest, CorrectedListIsWrittenOnlyForTheWholeSet) {
    LoadScans({"a.ra1", "b.ra1"}, {TestScan{}, TestScan{}});
    RebuildFileListFromDataSet(1);
    WriteCorrectedFileList();
    EXPECT_FALSE(platform::fileExists(Path("list_corr.ra1")));
    RebuildFileListFromDataSet(0);
    WriteCorrectedFileList();
    std::ifstream file(Path("list_corr.ra1"));
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::string folder = folder_;
    folder.pop_back();
    EXPECT_EQ(text, "newformat n=1\n" + folder + "\na.ra1\nb.ra1\n");
    // The list it wrote reads back as the same names.
    ListFileContents contents;
    ASSERT_TRUE(ReadListFile(Path("list_corr.ra1"), contents));
    EXPECT_EQ(contents.folder, folder);
    EXPECT_EQ(contents.names, (std::vector<std::string>{"a.ra1", "b.ra1"}));
}

// A scan added from another folder keeps its own file in the list; a list
// file, which names one folder, is not written for such a set, and says why.
TEST_F(FileListTest, ScansOfTwoFoldersAreListedByTheirFilesAndWriteNoList) {
    LoadScans({"a.ra1", "b.ra1"}, {TestScan{}, TestScan{}});
    const std::string other = Path("other/");
    std::filesystem::create_directories(other);
    TestScan later;
    later.time = 2000;
    const std::string added = WriteScan("other/a.ra1", later);
    AddMoreFiles(nullptr, SelectionFromPaths({added}));
    ASSERT_EQ(nScans, 3);
    RebuildFileListFromDataSet(0);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{Path("a.ra1"), Path("b.ra1"), added}));
    EXPECT_EQ(SecondFolderAmong(ppListFiles, nListFiles), other);
    EXPECT_FALSE(WriteCorrectedFileList());
    EXPECT_FALSE(platform::fileExists(Path("list_corr.ra1")));
    EXPECT_EQ(CaptionOf("the list file " + Path("list_corr.ra1") +
                        " is not written: the scans come from more than one folder (" + folder_ +
                        " and " + other + "), and a list file names its scans in one folder"),
              "LIST FILE");
}

TEST_F(FileListTest, AnUncreatableCorrectedListIsReported) {
    ppListFiles = {"", "/no/such/folder/a.ra1"};
    nListFiles = 1;
    nScans = 1;
    WriteCorrectedFileList();
    nScans = 0;
    EXPECT_TRUE(session_.shownBox("Attention: could not open /no/such/folder/list_corr.ra1"));
}
