#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/planner_dialog.h"
#include "app/wiring/planner_hooks_install.h"
#include "equilibrium/planner_hooks.h"
#include "equilibrium/planner_optimize.h"
#include "equilibrium/planner_params.h"
#include "numerics/random_numbers.h"
#include "plot/auxiliary_plots.h"
#include "state/model_flags.h"
#include "tests/app/failed_command_checks.h"
#include "tests/app/model_flags_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::Event;

// A cheap planner run: a coarse grid, hourly scans, epsilon 0.05, one
// profile parameter (a search of well under a hundred simulations, refined
// twice with restarts all the same) and annealing off.
class MinimizeTimeToEq : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallPlannerHooks(*window);
        bModelDiscreteSpecies = 0;
        FitControl.bAlgAnnealing = 0;
        FitControl.bAlgSimplex = 1;
        TimeToEqParams = TimeToEqParamsRecord{};
        TimeToEqParams.gridSetting = 40;
        TimeToEqParams.scanInterval = 3600;
        calls_ = nPlannerObjectiveCalls;
        bPlannerParamsSaved = 1;  // the record above, not a file
    }
    void TearDown() override {
        ReleasePlannerProgressPlot();
        FreeAuxiliaryDisplay();
        PlannerHooks = PlannerHookTable{};
        std::printf("%ld objective evaluations\n", nPlannerObjectiveCalls - calls_);
        TimeToEqParams = TimeToEqParamsRecord{};
        bPlannerParamsSaved = 0;
        ModelWindowFixture::TearDown();
    }
    static void CheapEntries(platform::Transfer& r) {
        TimeToEqField(r, 617).text = "0.05";
        TimeToEqField(r, 619).text = "1";
        TimeToEqField(r, 643).text = "4";
    }
    long calls_ = 0;
    std::string Folder(int n) const {
        return szTempFolder + "optimizedoverspeedsteps" + std::to_string(n);
    }
};

TEST_F(MinimizeTimeToEq, RunsAndLeavesItsResultFolder) {
    session.dialog(CheapEntries).enterShown().enterShown().enterShown();
    window->CmMinimizeTimeToEq();
    EXPECT_EQ(session.pendingAnswers(), 0u);
    // The scan counts of the method file are offered as whole numbers.
    const auto prompts = session.events(platform::headless::Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[1].initial, "1");
    EXPECT_EQ(prompts[2].initial, "0");
    ASSERT_TRUE(session.shownBox("Please Note:  This estimate is only a guide"));
    EXPECT_TRUE(session.shownBox("switching to non-interacting species model"));
    EXPECT_TRUE(bModelDiscreteSpecies);

    const TimeToEqParamsRecord& p = TimeToEqParams;
    EXPECT_GT(p.tConst, 0);
    EXPECT_LE(p.tOpt, p.tConst);
    const std::string folder = Folder(1);
    char status[600];
    std::snprintf(status, sizeof status,
                  "epsilon = 0.0500: t(const) = %.0f h, t(opt) = %.0f h, saved in %s", p.tConst,
                  p.tOpt, (folder + "/optimizedoverspeedsteps1.txt").c_str());
    EXPECT_EQ(window->szStatusLine, status);
    EXPECT_TRUE(window->bShowStatusLine);
    for (const char* name :
         {"optimizedoverspeedsteps1.txt", "optimizedoverspeedsteps1_rpmtimecourse.txt",
          "simparams.txt", "constantspeed_DeltaEQ.txt", "optimized_DeltaEQ.txt", "00001.R00",
          "eq.R00", "optimizedoverspeedsteps1.EQU"}) {
        EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder + "/initial1.R00"));
    std::ifstream scan(folder + "/00001.R00");
    std::string first;
    std::getline(scan, first);
    EXPECT_EQ(first.rfind("[T OK]", 0), 0u) << first;
    // Deviation tables leave out the last scan.
    const CApproachToEqSim& R = *p.pEqSimResult;
    std::ifstream table(folder + "/optimized_DeltaEQ.txt");
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        ++rows;
    }
    EXPECT_EQ(rows, R.scanCount - 1);
    // The result plots wait for the paint, with the status line.
    ASSERT_TRUE(pAuxiliaryPlot);
    EXPECT_TRUE(pAuxiliaryPlot2);
    EXPECT_TRUE(bAuxiliaryFixedScale);
    EXPECT_EQ(pAuxiliaryPlot->szXLabel, "elapsed time (h)");
    EXPECT_EQ(pAuxiliaryPlot->szYLabel, "rms difference to eq from left to right fit limit");
    EXPECT_EQ(pAuxiliaryPlot->nCurves, 4);
    EXPECT_EQ(pAuxiliaryPlot->GetCurveColor(2), platform::rgb(255, 0, 255));
    EXPECT_EQ(pAuxiliaryPlot2->szXLabel, "radius (cm)");
    EXPECT_EQ(window->pPlannerPlot, nullptr);

    // A second run goes to folder 2; a cancelled method question keeps the
    // files and the status line, without result plots.
    FreeAuxiliaryDisplay();
    session.dialog([](platform::Transfer& r) {
        CheapEntries(r);
        TimeToEqField(r, 623).checked = false;  // no scans
    });
    session.cancel();
    window->CmMinimizeTimeToEq();
    const std::string second = Folder(2);
    EXPECT_TRUE(fs::exists(second + "/optimizedoverspeedsteps2.txt"));
    EXPECT_TRUE(fs::exists(second + "/optimized_DeltaEQ.txt"));
    EXPECT_FALSE(fs::exists(second + "/00001.R00"));
    EXPECT_FALSE(fs::exists(second + "/optimizedoverspeedsteps2.EQU"));
    EXPECT_FALSE(pAuxiliaryPlot);
    EXPECT_NE(window->szStatusLine.find("saved in " + second), std::string::npos);
}

TEST_F(MinimizeTimeToEq, HistoryWithoutScansStartsFromRest) {
    bModelDiscreteSpecies = 1;
    session.dialog([](platform::Transfer& r) {
        CheapEntries(r);
        TimeToEqField(r, 832).checked = false;
        TimeToEqField(r, 924).checked = true;
        TimeToEqField(r, 833).checked = false;
    });
    window->CmMinimizeTimeToEq();
    EXPECT_TRUE(session.shownBox("sorry, no scan files are loaded, simulating from rest at 0 rpm"));
    EXPECT_FALSE(session.shownBox("switching to non-interacting species model"));
    EXPECT_EQ(TimeToEqParams.continueHistory, 0);
    EXPECT_EQ(TimeToEqParams.initialRpm, 0);
    EXPECT_GT(TimeToEqParams.tConst, 0);
}

// An epsilon that constant speed does not reach on the coarse grid: the
// planner says so and saves nothing, and the status line says that the
// optimization was not done and why, naming no result file.
TEST_F(MinimizeTimeToEq, AnEpsilonNeverReachedSavesNothingAndTheStatusLineSaysWhy) {
    session.dialog([](platform::Transfer& r) {
        CheapEntries(r);
        TimeToEqField(r, 617).text = "0.0003";
    });
    window->CmMinimizeTimeToEq();
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    const std::string said = boxes.back().text;
    ASSERT_EQ(said.rfind("constant speed does not reach epsilon = 0.0003 within ", 0), 0u) << said;
    EXPECT_EQ(window->szStatusLine,
              "epsilon = 0.0003: optimization not done - " + said + ", nothing saved");
    EXPECT_TRUE(window->bShowStatusLine);
    EXPECT_FALSE(fs::exists(Folder(1) + "/optimizedoverspeedsteps1.txt"));
    EXPECT_FALSE(pAuxiliaryPlot);
}

// A run that fails half-way in a result folder that is there already (the
// user's, or one an earlier run that saved nothing left) removes only what it
// wrote: the folder and its files stay, and so do the results of the run
// before. Both runs draw the search's random start simplices alike, so the
// failing one takes the course the counted one took.
TEST_F(MinimizeTimeToEq, AFailedRunRemovesOnlyWhatItWroteIntoItsFolder) {
    int looks = 0;
    {
        const failedcommand::FailureAtQueueLook counting(session, 0);
        SeedGaussianDeviate(874);
        session.dialog(CheapEntries).enterShown().enterShown().enterShown();
        Command(874);
        looks = counting.Looks();
    }
    ASSERT_TRUE(fs::exists(Folder(1) + "/optimizedoverspeedsteps1.txt"));
    fs::create_directories(Folder(2));
    std::ofstream(Folder(2) + "/notes.txt") << "kept\n";
    // The trace of the evaluations is the last one's, whatever the run came
    // to.
    const auto resultFiles = [] {
        auto files = failedcommand::FilesBelow(szTempFolder);
        files.erase(szTempFolder + "AppEqSimplexSim.txt");
        return files;
    };
    const auto before = resultFiles();

    SeedGaussianDeviate(874);
    session.dialog(CheapEntries).enterShown().enterShown().enterShown();
    const failedcommand::FailureAtQueueLook failure(session, looks / 2);
    Command(874);
    session.dropPendingAnswers();
    ASSERT_TRUE(failure.Made()) << looks;
    EXPECT_EQ(failedcommand::ChangedFiles(before, resultFiles()), std::vector<std::string>{});
}

TEST_F(MinimizeTimeToEq, CancelledDialogEndsTheCommand) {
    session.cancel();
    window->CmMinimizeTimeToEq();
    EXPECT_FALSE(fs::exists(Folder(1)));
    EXPECT_FALSE(window->bShowStatusLine);
}

}  // namespace
