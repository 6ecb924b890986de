// What the window shows and keeps after a load that failed, was refused or
// met list files: a failed load keeps the loaded set, a refused one changes
// nothing, the program's own list files in a selection of every file are
// left out, an unreadable file is reported with the reason, Add More Files
// starts in the data's folder, and the load draws its progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/load_fixture.h"
#include "app/window/preference_file.h"
#include "app/window/program_paths.h"
#include "app/window/window_buttons.h"
#include "app/wiring/loader_hooks.h"
#include "data/dls_data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/grid_arrays.h"
#include "platform/canvas.h"
#include "plot/distribution_plot.h"
#include "tests/support/dls_text.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class LoadOutcomes : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
    }

    // Loads the paths with Load New Files (step 1).
    void LoadNew(const std::vector<std::string>& paths) {
        session.choose(paths).enter("1");
        Command(200);
    }
};

// A load that cannot succeed is found out before the loaded set is given
// up: the scans, their plots, the caption, the list of the folder and the
// analysis stay, and the box says why.
TEST_F(LoadOutcomes, AFailedLoadKeepsTheLoadedSetItsPlotsAndTitle) {
    LoadNew(NumberedScans(3, "ra1"));
    ASSERT_EQ(nScans, 3);
    const CWINPlot* dataPlot = CurrentPlots.pDataPlot.get();
    ASSERT_NE(dataPlot, nullptr);
    const std::string title = menu().title();
    ASSERT_NE(title, "Sedimentation Analysis");
    const std::string list = ReadFile(folder + "list.ra1");
    ppFit[2][5] = 0.25f;  // the fit of the analysis so far

    WriteFile(folder + "broken.ra4", "not a scan\n");
    WriteFile(folder + "readme.txt", "");
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool switchToEquilibrium;
        std::string box;
    };
    const Case cases[] = {
        {"unreadable among several",
         {WriteScan("a.ra4"), folder + "broken.ra4"},
         false,
         folder + "broken.ra4"},
        {"one empty file in equilibrium mode",
         {folder + "readme.txt"},
         true,
         folder + "readme.txt\nis empty"},
        {"interference with absorbance",
         {WriteScan("a.ra2"), WriteScan("b.ip2")},
         false,
         "mixed data types"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.clearTranscript();
        session.choose(c.paths).enter("1");
        if (c.switchToEquilibrium) {
            session.answer(IdYes, "switch to Equilibrium Data Mode?");
        }
        Command(200);
        EXPECT_TRUE(session.shownBox(c.box));
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1"}));
        EXPECT_EQ(CurrentPlots.pDataPlot.get(), dataPlot);
        EXPECT_EQ(menu().title(), title);
        EXPECT_EQ(ReadFile(folder + "list.ra1"), list);
        EXPECT_FALSE(std::filesystem::exists(folder + "list.ra4"));
        EXPECT_FLOAT_EQ(ppFit[2][5], 0.25f);
        EXPECT_EQ(bEquilibriumData, 0);
    }
}

TEST_F(LoadOutcomes, ARefusedSingleFileChangesNothing) {
    LoadNew(NumberedScans(3, "ra1"));
    const std::string title = menu().title();
    const std::string list = ReadFile(folder + "list.ra1");
    const std::string lastFolder = ReadFile(szLastFolderFile);
    const std::string other = WriteScan("other.ra1", 5000, true, session.programFolder() + "/");
    bDataChanged = 0;
    session.clearTranscript();

    session.choose({other}).enter("4").answer(IdNo, "switch to Equilibrium Data Mode?");
    Command(200);

    EXPECT_TRUE(session.shownBox("only one file selected"));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1"}));
    EXPECT_NE(CurrentPlots.pDataPlot, nullptr);
    EXPECT_EQ(menu().title(), title);
    EXPECT_EQ(ReadFile(folder + "list.ra1"), list);
    EXPECT_FALSE(std::filesystem::exists(session.programFolder() + "/list.ra1"));
    EXPECT_EQ(ReadFile(szLastFolderFile), lastFolder);
    EXPECT_EQ(nLoadEveryNth, 1);
    EXPECT_EQ(bDataChanged, 0);
    EXPECT_EQ(bEquilibriumData, 0);
}

TEST_F(LoadOutcomes, TheListFileOfTheLastLoadIsLeftOutOfASelectionOfEveryFile) {
    std::vector<std::string> paths = NumberedScans(3, "ra1");
    LoadNew(paths);
    ASSERT_TRUE(std::filesystem::exists(folder + "list.ra1"));
    // A list saved under another name is told by its content too.
    WriteFile(folder + "run7.ra1", "NEWFORMAT N=1\n/elsewhere\n00001.ra1\n");
    session.clearTranscript();

    LoadNew({folder + "00001.ra1", folder + "00002.ra1", folder + "00003.ra1", folder + "list.ra1",
             folder + "run7.ra1"});

    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1"}));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

// The files a fit, a run and a load leave in the data folder are left out of
// a selection of every file, whatever they hold, so that the folder reloads.
TEST_F(LoadOutcomes, TheProgramsCompanionFilesAreLeftOutOfASelectionOfEveryFile) {
    const std::vector<std::string> scans = NumberedScans(3, "ra1");
    const std::vector<std::pair<std::string, std::string>> companions = {
        {"~tmppars.ra1", "6.0 7.2 0.01\n1 0 1\n"},
        {"sdist.ra1", "0.1\n0.5\n"},
        {"notes.ra1", "a note\n"},
        {"list.ra1", "not even a list\n"},
        {"00001.~p", "6.0\n"},
        {"00001.not", "a note\n"},
        {"ScanRms.dat", "/data/00001.ra1 \t1.0e-02\n"},
        {"speedsteps.txt", "0 3000 300\n600 50000 300\n"},
    };
    for (const auto& [name, text] : companions) {
        SCOPED_TRACE(name);
        WriteFile(folder + name, text);
        session.clearTranscript();
        std::vector<std::string> all = scans;
        all.insert(all.begin() + 1, folder + name);
        LoadNew(all);
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1"}));
        // A parameter file beside the scans is the previous analysis the
        // load offers; this one holds too few values to be offered.
        std::vector<std::string> said;
        if (name == "~tmppars.ra1") {
            said.push_back("the previous analysis cannot be offered: " + folder + name +
                           " holds 2 values, fewer than 95");
        }
        EXPECT_EQ(BoxTexts(), said) << session.transcriptText();

        // Add More Files leaves them out as well.
        session.clearTranscript();
        session.choose({folder + name, WriteScan("00009.ra1", 9000)});
        Command(226);
        EXPECT_EQ(nScans, 4);
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
        std::filesystem::remove(folder + name);
        std::filesystem::remove(folder + "00009.ra1");
    }
}

// Scans already in the set are left out of Add More Files with one box that
// names them; the others are added.
TEST_F(LoadOutcomes, AddMoreFilesLeavesOutScansAlreadyLoaded) {
    const std::vector<std::string> scans = NumberedScans(3, "ra1");
    LoadNew(scans);
    const std::string fourth = WriteScan("00004.ra1", 4000);
    session.clearTranscript();
    session.choose({scans[0], folder + "./00002.ra1", fourth});
    Command(226);
    EXPECT_EQ(LoadedNames(),
              (std::vector<std::string>{"00001.ra1", "00002.ra1", "00003.ra1", "00004.ra1"}));
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "already loaded, left out:\n00001.ra1\n00002.ra1");
    EXPECT_EQ(boxes[0].caption, "ADD FILES");

    // Nothing new: the set stays as it is.
    session.clearTranscript();
    session.choose({scans[2]});
    Command(226);
    EXPECT_EQ(nScans, 4);
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
}

// A load leaves only what belongs to the data it loaded: the distribution of
// the data before goes with its plot (the data plots take the full height
// again), and light-scattering data, which have no systematic noise, take
// the noise buttons away.
TEST_F(LoadOutcomes, ALoadLeavesNoPictureOfTheDataBefore) {
    const auto showDistribution = [] {
        AllocGridArrays(3);
        for (int i = 1; i <= 3; ++i) {
            ContiArrays[0][i] = static_cast<float>(i);
            ContiArrays[1][i] = 0.5f;
        }
        ShowDistributionPlot();
        ASSERT_TRUE(pContiDistPlot);
        ASSERT_EQ(CurrentPlots.iDataPlotBottom, 350);
    };
    LoadNew(NumberedScans(2, "ra1"));
    showDistribution();
    window->CreateNoiseButtons();

    LoadNew({WriteScan("00003.ra2", 3000), WriteScan("00004.ra2", 4000)});
    ASSERT_EQ(LoadedNames(), (std::vector<std::string>{"00003.ra2", "00004.ra2"}));
    EXPECT_FALSE(pContiDistPlot);
    EXPECT_EQ(nGridArrayPoints, 0);
    EXPECT_EQ(CurrentPlots.iDataPlotBottom, 475);
    EXPECT_EQ(CurrentPlots.iPlotBottom, 950);

    showDistribution();
    window->CreateNoiseButtons();
    DlsTestFile().Write(folder + "d1.dlsdat");
    ASSERT_TRUE(LoadDlsData(window.get(), SelectionFromPaths({folder + "d1.dlsdat"})));
    EXPECT_FALSE(pContiDistPlot);
    EXPECT_FALSE(pRemoveNoiseButton || pRestoreNoiseButton);
    EXPECT_EQ(CurrentPlots.iDataPlotBottom, 475);
}

TEST_F(LoadOutcomes, ASelectionOfListFilesOnlyLoadsNothing) {
    NumberedScans(2, "ra1");
    WriteFile(folder + "list.ra1", "newformat n=1\n" + folder + "\n00001.ra1\n");
    WriteFile(folder + "list_corr.ra1", "newformat n=1\n" + folder + "\n00002.ra1\n");
    LoadNew({folder + "list.ra1", folder + "list_corr.ra1"});
    EXPECT_EQ(CaptionOf("no scan files selected"), "LOAD ERROR");
    EXPECT_EQ(nScans, 0);
}

TEST_F(LoadOutcomes, AddingAListFileAmongScansAddsOnlyTheScans) {
    LoadDirectly(NumberedScans(2, "ra1"));
    const std::vector<std::string> added = WriteScans({"x1.ra1", "x2.ra1"});
    WriteFile(folder + "list.ra1", "newformat n=1\n" + folder + "\nx1.ra1\n");
    session.choose({added[0], folder + "list.ra1", added[1]});
    Command(226);
    EXPECT_EQ(nScans, 4);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

// Stored lists may put the full path of their only file on the folder line.
TEST_F(LoadOutcomes, AListWithTheFullPathOnItsFolderLineLoadsThatFile) {
    NumberedScans(2, "ra1");
    WriteFile(folder + "list.ra1", "newformat n=1\n" + folder + "00002.ra1\n00002.ra1\n");
    session.choose({folder + "list.ra1"});
    Command(200);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"00002.ra1"}));
    EXPECT_EQ(szDataFolder, folder);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

// The box about a file that cannot be read names it and says why.
TEST_F(LoadOutcomes, AnUnreadableFileIsReportedWithTheReason) {
    const struct {
        const char* name;
        const char* content;  // nullptr: the file does not exist
        const char* reason;
    } cases[] = {
        {"missing.ra5", nullptr, "could not be opened"},
        {"empty.ra5", "", "is empty"},
        {"words.ra5", "a description\nno header here\n1 2 3\n", "is not a scan file"},
        {"list.ra5", "newformat n=1\n/data\nscan.ra1\n", "is a list file"},
    };
    for (const auto& c : cases) {
        if (c.content) {
            WriteFile(folder + c.name, c.content);
        }
        session.clearTranscript();
        // As the single file of the equilibrium mode, list files included.
        bEquilibriumData = 1;
        LoadAllData(window.get(), SelectionFromPaths({folder + c.name}));
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, "LOAD ERROR");
        EXPECT_EQ(boxes[0].text.substr(0, folder.size() + std::string(c.name).size()),
                  folder + c.name);
        EXPECT_NE(boxes[0].text.find(c.reason), std::string::npos) << boxes[0].text;
        EXPECT_EQ(nScans, 0);
    }
}

TEST_F(LoadOutcomes, AddMoreFilesStartsInTheFolderOfTheLoadedData) {
    const std::string elsewhere = session.programFolder() + "/other/";
    std::filesystem::create_directories(elsewhere);
    LoadDirectly(
        {WriteScan("a.ra1", 1000, true, elsewhere), WriteScan("b.ra1", 1100, true, elsewhere)});
    SaveLastDataDirectory(folder + "00001.ra1");
    szInitialDataFolder = session.programFolder() + "/";
    session.cancel();
    Command(226);
    FreeDataSet();
    session.cancel();
    Command(226);

    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].text, elsewhere) << "with data: their folder";
    EXPECT_EQ(dialogs[1].text, folder) << "without data: the last folder";
}

// The red part of the progress line reaches the end of its 100-pixel track
// on the row y = 10 once every scan is read.
TEST_F(LoadOutcomes, TheLoadDrawsItsProgressLine) {
    menu().clearDirectDrawing();
    LoadNew(NumberedScans(4, "ra1"));
    ASSERT_EQ(nScans, 4);
    int reddest = -1;
    int redLines = 0;
    for (const auto& drawing : menu().directDrawing()) {
        platform::Pen pen;
        platform::Point at;
        for (const platform::DrawOp& op : drawing->ops()) {
            if (const auto* p = std::get_if<platform::op::SetPen>(&op)) {
                pen = p->pen;
            } else if (const auto* m = std::get_if<platform::op::MoveTo>(&op)) {
                at = m->p;
            } else if (const auto* l = std::get_if<platform::op::LineTo>(&op)) {
                if (pen.color == platform::rgb(255, 0, 0) && at.y == 10 && at.x == 10) {
                    ++redLines;
                    reddest = std::max(reddest, l->p.x);
                }
                at = l->p;
            }
        }
    }
    EXPECT_EQ(redLines, 4) << "one advance per scan on the row y = 10";
    EXPECT_EQ(reddest, 110);
}

}  // namespace
