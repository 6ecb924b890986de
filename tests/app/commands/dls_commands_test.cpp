/*
 * Runs the light-scattering commands 298 (load), 500 (save the mean) and 898 (switch between g(1)
 * and g(2)-1) through a scripted session. Each test queues the dialog choices first and then
 * issues the command, which uses them up in that order. Results are read back from the shared
 * globals such as nScans, bDlsData, pDlsHeaders and ppData, from the title and plot labels, and
 * from the files left in the test folder. Several tests first load other data with LoadDirectly,
 * to show what a failed or inapplicable command leaves alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "app/wiring/loader_hooks.h"
#include "data/dls_data_set.h"
#include "data/dls_file.h"
#include "state/preference_settings.h"
#include "tests/support/dls_text.h"

namespace {

using platform::headless::Event;

class DlsCommands : public LoadFixture {
  protected:
    // The base set-up comes first and the plot hooks go on top of it; the label checks need the
    // data and residual plots that exist after a load.
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
        // With this at 0 a load ends in the g(1) form, which the label checks and the toggle test
        // take as their starting point.
        bAlwaysLoadG2 = 0;
    }

    // Files are numbered by their place in the argument, not by time: {300, 100, 200} gives m1
    // with 300, m2 with 100 and m3 with 200. A test can thus make name order and time order
    // differ. The full paths come back in the same order, ready for session.choose.
    std::vector<std::string> WriteMeasurements(const std::vector<double>& times) const {
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < times.size(); ++k) {
            DlsTestFile file;
            file.time = times[k];
            const std::string path = folder + "m" + std::to_string(k + 1) + ".dlsdat";
            file.Write(path);
            paths.push_back(path);
        }
        return paths;
    }
};

TEST_F(DlsCommands, LoadDlsDataLoadsASelectionAndLeavesAListWithStepOne) {
    // A step other than 1, so that the test can tell a load that ignores it from one that follows
    // it: with 3 applied, fewer than three scans would arrive.
    nLoadEveryNth = 3;
    int switched = 0;
    LoadCommandHooks.parameterizeBySandD = [&switched](TXLAWindow*) { ++switched; };
    const std::vector<std::string> paths = WriteMeasurements({300, 100, 200});
    // A copy, taken before the command runs, since the load shows its own filters in the same
    // dialog object and has to put these back.
    const auto standard = window->ofnSelectFiles.filters;
    session.choose(paths);
    Command(298);

    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(bDlsData, 1);
    // The scans are ordered by time and not by name: m2 (100) comes first and m1 (300) last.
    EXPECT_EQ(pDlsHeaders[1].dTime, 100.0);
    EXPECT_EQ(pDlsHeaders[3].dTime, 300.0);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(menu().title(), "LIGHT SCATTERING ANALYSIS -> " + folder + "m1.dlsdat...");
    // The list keeps the names in the order of selection, unlike the headers. Its second line is
    // the folder without the trailing separator, hence the substr. It says n=1 because each
    // selected file was loaded, and the user's own step of 3 must survive the load.
    EXPECT_EQ(ReadFile(folder + "list.dlsdat"), "newformat n=1\n" +
                                                    folder.substr(0, folder.size() - 1) +
                                                    "\nm1.dlsdat\nm2.dlsdat\nm3.dlsdat\n");
    EXPECT_EQ(nLoadEveryNth, 3);
    const auto dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select files in set 1 to fit");
    EXPECT_EQ(dialogs[0].filters,
              (std::vector<std::string>{"velmor DLS Files (*.dlsdat*)",
                                        "Previously Loaded Lists (list*.*)", "All Files (*.*)"}));
    // No prompt at all, so the step is not asked for either.
    EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
    // The standard filter list is back.
    ASSERT_EQ(window->ofnSelectFiles.filters.size(), standard.size());
    EXPECT_EQ(window->ofnSelectFiles.filters[0].description, standard[0].description);
    EXPECT_EQ(bLoadingData, 0);
    // The data plot labels g(1).
    ASSERT_TRUE(CurrentPlots.pDataPlot);
    EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, "g(1) field autocorrelation ");
}

// The list asks for a step of 3, yet all four names must load, in list order.
TEST_F(DlsCommands, AListLoadsEveryNameWhateverItsStep) {
    WriteMeasurements({10, 20, 30, 40});
    const std::string list = folder + "list.txt";
    WriteFile(list, "newformat n=3\n" + folder.substr(0, folder.size() - 1) +
                        "\nm1.dlsdat\nm2.dlsdat\nm3.dlsdat\nm4.dlsdat\n");
    session.choose({list});
    Command(298);
    EXPECT_EQ(nScans, 4);
    EXPECT_EQ(LoadedNames(),
              (std::vector<std::string>{"m1.dlsdat", "m2.dlsdat", "m3.dlsdat", "m4.dlsdat"}));
}

TEST_F(DlsCommands, CancelKeepsTheFilterListAndTheLoadedSet) {
    const std::vector<std::string> paths = WriteMeasurements({1, 2});
    session.choose(paths);
    Command(298);
    ASSERT_EQ(nScans, 2);
    const auto standard = window->ofnSelectFiles.filters;
    // The second load is cancelled at the file dialog, so the two scans of the first must remain.
    session.cancel();
    Command(298);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(window->ofnSelectFiles.filters.size(), standard.size());
}

// The selection holds one good file and one empty one, and a single bad file must reject the whole
// load. As two files are selected and two scans were loaded before, nScans alone could not tell
// the outcomes apart; bDlsData, the title and the absent list do.
TEST_F(DlsCommands, AnUnreadableFileKeepsThePreviousSetAndTitle) {
    LoadDirectly(NumberedScans(2, "ra1"));
    const std::string title = menu().title();
    std::vector<std::string> paths = WriteMeasurements({1});
    paths.push_back(folder + "broken.dlsdat");
    WriteFile(paths.back(), "");
    session.choose(paths);
    Command(298);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bDlsData, 0);
    EXPECT_EQ(menu().title(), title);
    EXPECT_FALSE(std::filesystem::exists(folder + "list.dlsdat"));
    EXPECT_EQ(CaptionOf(folder + "broken.dlsdat"), "LOAD ERROR");
}

// The list the light-scattering load leaves beside the measurements, and the
// fit's parameter file, are left out of the next selection of every file.
TEST_F(DlsCommands, TheProgramsCompanionFilesAreLeftOutOfASelectionOfEveryFile) {
    std::vector<std::string> paths = WriteMeasurements({100, 200});
    session.choose(paths);
    Command(298);
    ASSERT_EQ(nScans, 2);
    ASSERT_TRUE(std::filesystem::exists(folder + "list.dlsdat"));
    WriteFile(folder + "~tmppars.dlsdat", "1 2 3\n");
    // Both companions carry the same extension as the measurements, so only their names can set
    // them apart. Four paths go in and two scans must come out, without a message box.
    paths.push_back(folder + "list.dlsdat");
    paths.push_back(folder + "~tmppars.dlsdat");
    session.clearTranscript();
    session.choose(paths);
    Command(298);
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bDlsData, 1);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

TEST_F(DlsCommands, SaveMeanAsksForTheFileAndWritesTheAverage) {
    session.choose(WriteMeasurements({1, 2}));
    Command(298);
    session.choose({folder + "avg.dlsdat"});
    Command(500);
    const auto dialogs = session.events(Event::Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "select filename for new average DLS data set");
    EXPECT_EQ(dialogs[0].initial, "mean.dlsdat");
    std::ifstream file(folder + "avg.dlsdat");
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "averaged");
    // Reads two lines and keeps the second: the line after "averaged" is passed over, and the one
    // compared is the first data row.
    std::getline(file, line);
    std::getline(file, line);
    // The mean g(2)-1 of two files holding 0.9 first.
    EXPECT_EQ(line, "   1.00000e-06  9.00000e-01 ");
}

TEST_F(DlsCommands, SaveMeanWithoutLightScatteringDataAsksNothing) {
    LoadDirectly(NumberedScans(2, "ra1"));
    Command(500);
    EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
}

TEST_F(DlsCommands, ToggleSwitchesTheFormAndTheAxisTexts) {
    session.choose(WriteMeasurements({1, 2}));
    Command(298);
    // Kept to show that two toggles lead back to the loaded value; between them the first point
    // must be the 0.9 held in the file.
    const float g1 = ppData[1][1];
    Command(898);
    EXPECT_FALSE(DlsDataAreFieldAcf());
    EXPECT_NEAR(ppData[1][1], 0.9f, 1e-6);
    EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, "g(2)-1 intensity autocorrelation ");
    EXPECT_EQ(CurrentPlots.pResidualPlot->szYLabel, "g(2)-1 intensity autocorrelation ");
    Command(898);
    EXPECT_TRUE(DlsDataAreFieldAcf());
    EXPECT_NEAR(ppData[1][1], g1, 1e-6);
    EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, "g(1) field autocorrelation ");
    EXPECT_EQ(CurrentPlots.pResidualPlot->szYLabel, "g(1) field autocorrelation ");
}

// With other data loaded, neither the values nor the axis text may change.
TEST_F(DlsCommands, ToggleWithoutLightScatteringDataDoesNothing) {
    LoadDirectly(NumberedScans(2, "ra1"));
    const float before = ppData[1][1];
    Command(898);
    EXPECT_EQ(ppData[1][1], before);
    EXPECT_NE(CurrentPlots.pDataPlot->szYLabel, "g(1) field autocorrelation ");
}

}  // namespace
