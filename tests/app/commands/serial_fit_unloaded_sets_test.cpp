// The series of fits on sets that do not load, end to end as a user meets
// them: the scans loaded by "Load New Files", then a series. A set that does
// not load is skipped: nothing is written for it, no folder is made, the set
// loaded before stays, and one box at the end names every skipped set. The
// folder tree after a series is the tree before it, apart from the files of
// the sets that loaded. Escape ends a series after the set under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/failed_command_checks.h"
#include "data/corvane_export.h"
#include "platform/window.h"
#include "tests/app/commands/serial_fit_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

using Tree = std::map<std::string, std::string>;
using failedcommand::ChangedFiles;
using failedcommand::FilesBelow;

class SeriesOnUnloadedSets : public serialtest::SerialFitFixture {
  protected:
    // The eight scans of a generated cell moved into a folder of their own
    // and renamed to cell 1 there.
    std::vector<std::string> CellInFolder(int cell, float s, const std::string& where) {
        fs::create_directories(where);
        std::vector<std::string> moved;
        for (const std::string& path : GenerateCell(cell, s)) {
            std::string name = fs::path(path).filename().string();
            name.back() = '1';
            moved.push_back(where + name);
            fs::rename(path, moved.back());
        }
        return moved;
    }

    std::vector<std::string> BoxesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& box : BoxTexts()) {
            if (box.find(text) != std::string::npos) {
                found.push_back(box);
            }
        }
        return found;
    }

    static constexpr const char* kSkipped = "sets that could not be loaded were skipped";
};

// "Serialize Fit by Cell or dir#" with its default answers (cells 1-7,
// folders 1-7, experiment files "xpN.xp") beside a run folder with no set
// there: 49 sets are skipped in one box and nothing is written. Over
// folders 1-7 with set 3 there, only its folder gains files and it is the
// set loaded at the end.
TEST_F(SeriesOnUnloadedSets, SetsThatDoNotLoadAreSkippedAndNamedAndNothingIsWrittenForThem) {
    const std::string run = folder + "run/";
    const std::vector<std::string> loaded = CellInFolder(1, 3.0f, run);
    const std::string three = folder + "3/";
    const std::vector<std::string> third = CellInFolder(3, 6.0f, three);
    const auto defaults = [](platform::headless::Session& s) {
        s.answer(IdYes, "incremental cell number?")
            .answer(IdYes, "incremental highest subdirectory?")
            .answer(IdYes, "load xpfile with incremental name")
            .answer(IdNo, "restore TI & RI noise")
            .enterShown()
            .enterShown()
            .enterShown()
            .enterShown()
            .answer(IdYes, "fit each set?")
            .answer(IdNo, "restore previous params if available?");
    };
    const auto foldersOnly = [](platform::headless::Session& s) {
        s.answer(IdNo, "incremental cell number?")
            .answer(IdYes, "incremental highest subdirectory?")
            .answer(IdYes, "load xpfile with incremental name")
            .answer(IdNo, "restore TI & RI noise")
            .enterShown()
            .enterShown()
            .answer(IdYes, "fit each set?")
            .answer(IdNo, "restore previous params if available?");
    };
    const struct {
        const char* what;
        bool setThreeThere;
        std::function<void(platform::headless::Session&)> answers;
        std::size_t skipped;
        std::string changedOnlyIn;  // the folder of the set that loaded
    } cases[] = {
        {"default answers, no set there", false, defaults, 49, ""},
        {"folders 1-7, set 3 there", true, foldersOnly, 6, three},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(three + "xp3.xp");
        if (c.setThreeThere) {
            LoadDirectly(third);
            // The experiment file of set 3 as a series writes it, without the
            // questions of the interactive export.
            bBatchMode = 1;
            ASSERT_TRUE(ExportCorvaneExperiment(window.get(), (three + "xp3.xp").c_str()));
            bBatchMode = 0;
        }
        LoadWithTheCommand(loaded);
        SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
        session.clearTranscript();
        const Tree before = FilesBelow(folder);
        c.answers(session);
        Command(593);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(BoxesWith("could not open").empty()) << session.transcriptText();
        const std::vector<std::string> said = BoxesWith(kSkipped);
        ASSERT_EQ(said.size(), 1u) << session.transcriptText();
        EXPECT_EQ(CaptionOf(kSkipped), "SERIALIZE FIT");
        EXPECT_NE(said[0].find(folder + "1/xp1.xp"), std::string::npos) << said[0];
        const std::size_t lines = std::size_t(std::count(said[0].begin(), said[0].end(), '\n'));
        if (c.skipped > 10) {
            EXPECT_EQ(lines, 11u) << said[0];
            EXPECT_NE(said[0].find("\nand " + std::to_string(c.skipped - 10) + " more"),
                      std::string::npos)
                << said[0];
        } else {
            EXPECT_EQ(lines, c.skipped) << said[0];
        }
        EXPECT_EQ(bBatchMode, 0);
        for (const std::string& path : ChangedFiles(before, FilesBelow(folder))) {
            EXPECT_FALSE(c.changedOnlyIn.empty()) << "written for no set: " << path;
            EXPECT_EQ(path.rfind(c.changedOnlyIn, 0), 0u) << "outside the loaded set: " << path;
        }
        ASSERT_EQ(nScans, 8);
        EXPECT_EQ(szDataFolder, c.setThreeThere ? three : run) << "the last set that loaded";
        if (c.setThreeThere) {
            EXPECT_TRUE(fs::exists(three + "data_ra1.xp"));
            ASSERT_EQ(TmpLoadBestParams(window.get(), three + "~tmppars.ra1"), 1);
            EXPECT_NEAR(DiscreteSpecies.pS[1], 6.0f, 0.005f * 6.0f);
        }
    }
}

// Cells by name: cell 2's files are there but are no scans. Cell 2 is
// skipped and named, nothing is written for it; cells 1 and 3 are fitted.
TEST_F(SeriesOnUnloadedSets, ACellWhoseFilesDoNotReadIsSkippedAndNamed) {
    const std::vector<std::string> first = GenerateCell(1, 3.0f);
    GenerateCell(3, 6.0f);
    for (int k = 1; k <= 8; ++k) {
        WriteFile(folder + "0000" + std::to_string(k) + ".ra2", "no scan\n");
    }
    LoadWithTheCommand(first);
    SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
    session.clearTranscript();
    const Tree before = FilesBelow(folder);
    session.answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("3")
        .answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<std::string> said = BoxesWith(kSkipped);
    ASSERT_EQ(said.size(), 1u) << session.transcriptText();
    EXPECT_NE(said[0].find(folder + "00001.ra2"), std::string::npos) << said[0];
    EXPECT_EQ(BoxesWith(".ra2").size(), 1u) << "no box of its own for the unreadable cell\n"
                                            << session.transcriptText();
    for (const std::string& path : ChangedFiles(before, FilesBelow(folder))) {
        EXPECT_EQ(path.find("ra2"), std::string::npos) << "written for the skipped cell: " << path;
    }
    EXPECT_NEAR(FittedSOf(1), 3.0f, 0.005f * 3.0f);
    EXPECT_NEAR(FittedSOf(3), 6.0f, 0.005f * 6.0f);
}

// Escape pressed while the first of three cells is fitted ends the series
// with that cell (its stopped fit leaves no results), without a question.
TEST_F(SeriesOnUnloadedSets, EscapeEndsTheSeriesAfterTheSetUnderWay) {
    const std::vector<std::string> first = GenerateCell(1, 3.0f);
    GenerateCell(2, 4.4f);
    GenerateCell(3, 6.0f);
    LoadWithTheCommand(first);
    SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
    session.clearTranscript();
    for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
        platform::Message key;
        key.kind = kind;
        key.code = platform::KeyEscape;
        session.postAfterPolls(5, key);
    }
    session.answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("3")
        .answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(BoxesWith("stop series?").empty());
    EXPECT_FALSE(Exists("data_ra2.xp"));
    EXPECT_FALSE(Exists("data_ra3.xp"));
    EXPECT_EQ(bBatchMode, 0);
}

// "Serialize Fit by list.* File" after a load of every file of the folder,
// an old list and the distribution grid file among them: the list the load
// writes names the scans alone, the series fits them, and a list naming
// missing files is skipped and named; the loaded set is the one of the list
// that loaded, and only its files and the summaries are written.
TEST_F(SeriesOnUnloadedSets, AListSeriesAfterLoadingEveryFileOfTheFolder) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    std::vector<std::string> every;
    for (int k = 1; k <= 8; ++k) {
        every.push_back(folder + "0000" + std::to_string(k) + ".ra1");
    }
    WriteFile(folder + "sdist.ra1", "1.0\n2.0\n");
    WriteFile(folder + "list.ra1", "newformat n=1\n" + folder.substr(0, folder.size() - 1) +
                                       "\n00001.ra1\nlist.ra1\nsdist.ra1\n");
    every.push_back(folder + "list.ra1");
    every.push_back(folder + "sdist.ra1");
    std::sort(every.begin(), every.end());
    LoadWithTheCommand(every);
    std::string expectedList = "newformat n=1\n" + folder.substr(0, folder.size() - 1) + "\n";
    for (int k = 1; k <= 8; ++k) {
        expectedList += "0000" + std::to_string(k) + ".ra1\n";
    }
    EXPECT_EQ(Text("list.ra1"), expectedList);
    WriteFile(folder + "list.rb1", "newformat n=1\n" + folder.substr(0, folder.size() - 1) +
                                       "\nmissing1.rb1\nmissing2.rb1\n");
    Command(213);
    ASSERT_NE(pContiDistCurve, nullptr);
    session.clearTranscript();
    const Tree before = FilesBelow(folder);
    session.answer(IdNo, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdNo, "overwrite the right fitting limit?")
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdNo, "with automatic integration?");
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::vector<std::string> said = BoxesWith(kSkipped);
    ASSERT_EQ(said.size(), 1u) << session.transcriptText();
    EXPECT_NE(said[0].find(folder + "list.rb1"), std::string::npos) << said[0];
    EXPECT_EQ(Text("summary.txt").find("list.rb1"), std::string::npos);
    EXPECT_NE(Text("summary.txt").find("#1 - " + folder + "list.ra1: no integrations"),
              std::string::npos)
        << Text("summary.txt");
    const std::set<std::string> written = {"summary.txt",
                                           "idswsig.txt",
                                           "distribution.ra1",
                                           "ff0.ra1",
                                           "data_ra1.xp",
                                           "from_velmor_series_ra1.corvane",
                                           "from_velmor_series_ra1.corvane_PAR",
                                           "~tmppars.ra1",
                                           "ScanRms.dat"};
    for (const std::string& path : ChangedFiles(before, FilesBelow(folder))) {
        EXPECT_TRUE(written.count(fs::path(path).filename().string())) << path;
    }
    EXPECT_TRUE(Exists("distribution.ra1"));
    ASSERT_EQ(nScans, 8) << "the set of list.ra1 stays loaded";
    EXPECT_EQ(ppFileNames[1].substr(ppFileNames[1].size() - 4), ".ra1");
}

}  // namespace
