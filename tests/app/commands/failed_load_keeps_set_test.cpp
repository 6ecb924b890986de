// A load ended by a numerical failure while it reads (at a step of its
// progress line: in use an allocation that fails or a file that goes away)
// is whole or nothing: the set loaded before stays loaded as it was, with its
// folder, names, parameters and flags, the failure is said in one box, a Run
// afterwards computes what a Run computed before, and the next load loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/hooks/load_command_hooks.h"
#include "app/window/window_buttons.h"
#include "data/load_hooks.h"
#include "numerics/arrays.h"
#include "state/model_flags.h"
#include "tests/app/failed_command_checks.h"
#include "tests/app/load_fixture.h"
#include "tests/app/load_progress_steps.h"
#include "tests/app/window_paint_fixture.h"

namespace {

using namespace failedcommand;

// The started program whose progress line of a load (installed by start-up)
// gives up at a chosen step, as a numerical routine gives up on the way; the
// shell's guard gives the start-up hook back.
class LoadWhoseProgressStepFails : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(progress_.Begin());
    }
    // The failing step holds this fixture: a test that ends before it puts
    // the start-up's progress line back must not leave it installed.
    void TearDown() override {
        ProgressAsStartedUp();
        LoadFixture::TearDown();
    }

    void FailAtStep(int step) {
        progress_.Do([this, step] {
            if (++steps_ == step) {
                throw NumericalFailure(Text(step));
            }
        });
        steps_ = 0;
    }
    void ProgressAsStartedUp() { progress_.AsStartedUp(); }
    static std::string Text(int step) {
        return "failure made at step " + std::to_string(step) + " of the load";
    }

    // Scans "00001.<ext>"... in a folder of the data folder.
    std::vector<std::string> ScansIn(const std::string& sub, int count) {
        const std::string in = folder + sub + "/";
        std::filesystem::create_directories(in);
        std::vector<std::string> paths;
        for (int k = 1; k <= count; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "%05d.ra1", k);
            paths.push_back(WriteScan(name, 1000.0 + 300.0 * k, true, in));
        }
        return paths;
    }

    void Load(int command, const std::vector<std::string>& paths) {
        session.choose(paths).enter("1");
        Command(command);
    }

  private:
    LoadProgressSteps progress_;
    int steps_ = 0;
};

TEST_F(LoadWhoseProgressStepFails, TheSetBeforeStaysLoadedAndRunsAsBefore) {
    const std::vector<std::string> before = ScansIn("before", 6);
    const std::vector<std::string> next = ScansIn("next", 20);
    for (const int command : {200, 290, 949}) {
        for (const int step : {1, 3, 20}) {
            SCOPED_TRACE("load " + std::to_string(command) + ", failure at step " +
                         std::to_string(step));
            Load(200, before);
            session.dropPendingAnswers();
            ASSERT_EQ(nScans, 6) << session.transcriptText();
            session.clearTranscript();
            Command(213);
            const std::vector<float> fitsBefore = Fits();
            const std::vector<std::string> runSaid = BoxTexts();
            ASSERT_FALSE(fitsBefore.empty());

            const std::vector<std::vector<unsigned char>> records = StartupRecordBytes();
            const std::vector<int> flags = UnderWayFlags(*window);
            const std::vector<std::string> names = LoadedNames();
            const std::string dataFolder = szDataFolder;
            const std::map<std::string, std::string> files = FilesBelow(folder);
            const std::uint8_t electrophoresis = bAltScanFormat;
            const std::vector<std::string> dataPlot = window_paint_test::DataPlotPicture();
            session.clearTranscript();
            FailAtStep(step);
            Load(command, next);
            session.dropPendingAnswers();
            ProgressAsStartedUp();

            const std::vector<platform::headless::Event> said = SaidBoxes(session);
            ASSERT_EQ(said.size(), 1u) << session.transcriptText();
            EXPECT_EQ(said[0].text, Text(step));
            EXPECT_EQ(nScans, 6);
            EXPECT_EQ(LoadedNames(), names);
            EXPECT_TRUE(window_paint_test::DataPlotPicture() == dataPlot)
                << "the data plot shows the set as it was";
            EXPECT_EQ(szDataFolder, dataFolder);
            EXPECT_EQ(bAltScanFormat, electrophoresis);
            EXPECT_EQ(ChangedRecords(records), std::vector<std::size_t>{});
            EXPECT_EQ(UnderWayFlags(*window), flags);
            EXPECT_EQ(ChangedFiles(files, FilesBelow(folder)), std::vector<std::string>{});

            session.clearTranscript();
            Command(213);
            EXPECT_EQ(BoxTexts(), runSaid);
            EXPECT_TRUE(Fits() == fitsBefore) << "a Run after the failed load";

            Load(200, next);
            session.dropPendingAnswers();
            EXPECT_EQ(nScans, 20) << session.transcriptText();
            session.clearTranscript();
        }
    }
}

// The scan's file opened from the menu of a point, and the set read again for
// the changes made there: a failure while it reads is said in one box (by
// the window, to which it passes on), and the window paints again afterwards:
// the mark of a load under way, which stops the painting, is cleared.
TEST_F(LoadWhoseProgressStepFails, AFailedReloadAfterEditingAScanLeavesTheWindowPainting) {
    Load(200, ScansIn("before", 6));
    session.dropPendingAnswers();
    ASSERT_EQ(nScans, 6) << session.transcriptText();
    const std::vector<int> flags = UnderWayFlags(*window);
    // The menu of point 10 of the scan shown first, as a press on it opens it.
    iMenuScan = 1;
    iMenuPoint = 10;
    session.answer(platform::IdYes, "reload scans for changes to take effect?");
    FailAtStep(2);
    EXPECT_THROW(window->OnScanEditButton(2), NumericalFailure);
    ProgressAsStartedUp();
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(bLoadingData, 0);
    EXPECT_EQ(UnderWayFlags(*window), flags);
    session.window().paint(*window);
    ASSERT_TRUE(session.window().lastPaint());
    EXPECT_FALSE(window_paint_test::Describe(*session.window().lastPaint()).empty())
        << "the window paints";
}

}  // namespace
