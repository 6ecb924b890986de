// "Serialize Fit by Cell or dir#" (593) as a user meets it: the questions
// that end it before anything is loaded, and a series over cells 1 to 3 of
// generated one-species scans where cell 2 has no files: each set present is
// fitted on its own scans (its "~tmppars" holds the s of its truth) and
// leaves the sibling program's files; the missing one is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/app/commands/serial_fit_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;

class SerialFitByCell : public serialtest::SerialFitFixture {
  protected:
    // A run-only series over cells 1-2 integrating 1-10 S, with three
    // Monte-Carlo iterations.
    void CofSSeries() {
        session.answer(IdYes, "incremental cell number?")
            .answer(IdNo, "incremental highest subdirectory?")
            .enter("1")
            .enter("2")
            .answer(IdNo, "fit each set?")
            .answer(IdNo, "restore previous params if available?")
            .answer(IdYes, "with automatic integration?")
            .enter("1")
            .enter("10")
            .answer(IdNo, "another integration range?")
            .answer(IdYes, "with Monte-Carlo error analysis?")
            .enter("3");
        Command(593);
        EXPECT_EQ(session.pendingAnswers(), 0u);
    }
};

// Answers that end the command before any set is touched: the loaded scans
// stay, nothing is written and batch mode is off.
TEST_F(SerialFitByCell, QuestionsThatEndTheCommandChangeNothing) {
    LoadDirectly(GenerateCell(1, 4.4f));
    const struct {
        const char* what;
        bool timeCheck;
        std::function<void(platform::headless::Session&)> script;
        const char* box;
    } cases[] = {
        {"time-stamp check kept", true,
         [](auto& s) { s.answer(IdNo, "Need to switch off time stamp check"); }, nullptr},
        {"neither cells nor folders", false,
         [](auto& s) {
             s.answer(IdNo, "incremental cell number?")
                 .answer(IdNo, "incremental highest subdirectory?");
         },
         "nothing to serialize"},
        {"cell range cancelled", false,
         [](auto& s) {
             s.answer(IdYes, "incremental cell number?")
                 .answer(IdNo, "incremental highest subdirectory?")
                 .enter("1")
                 .cancel();
         },
         nullptr},
    };
    for (const auto& c : cases) {
        bCheckTimeStamps = c.timeCheck;
        session.clearTranscript();
        c.script(session);
        Command(593);
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.what;
        EXPECT_EQ(nScans, 8) << c.what;
        EXPECT_EQ(bBatchMode, 0) << c.what;
        EXPECT_EQ(bSerialRestoreParams, 0) << c.what;
        EXPECT_EQ(bCheckTimeStamps, c.timeCheck) << c.what;
        EXPECT_FALSE(Exists("data_ra1.xp")) << c.what;
        if (c.box) {
            EXPECT_EQ(CaptionOf(c.box), "SERIALIZE FIT") << c.what;
        }
    }
}

TEST_F(SerialFitByCell, EachCellIsFittedOnItsOwnScansAndAMissingCellIsSkipped) {
    GenerateCell(3, 6.0f);
    LoadDirectly(GenerateCell(1, 3.0f));
    SpeciesOne(4.0f, 5.0f, true);
    // Only the series' own fits may leave parameter files.
    for (const char* name : {"~tmppars.ra1", "~tmppars.ra3"}) {
        fs::remove(folder + name);
    }
    bCheckTimeStamps = 1;
    session.clearTranscript();
    session.answer(IdYes, "Need to switch off time stamp check")
        .answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("3.7")
        .answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(bBatchMode, 0);
    EXPECT_EQ(bCheckTimeStamps, 1) << "switched on again after the series";
    for (const char* name : {"data_ra1.xp", "from_velmor_series_ra1.corvane", "data_ra3.xp",
                             "from_velmor_series_ra3.corvane"}) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_FALSE(Exists("data_ra2.xp"));
    EXPECT_FALSE(Exists("error.txt"));
    EXPECT_EQ(ppFileNames[1].substr(ppFileNames[1].size() - 4), ".ra3") << "the last set stays";
    EXPECT_NEAR(FittedSOf(1), 3.0f, 0.005f * 3.0f);
    EXPECT_NEAR(FittedSOf(3), 6.0f, 0.005f * 6.0f);
}

// A c(s) series writes for each cell its distribution, f/f0, the integral
// over the range (the loading and s of the cell's species) and the
// Monte-Carlo statistics; when the Monte-Carlo folder cannot be made the set
// records code 7 in "error.txt" instead.
TEST_F(SerialFitByCell, CofSCellsLeaveTheirDistributionIntegralsAndStatistics) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    CofSSeries();
    const struct {
        const char* ext;
        double s;
    } cells[] = {{".ra1", 3.0}, {".ra2", 5.0}};
    for (const auto& cell : cells) {
        const std::string ext = cell.ext;
        const auto distribution = Rows("distribution" + ext);
        ASSERT_GE(distribution.size(), 100u) << ext;
        for (const auto& row : distribution) {
            ASSERT_EQ(row.size(), 2u) << ext;
        }
        EXPECT_EQ(Text("ff0" + ext), "1.250000e+00 \n");
        const auto integrals = Rows("integrals" + ext);
        ASSERT_EQ(integrals.size(), 2u) << ext;
        EXPECT_EQ(Text("integrals" + ext).substr(0, 24), "smin, smax, c, sw, ctot\n");
        ASSERT_EQ(integrals[1].size(), 5u) << ext;
        EXPECT_EQ(integrals[1][0], 1.0);
        EXPECT_EQ(integrals[1][1], 10.0);
        EXPECT_NEAR(integrals[1][2], 0.5, 0.03 * 0.5) << ext;
        EXPECT_NEAR(integrals[1][3], cell.s, 0.02 * cell.s) << ext;
        const auto mc = Rows("MCintegrals" + ext);
        ASSERT_EQ(mc.size(), 2u) << ext;
        ASSERT_EQ(mc[1].size(), 10u) << ext;
        EXPECT_NEAR(mc[1][2], cell.s, 0.02 * cell.s) << "mean sw of the iterations, " << ext;
        EXPECT_LE(mc[1][4], mc[1][5]) << ext;
    }
    EXPECT_TRUE(Exists("MCdata/testdir"));
    EXPECT_FALSE(Exists("error.txt"));

    fs::remove_all(folder + "MCdata");
    std::ofstream(folder + "MCdata") << "a file where the folder would go";
    fs::remove(folder + "MCintegrals.ra1");
    CofSSeries();
    EXPECT_EQ(Text("error.txt"), "could not create MC directory");
    EXPECT_FALSE(Exists("MCintegrals.ra1"));
    EXPECT_TRUE(Exists("integrals.ra1"));
}

}  // namespace
