// The optimizer chosen from the menu is the one the Fit command runs: told
// by the progress text each optimizer writes at (10, 30), and for annealing
// by the temperatures of the schedule entered through the prompts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/window/program_paths.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/data_tool_hooks.h"
#include "data/synthetic_data.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "plot/fit_refresh.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"

namespace {

using platform::IdNo;

class FitOptimizerChoice : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        saved_ = FitControl;
        // The plots of a load, the fit engines and their hooks, as the
        // application installs them.
        InstallPlotLoadHooks();
        InstallSimulationHooks();
        InstallDiscreteFitHooks();
        InstallRunEngines();
        // Wizard remarks on the residuals of the flat test scans.
        bWizardMessages = 0;
        // The test scans carry no acceleration phase.
        bRampRotorSpeed = 0;
        // The residuals' table would land in the current folder.
        bWriteScanRms = 0;
        std::vector<std::string> paths;
        for (int k = 1; k <= 3; ++k) {
            paths.push_back(WriteScan("0000" + std::to_string(k) + ".ra1", 1500.0 * k));
        }
        LoadDirectly(paths);
        Meniscus.fValue = 5.95f;
        Bottom.fValue = 7.25f;
        FitLeftLim = 6.0f;
        FitRightLim = 7.2f;
        bModelDiscreteSpecies = 1;
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 1.0f;
        DiscreteSpecies.pMOrD[1] = 6.0f;
        DiscreteSpecies.pS[1] = 4.4f;
        DiscreteSpecies.pSFloated[1] = 1;
        CollectModelParams();
    }
    void TearDown() override {
        FitControl = saved_;
        RunEngines = engines_;
        SimulationHooks = simulationHooks_;
        FitWindowHooks = fitWindowHooks_;
        GlobalSolverHooks = globalSolverHooks_;
        DataToolHooks = dataToolHooks_;
        FitRefreshHooks = fitRefreshHooks_;
        SyntheticDataHooks = syntheticDataHooks_;
        bWizardMessages = wizard_;
        bRampRotorSpeed = ramp_;
        bWriteScanRms = writeScanRms_;
        bModelDiscreteSpecies = discreteSpecies_;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        LoadFixture::TearDown();
    }

    // The progress texts the Fit command wrote at (10, 30).
    std::vector<std::string> FitProgressTexts() {
        session.window().clearDirectDrawing();
        Command(215);
        std::vector<std::string> texts;
        for (const auto& drawing : session.window().directDrawing()) {
            for (const platform::DrawOp& op : drawing->ops()) {
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                if (text && text->p == platform::Point{10, 30}) {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }
    static bool All(const std::vector<std::string>& texts, const std::string& part) {
        for (const std::string& text : texts) {
            if (text.find(part) == std::string::npos) {
                return false;
            }
        }
        return !texts.empty();
    }

    FitControlRecord saved_;
    RunEngineTable engines_ = RunEngines;
    SimulationHooksRecord simulationHooks_ = SimulationHooks;
    FitWindowHookTable fitWindowHooks_ = FitWindowHooks;
    GlobalSolverHooksRecord globalSolverHooks_ = GlobalSolverHooks;
    DataToolHookTable dataToolHooks_ = DataToolHooks;
    FitRefreshHookTable fitRefreshHooks_ = FitRefreshHooks;
    SyntheticDataHookTable syntheticDataHooks_ = SyntheticDataHooks;
    std::uint8_t wizard_ = bWizardMessages;
    std::uint8_t ramp_ = bRampRotorSpeed;
    std::uint8_t writeScanRms_ = bWriteScanRms;
    std::uint8_t discreteSpecies_ = bModelDiscreteSpecies;
};

TEST_F(FitOptimizerChoice, TheFitRunsTheOptimizerChosenFromTheMenu) {
    session.answer(IdNo, "save as default setting?");
    Command(824);
    EXPECT_TRUE(All(FitProgressTexts(), ", ML step #")) << "Marquardt-Levenberg";
    EXPECT_GT(FitControl.nFitSims, 0);

    session.answer(IdNo, "save as default setting?");
    Command(826);
    const std::vector<std::string> simplex = FitProgressTexts();
    EXPECT_GT(FitControl.nFitSims, 0);
    EXPECT_TRUE(All(simplex, ", step #")) << "simplex";
    for (const std::string& text : simplex) {
        EXPECT_EQ(text.find("sim #"), std::string::npos) << text;
    }
}

// The parameters, errors and covariance of a Marquardt-Levenberg fit go to a
// file of their own beside the program; the integration ranges kept there
// are not touched.
TEST_F(FitOptimizerChoice, TheMarquardtLevenbergResultLeavesTheIntegrationRangesAlone) {
    const std::string ranges = "6.100000 6.500000\n6.600000 7.000000\n";
    std::ofstream(szIntegrRangeFile2) << ranges;
    std::remove(szMLResultFile.c_str());
    session.answer(IdNo, "save as default setting?");
    Command(824);
    EXPECT_FALSE(FitProgressTexts().empty());
    EXPECT_EQ(ReadFile(szIntegrRangeFile2), ranges);
    EXPECT_EQ(ReadFile(szMLResultFile).rfind("1: ", 0), 0u) << "the floated s, first line";
}

TEST_F(FitOptimizerChoice, TheAnnealingScheduleEnteredIsTheOneUsed) {
    session.enter("0.5").enter("3").enter("20").enter("0");
    session.answer(IdNo, "save as default setting?");
    Command(825);
    const std::vector<std::string> texts = FitProgressTexts();
    EXPECT_TRUE(All(texts, ", SA step #"));
    EXPECT_GT(FitControl.nFitSims, 0);
    std::set<std::string> temperatures;
    for (const std::string& text : texts) {
        temperatures.insert(text.substr(text.find("T=") + 2, 5));
    }
    // 0.5 (1 - i/2)^2 for i = 0, 1, 2; no final fit.
    EXPECT_EQ(temperatures, (std::set<std::string>{"0.500", "0.125", "0.000"}));
    EXPECT_EQ(FitControl.nFitRounds, 3);
    EXPECT_EQ(FitControl.fAnnealT, 0.5f);
}

}  // namespace
