// Run and Fit of the discrete-species model end to end, as a user reaches
// them by command: scans generated from one species (4.4 S, 6e-7 cm^2/s,
// 50000 rpm, noise 0.005) with the hooks the program installs at start-up,
// the model chosen (198), species 1 set on with s and D floated in the
// Parameters dialog (212), Run (213) and Fit (215).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/discrete_fit_hooks.h"
#include "app/loader_hooks.h"
#include "app/params_dialog.h"
#include "app/run_engines.h"
#include "app/simulation_hook_install.h"
#include "data/data_tool_hooks.h"
#include "data/initial_profile.h"
#include "data/synthetic_data.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "load_fixture.h"
#include "numerics/random_numbers.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::Transfer;

constexpr float kTrueS = 4.4f;  // S
constexpr float kTrueD = 6.0f;  // 1e-7 cm^2/s
constexpr float kRpm = 50000;
constexpr float kNoise = 0.005f;
constexpr int kScans = 10;
// Polls of the message queue before the key press arrives: the simulations
// poll once per scan they produce, so about twenty simulations into a fit
// that converges after some seventy.
constexpr int kKeyAfterPolls = 200;

// A main window with the start-up hooks of the program, which are given back
// at the end, and the species given by diffusion coefficient.
class DiscreteFitEndToEnd : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
        InstallSimulationHooks();
        InstallDiscreteFitHooks();
        InstallRunEngines();
        InstallGeneratorHooks();
        bWizardMessages = 0;
        bFitStoppedByUser = 0;
        bModelDiscreteSpecies = 0;
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        ASSERT_EQ(FitControl.bParamsAsM, 0);
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
    }
    void TearDown() override {
        FreeInitialProfile();
        DeleteDataPlots();
        LoadFixture::TearDown();
    }

    // The Parameters dialog with species 1 on at the given values; s and D
    // floated or not, no noise fitted.
    void SetSpeciesOne(float conc, float d, float s, bool floated) {
        session.dialog([=](Transfer& record) {
            ParamsState(record, 401) = true;
            ParamsState(record, 402) = false;
            ParamsState(record, 403) = floated;
            ParamsState(record, 404) = floated;
            ParamsText(record, 405) = std::to_string(conc);
            ParamsText(record, 406) = std::to_string(d);
            ParamsText(record, 407) = std::to_string(s);
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
    }

    // One-species scans 600 s apart, points every 0.005 cm, seeded noise;
    // then the start values of the fit, s and D floated.
    void MakeDataAndStartValues() {
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        SetSpeciesOne(0.5f, kTrueD, kTrueS, false);
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(window.get(), 0.005f, kRpm, -1, kNoise, 600, 0, kScans,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, kScans);
        SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
        session.clearTranscript();
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    modeltest::Keep<std::uint8_t, std::uint8_t> stops_{bFitStoppedByUser, bRealtimeStop};
    modeltest::Keep<DataToolHookTable, SimulationHooksRecord, GlobalSolverHooksRecord,
                    FitWindowHookTable, FitRefreshHookTable, RunEngineTable, SyntheticDataHookTable>
        hooks_{DataToolHooks,   SimulationHooks, GlobalSolverHooks, FitWindowHooks,
               FitRefreshHooks, RunEngines,      SyntheticDataHooks};
};

TEST_F(DiscreteFitEndToEnd, FitFindsSAndDWithAnRmsdOfTheNoise) {
    MakeDataAndStartValues();
    Command(213);
    const float startRmsd = CalculateRmsd();
    EXPECT_GT(startRmsd, 5 * kNoise) << "the start values are far from the data";
    Command(215);
    EXPECT_NEAR(FitControl.fRmsd, kNoise, 0.05 * kNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kTrueD, 0.03 * kTrueD);
    EXPECT_EQ(bFitStoppedByUser, 0);
}

// A key pressed while the fit runs stops it; the model keeps the best
// parameters found: the rmsd it ends with is the least of every simulation of
// the fit, and a Run of the model gives it again.
TEST_F(DiscreteFitEndToEnd, AKeyPressedDuringTheFitKeepsTheBestParameters) {
    MakeDataAndStartValues();
    Command(213);
    const float startRmsd = CalculateRmsd();
    std::vector<float> simulated;
    FitWindowHooks.writeDebugLog = [&](TXLAWindow*, const std::string& text) {
        if (text == " --> SimplexSim DONE") {
            simulated.push_back(FitControl.fRmsd);
        }
    };
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = ' ';
    session.postAfterPolls(kKeyAfterPolls, key);
    key.kind = platform::Msg::KeyUp;
    session.postAfterPolls(kKeyAfterPolls, key);
    Command(215);

    EXPECT_EQ(bFitStoppedByUser, 1);
    ASSERT_GT(simulated.size(), 2u);
    const float fitted = FitControl.fRmsd;
    EXPECT_EQ(fitted, simulated.back()) << "the best vertex is simulated last";
    EXPECT_EQ(fitted, *std::min_element(simulated.begin(), simulated.end() - 1));
    EXPECT_LT(fitted, startRmsd);
    EXPECT_GT(fitted, 1.05f * kNoise) << "the fit was stopped before it converged";
    const float s = DiscreteSpecies.pS[1], d = DiscreteSpecies.pMOrD[1];
    Command(213);
    EXPECT_FLOAT_EQ(CalculateRmsd(), fitted);
    EXPECT_EQ(DiscreteSpecies.pS[1], s);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], d);
}

}  // namespace
