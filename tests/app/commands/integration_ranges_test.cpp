// Integration ranges from a file: switching them on and off (644) with the
// default setting, the pointer file and the preference entry that reads it,
// the listed ranges integrated by the integration button into the report,
// "integrals.dat" and the clipboard table, and the failures said.
#include "app/commands/integration_ranges.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "state/preference_settings.h"
#include "tests/app/distribution_commands_fixture.h"

namespace plot_mouse_test {
namespace {

using platform::headless::Event;

// Drives integration over listed ranges from files on disk to what the user gets. A test writes a
// range file and a pointer file holding its path, sets the switch or sends command 644, then
// starts the integration by the button or by a direct call. Results are read back from the report
// file, from the session's recorded events and from the returned values. The ranges, their file
// name and the switch are program globals, so the files and the switch must be in place before the
// call under test.
class IntegrationRangesTest : public DistributionCommandsTest {
  protected:
    void SetUp() override {
        DistributionCommandsTest::SetUp();
        // The trailing slash matters: file names are appended to this folder by plain
        // concatenation, here and in the expected texts.
        dataFolder_ = session.programFolder() + "/data/";
        std::filesystem::create_directories(dataFolder_);
        // Points the program at the same folder the helpers read, so the report it writes is the
        // one Report() finds.
        szDataFolder = dataFolder_;
    }
    // These globals outlive the fixture object; ranges left loaded here would still be there for
    // the next test in the same process.
    void TearDown() override {
        ppIntegrRanges.clear();
        szIntegrRangeDataFile.clear();
        bIntegrRangesLoaded = false;
        DistributionCommandsTest::TearDown();
    }
    // A range file with the given text, named in the pointer file.
    std::string UseRanges(const std::string& text) {
        const std::string path = dataFolder_ + "ranges.dat";
        // Both streams are temporaries, closed at the end of their statement, so the text is on
        // disk before the program opens either file.
        std::ofstream(path, std::ios::binary) << text;
        std::ofstream(szIntegrRangeFile, std::ios::binary) << path;
        return path;
    }
    // Gives an empty string when the file cannot be opened, so a missing report shows up as a
    // failed search for expected text. Binary mode keeps line ends as written.
    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::string Report() { return ReadFile(dataFolder_ + "integrals.dat"); }
    // The latest copy counts; with nothing copied the result is empty, and the first number read
    // from it fails.
    std::string Clipboard() {
        const auto copies = session.events(Event::Kind::ClipboardText);
        return copies.empty() ? std::string{} : copies.back().text;
    }
    std::string dataFolder_;
};

TEST_F(IntegrationRangesTest, TheButtonIntegratesEveryListedRange) {
    UseRanges("1 3\n3 10\n10 20\n");
    // Setting the switch directly bypasses command 644 and its dialogs. The ranges are not loaded
    // yet at this point; pressing the button has to bring them in through the pointer file.
    bIntegrRangesFromFile = 1;
    ASSERT_TRUE(pIntegrateButton);
    PressButton(*pIntegrateButton);
    const std::string report = Report();
    EXPECT_NE(report.find("automatic integration limits are switched on, using file"),
              std::string::npos);
    EXPECT_NE(report.find("1: from 1.00S to 3.00S\n\t c = 0.2"), std::string::npos) << report;
    EXPECT_NE(report.find("(this is considered total for following % amounts)"), std::string::npos);
    EXPECT_NE(report.find("2: from 3.00S to 10.00S\n"), std::string::npos);
    EXPECT_NE(report.find("% of c in range #1), sw = "), std::string::npos);
    EXPECT_NE(report.find("3: from 10.00S to 20.00S\n"), std::string::npos);
    const auto opened = session.events(Event::Kind::OpenTextFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, dataFolder_ + "integrals.dat");
    // Five columns per range: s-min, s-max, c, % of range 1, sw; range 2
    // holds half of the first peak and all of the second: 0.8 / 0.2 = 400 %.
    std::istringstream table(Clipboard());
    float a, b, c, percent, sw;
    ASSERT_TRUE(table >> a >> b >> c >> percent >> sw);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(c, 0.2f, 0.002f);
    EXPECT_NEAR(percent, 100.0f, 1e-3f);
    ASSERT_TRUE(table >> a >> b >> c >> percent >> sw);
    EXPECT_NEAR(c, 0.8f, 0.003f);
    // The margin is wide because the percentage inherits the error of range 1: with c = 0.202
    // there instead of 0.2, 0.8 / 0.202 is already about 396 %.
    EXPECT_NEAR(percent, 400.0f, 4.0f);
    ASSERT_TRUE(table >> a >> b >> c >> percent >> sw);
    EXPECT_FLOAT_EQ(b, 20.0f);
    EXPECT_NEAR(c, 0.0f, 1e-4f);
    // Three rows of five numbers have been consumed, so a further number would mean an extra range
    // or column.
    EXPECT_FALSE(table >> a);
    // The button says "integrate" again and no rectangle is armed.
    EXPECT_FALSE(pIntegrateButton->bOn);
    EXPECT_FALSE(bIntegrationRangeRequested);
}

TEST_F(IntegrationRangesTest, AFirstRangeWithoutSignalGivesNoPercentages) {
    // Nothing lies between 16 and 18, so range 1 has c = 0 and cannot serve as the divisor for
    // range 2, which takes in the whole first peak (0.4).
    UseRanges("16 18\n1.5 5\n");
    bIntegrRangesFromFile = 1;
    ASSERT_TRUE(IntegrateListedRanges(*window));
    const std::string report = Report();
    EXPECT_NE(report.find("2: from 1.50S to 5.00S\n\t c = 0.4"), std::string::npos) << report;
    // An empty report would pass this too; the search for range 2 above rules that out.
    EXPECT_EQ(report.find("% of c in range #1"), std::string::npos);
    std::istringstream table(Clipboard());
    float a, b, c, percent, sw;
    ASSERT_TRUE(table >> a >> b >> c >> percent >> sw);
    EXPECT_FLOAT_EQ(c, 0.0f);
    ASSERT_TRUE(table >> a >> b >> c >> percent >> sw);
    // The table keeps its percentage column and holds 0 there, so the reader still finds five
    // numbers per row.
    EXPECT_FLOAT_EQ(percent, 0.0f);
}

TEST_F(IntegrationRangesTest, APairWrittenHighToLowIsTheSameRange) {
    UseRanges("1.5 5\n5 1.5\n");
    bIntegrRangesFromFile = 1;
    std::string report;
    // Loading comes first because it fills the list and the file name handed to IntegrateRanges.
    ASSERT_TRUE(LoadIntegrationRanges());
    const auto results = IntegrateRanges(ppIntegrRanges, szIntegrRangeDataFile, report);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_GT(results[0].c, 0.39f);
    // Reversed limits must not flip the sign: both rows give about 0.4, hence 0.4 / 0.4 = 100 %
    // for the second.
    EXPECT_FLOAT_EQ(results[1].c, results[0].c);
    EXPECT_FLOAT_EQ(results[1].sw, results[0].sw);
    EXPECT_NEAR(results[0].sw, 3.0f, 0.01f);
    EXPECT_NEAR(results[1].percentOfFirst, 100.0f, 1e-3f);
}

TEST_F(IntegrationRangesTest, AnUnwritableReportIsSaidAndNothingIsCopied) {
    UseRanges("1 3\n");
    bIntegrRangesFromFile = 1;
    // This subfolder is not created, and opening a file for writing does not create folders, so
    // the report cannot be opened.
    szDataFolder = dataFolder_ + "missing/";
    EXPECT_FALSE(IntegrateListedRanges(*window));
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(
        boxes.back().text.find("could not open file " + szDataFolder + "integrals.dat for writing"),
        std::string::npos);
    EXPECT_EQ(boxes.back().caption, "ERROR");
    EXPECT_TRUE(session.events(Event::Kind::ClipboardText).empty());
    EXPECT_TRUE(session.events(Event::Kind::OpenTextFile).empty());
}

TEST_F(IntegrationRangesTest, SwitchingOnChoosesAFileAndStoresTheDefault) {
    const std::string path = UseRanges("1 3\n3 10\n");
    // Removes the pointer file but keeps the range file, so the pointer checked below must have
    // been written by the command.
    std::filesystem::remove(szIntegrRangeFile);
    // Replies are queued before the command runs, since its dialogs take them while it is
    // executing.
    session.choose({path}).answer(platform::IdYes, "switching on integration range from file");
    Command(644);
    EXPECT_TRUE(bIntegrRangesFromFile);
    EXPECT_TRUE(shown().isChecked(644));
    EXPECT_EQ(ReadFile(szIntegrRangeFile), path);
    ASSERT_EQ(ppIntegrRanges.size(), 2u);
    EXPECT_FLOAT_EQ(ppIntegrRanges[1].sMax, 10.0f);
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "Select 2 col file with s-min/s-max pairs");
    // Entry 10 of the preference file now switches the ranges on at start.
    bIntegrRangesFromFile = 0;
    // Emptied so that two ranges afterwards prove the file was read again.
    ppIntegrRanges.clear();
    ASSERT_TRUE(ReadProgramPreferences());
    EXPECT_TRUE(bIntegrRangesFromFile);
    EXPECT_EQ(ppIntegrRanges.size(), 2u);

    session.answer(platform::IdYes, "switching off integration range from file");
    Command(644);
    EXPECT_FALSE(bIntegrRangesFromFile);
    EXPECT_FALSE(shown().isChecked(644));
    // An entry still stored as on would switch the ranges back on here, as the earlier read did.
    ASSERT_TRUE(ReadProgramPreferences());
    EXPECT_FALSE(bIntegrRangesFromFile);
}

TEST_F(IntegrationRangesTest, AnUnreadableRangeFileLeavesTheRangesOff) {
    const std::string path = UseRanges("not a number\n");
    session.choose({path});
    Command(644);
    EXPECT_FALSE(bIntegrRangesFromFile);
    EXPECT_FALSE(shown().isChecked(644));
    EXPECT_FALSE(bIntegrRangesLoaded);
    // One box says the problem, with the file's name.
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "could not load distribution ranges from file " + path);
    EXPECT_EQ(boxes[0].caption, "SET INTEGRATION RANGE");
    // A cancelled dialog changes nothing either, and says nothing.
    session.clearTranscript();
    session.cancel();
    Command(644);
    EXPECT_FALSE(bIntegrRangesFromFile);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

// Range files with a line that holds one number (or none): one box for the
// problem; the valid pairs are kept and the lines without a pair named.
TEST_F(IntegrationRangesTest, ALineWithoutAPairIsLeftOutAndSaidOnce) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<float> maxima;  // s-max of the ranges kept
        const char* said;           // the one box, after the file's path
    };
    const std::vector<Case> cases = {
        {"one number, then a pair",
         "1.5\n1.5 5\n",
         {5.0f},
         ": line 1 holds no s-min/s-max pair and is left out"},
        {"pairs around a line of text and a blank line",
         "1 3\nrange\n\n3 10\n7\n",
         {3.0f, 10.0f},
         ": lines 2, 5 hold no s-min/s-max pair and are left out"},
        {"one number alone", "1.5\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        const std::string path = UseRanges(c.text);
        // One valid pair is enough for success; the load fails when none is left.
        EXPECT_EQ(LoadIntegrationRanges(), !c.maxima.empty());
        ASSERT_EQ(ppIntegrRanges.size(), c.maxima.size());
        for (std::size_t k = 0; k < c.maxima.size(); ++k) {
            EXPECT_FLOAT_EQ(ppIntegrRanges[k].sMax, c.maxima[k]);
        }
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        // With no pair kept, the general load failure replaces the list of lines, so the empty
        // text of the last case is not used.
        EXPECT_EQ(boxes[0].text, c.maxima.empty()
                                     ? "could not load distribution ranges from file " + path
                                     : path + c.said);
        EXPECT_EQ(boxes[0].caption, "SET INTEGRATION RANGE");
    }
}

TEST_F(IntegrationRangesTest, WithoutThePointerFileNothingIsLoadedOrSaid) {
    std::filesystem::remove(szIntegrRangeFile);
    EXPECT_FALSE(LoadIntegrationRanges());
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
    // The switch and the pointer file are both required: first the switch is on without the file,
    // then the file exists with the switch off, and both calls return false.
    bIntegrRangesFromFile = 1;
    EXPECT_FALSE(IntegrateListedRanges(*window));
    bIntegrRangesFromFile = 0;
    UseRanges("1 3\n");
    EXPECT_FALSE(IntegrateListedRanges(*window));
}

}  // namespace
}  // namespace plot_mouse_test
