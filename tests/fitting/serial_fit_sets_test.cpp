// The file of sets of a monitored series: its lines in both kinds, the scan
// files a line names, the end file and the names old files are moved to.
#include "fitting/serial_fit_sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// Every row is parsed into a vector that already holds one entry, so the table pins down both
// outcomes: success replaces what the vector held, and refusal leaves it as it was, even when good
// lines came before the bad one. Lines of blanks alone add no set.
TEST(SerialSetsParsing, LinesOfBothKinds) {
    const struct {
        const char* what;
        const char* text;
        // In list mode a whole line is one path, blanks included, stored as the prefix with an
        // empty extension and zero numbers. Otherwise blanks split the line into prefix,
        // extension, first, last and step.
        bool listMode;
        bool ok;
        std::vector<SerialSetLine> sets;
    } cases[] = {
        {"three lines, each ending with a newline, in file order",
         "a RA1 1 20 5\nb RA2 3 9 2\nc RA3 1 2 1\n",
         false,
         true,
         {{"a", "RA1", 1, 20, 5}, {"b", "RA2", 3, 9, 2}, {"c", "RA3", 1, 2, 1}}},
        {"a last line without newline is a set",
         "a RA1 1 20 5\nb RA2 3 9 2",
         false,
         true,
         {{"a", "RA1", 1, 20, 5}, {"b", "RA2", 3, 9, 2}}},
        {"CR LF and blank lines",
         "a RA1 1 20 5\r\n\r\n  \nb RA2 3 9 2\r\n",
         false,
         true,
         {{"a", "RA1", 1, 20, 5}, {"b", "RA2", 3, 9, 2}}},
        {"None is an empty prefix", "xNonex RA1 1 20 5\n", false, true, {{"", "RA1", 1, 20, 5}}},
        {"what follows five fields is left",
         "a RA1 1 20 5 and more\n",
         false,
         true,
         {{"a", "RA1", 1, 20, 5}}},
        {"signed numbers", "a RA1 -2 +7 3\n", false, true, {{"a", "RA1", -2, 7, 3}}},
        {"four fields", "a RA1 1 20\n", false, false, {}},
        {"a word for a number", "a RA1 1 x 5\n", false, false, {}},
        {"a number run into a word", "a RA1 1x 20 5\n", false, false, {}},
        {"one field", "a\n", false, false, {}},
        {"a bad line after good ones refuses all", "a RA1 1 20 5\nb\n", false, false, {}},
        {"list files, a path with blanks kept whole",
         "/runs/exp 2/list.ra1\n/runs/list.ra2",
         true,
         true,
         {{"/runs/exp 2/list.ra1", "", 0, 0, 0}, {"/runs/list.ra2", "", 0, 0, 0}}},
        {"a list path with None", "/runs/None/list.ra1\n", true, true, {{"", "", 0, 0, 0}}},
        {"nothing", "", false, true, {}},
    };
    for (const auto& c : cases) {
        // The "kept" entry must survive a refusal and be gone after a success. For the empty text
        // the expected size is 0, which shows that a successful parse clears the vector even when
        // it adds nothing.
        std::vector<SerialSetLine> sets = {{"kept", "", 0, 0, 0}};
        EXPECT_EQ(ParseSerialSets(c.text, c.listMode, sets), c.ok) << c.what;
        if (!c.ok) {
            // ASSERT rather than EXPECT, because sets[0] on the next line must not be read from an
            // empty vector.
            ASSERT_EQ(sets.size(), 1u) << c.what;
            EXPECT_EQ(sets[0].prefix, "kept") << c.what;
            continue;
        }
        // Equal sizes are required before the loop, which indexes c.sets by the size of the parsed
        // vector.
        ASSERT_EQ(sets.size(), c.sets.size()) << c.what;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            EXPECT_EQ(sets[k].prefix, c.sets[k].prefix) << c.what;
            EXPECT_EQ(sets[k].extension, c.sets[k].extension) << c.what;
            EXPECT_EQ(sets[k].first, c.sets[k].first) << c.what;
            EXPECT_EQ(sets[k].last, c.sets[k].last) << c.what;
            EXPECT_EQ(sets[k].step, c.sets[k].step) << c.what;
        }
    }
}

// A number that is no whole number (a step of 1e300 was once read as 1)
// refuses the file, naming the line and the value as written.
TEST(SerialSetsParsing, ANumberThatIsNoWholeNumberIsRefusedAndNamed) {
    const struct {
        const char* text;
        std::string refusal;
    } cases[] = {
        {"a RA1 1 20 1e300\n", "line 1: 1e300 is not a whole number"},
        {"a RA1 1 20 5\n\nb RA2 1 9 1e300\n", "line 3: 1e300 is not a whole number"},
        {"a RA1 1 20 nan\n", "line 1: nan is not a whole number"},
        {"a RA1 99999999999 20 1\n", "line 1: 99999999999 is not a whole number"},
        {"a RA1 1.5 20 1\n", "line 1: 1.5 is not a whole number"},
        {"a RA1 1 20\n", "line 1: a RA1 1 20 holds fewer than five fields"},
    };
    for (const auto& c : cases) {
        std::vector<SerialSetLine> sets;
        std::string refusal;
        EXPECT_FALSE(ParseSerialSets(c.text, false, sets, &refusal)) << c.text;
        EXPECT_EQ(refusal, c.refusal);
        // The second row has a good line ahead of the bad one, so an empty vector here means that
        // good line was not stored either.
        EXPECT_TRUE(sets.empty());
    }
}

// Each test gets a fixture of its own, whose session supplies the folder for the scan files. Touch
// writes the files and Numbers turns the returned paths back into scan numbers, so the
// expectations can be plain lists of integers.
class SerialSetScanFiles : public ::testing::Test {
  protected:
    // Numbers are padded to five digits, so 3 becomes run_00003.RA1. Numbers relies on that fixed
    // width when it reads them back.
    void Touch(const std::vector<int>& numbers, const std::string& ext = "RA1") {
        for (int k : numbers) {
            char name[32];
            std::snprintf(name, sizeof name, "run_%05d.%s", k, ext.c_str());
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before the code under test looks for it.
            std::ofstream(folder + name) << "scan";
        }
    }
    std::vector<int> Numbers(const std::vector<std::string>& files) const {
        std::vector<int> numbers;
        for (const std::string& file : files) {
            EXPECT_EQ(file.rfind(folder + "run_", 0), 0u) << file;
            // Skips the folder and the four characters of "run_", then reads the five digits:
            // "00011" gives 11. The check above does not stop the loop, so a path with another
            // prefix is reported and still cut at the same place.
            numbers.push_back(std::stoi(file.substr(folder.size() + 4, 5)));
        }
        return numbers;
    }
    // Must stay declared before folder, whose initializer calls session.tempFolder(); members are
    // initialized in the order of declaration.
    platform::headless::Session session;
    std::string folder = session.tempFolder() + "/";
};

// Steps of N3 from each file found; a missing number is passed by single
// steps; the last number ends the set.
TEST_F(SerialSetScanFiles, StepsFromEachFileFoundAndSingleStepsPastMissingOnes) {
    // From 2 by 5: 2 is missing, 3 is found, 8 to 10 are missing, 11 and 16 are found, and 21
    // would pass the end, so the last number 20 is tried instead.
    Touch({1, 6, 11, 16, 20, 3});
    const struct {
        const char* what;
        SerialSetLine line;
        std::vector<int> numbers;
        // Counted apart from the returned files: for 16-19 by 5, file 16 is found, the next step
        // is cut to 19, which is missing, and the list comes back empty while the count stays 1.
        int found;
    } cases[] = {
        {"1-20 by 5", {"run_", "RA1", 1, 20, 5}, {1, 6, 11, 16, 20}, 5},
        {"2-20 by 5: 2 missing, 3, then 8-10 missing, 11",
         {"run_", "RA1", 2, 20, 5},
         {3, 11, 16, 20},
         4},
        {"one at the last number", {"run_", "RA1", 20, 20, 1}, {20}, 1},
        {"a step below 1 never advances", {"run_", "RA1", 1, 20, 0}, {}, 0},
        {"a negative step", {"run_", "RA1", 1, 20, -5}, {}, 0},
        {"one file found before a missing last number", {"run_", "RA1", 16, 19, 5}, {}, 1},
        {"first after last", {"run_", "RA1", 20, 1, 1}, {}, 0},
        {"another extension", {"run_", "RA2", 1, 20, 5}, {}, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at values no row expects, so they match only if the call writes them.
        bool tooMany = true;
        int found = -1;
        const std::vector<std::string> files =
            SerialSetFiles(folder, c.line, 1000, &tooMany, &found);
        EXPECT_EQ(Numbers(files), c.numbers) << c.what;
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_FALSE(tooMany) << c.what;
    }
}

TEST_F(SerialSetScanFiles, TheTableCapacityEndsASet) {
    // Four files against a capacity of 3: the first three are still returned, and the flag tells
    // the caller that the set was cut short.
    Touch({1, 2, 3, 4});
    bool tooMany = false;
    int found = 0;
    const auto files = SerialSetFiles(folder, {"run_", "RA1", 1, 4, 1}, 3, &tooMany, &found);
    EXPECT_EQ(Numbers(files), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(tooMany);
}

// A set whose results were not written carries -1 in every field, which no
// result holds, even where a fit's values were recorded for it.
TEST(DistFinis, ALinePerSetWithMinusOneForSetsNotWritten) {
    std::vector<MonitoredSet> sets(2);
    // Both sets get the same values, so the written flag alone accounts for the -1 fields in the
    // second line.
    for (MonitoredSet& set : sets) {
        set.rmsd = 0.0051f;
        set.meniscus = 6.0125f;
        set.ff0 = 1.25f;
    }
    sets[0].name = "run_RA1";
    sets[0].written = true;
    sets[1].name = "run_RA2";
    EXPECT_EQ(DistFinisText(sets),
              "run_RA1\t0.005100\t6.012500\t1.250000\n"
              "run_RA2\t-1.000000\t-1.000000\t-1.000000\n");
    // Without sets the text is empty; there is no heading line.
    EXPECT_EQ(DistFinisText({}), "");
}

TEST_F(SerialSetScanFiles, OldFilesMoveToTheFirstFreeNumberedName) {
    std::ofstream(folder + "listOfLists.txt") << "old";
    std::ofstream(folder + "listOfLists(1).txt") << "older";
    int number = 0;
    // The second argument is the number the search starts from: (1) is taken, so (2) is returned,
    // and number reports the choice.
    EXPECT_EQ(NumberedFreeName(folder + "listOfLists.txt", 1, &number),
              folder + "listOfLists(2).txt");
    EXPECT_EQ(number, 2);
    EXPECT_EQ(NumberedFreeName(folder + "SerialFit.pptx", 2, &number),
              folder + "SerialFit(2).pptx");
    // A start of 0 yields (1), not the bare name, although no SerialFit.pptx exists in the folder.
    // The result always carries a number in these cases.
    EXPECT_EQ(NumberedFreeName(folder + "SerialFit.pptx", 0, &number),
              folder + "SerialFit(1).pptx");
    EXPECT_EQ(number, 1);
}

}  // namespace
