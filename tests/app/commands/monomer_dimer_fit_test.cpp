// A rapid monomer-dimer system fitted as a user reaches it by command: the
// model chosen (197), its truth entered in the Parameters dialog (212), ten
// scans generated at 50000 rpm with noise 0.005 (monomer 4 S, dimer 6 S,
// log10 K 0.5, total loading 0.5), then log10 K and the dimer's s started
// off the truth (log10 K 0.2 or 0, and 5.4 S), floated and fitted (215).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/data_tool_hooks.h"
#include "data/synthetic_data.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/simulation_hooks.h"
#include "lamm/global_solver_hooks.h"
#include "numerics/random_numbers.h"
#include "plot/fit_refresh.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using platform::Transfer;

constexpr float kLogK = 0.5f;
constexpr float kS1 = 4.0f;
constexpr float kS2 = 6.0f;
constexpr float kD1 = 6.0f;  // 1e-7 cm^2/s
constexpr float kLoading = 0.5f;
constexpr float kNoise = 0.005f;
constexpr int kScans = 10;

// The monomer-dimer dialog's fields (by D): monomer D and s, dimer s,
// log10 K and the total loading, with the floated boxes of the last three.
constexpr int kMonomerD = 406, kMonomerS = 407, kDimerS = 414, kLogKField = 420,
              kLoadingField = 419;
constexpr int kDimerSBox = 411, kLogKBox = 417, kLoadingBox = 416;

class MonomerDimerFit : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallPlotLoadHooks();
        InstallSimulationHooks();
        InstallDiscreteFitHooks();
        InstallRunEngines();
        InstallGeneratorHooks();
        bWizardMessages = 0;
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        LoadFixture::TearDown();
    }

    // The Parameters dialog with log10 K and the dimer's s as given, the
    // rest at the truth; the two floated or not, noise not fitted.
    void Parameters(float logK, float s2, bool floated) {
        session.dialog([=](Transfer& record) {
            const std::pair<int, float> entries[] = {{kMonomerD, kD1},
                                                     {kMonomerS, kS1},
                                                     {kDimerS, s2},
                                                     {kLogKField, logK},
                                                     {kLoadingField, kLoading}};
            for (const auto& [id, value] : entries) {
                ParamsText(record, id) = std::to_string(value);
            }
            for (const int id : {403, 404, kLoadingBox}) {
                ParamsState(record, id) = false;
            }
            ParamsState(record, kDimerSBox) = floated;
            ParamsState(record, kLogKBox) = floated;
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    modeltest::Keep<AssociationParamsRecord> assoc_{AssocParams};
    runfittest::RunStateKept runState_;
    modeltest::Keep<DataToolHookTable, SimulationHooksRecord, GlobalSolverHooksRecord,
                    FitWindowHookTable, FitRefreshHookTable, RunEngineTable, SyntheticDataHookTable>
        hooks_{DataToolHooks,   SimulationHooks, GlobalSolverHooks, FitWindowHooks,
               FitRefreshHooks, RunEngines,      SyntheticDataHooks};
};

TEST_F(MonomerDimerFit, FitFindsLogKAndTheDimersS) {
    Command(197);
    ASSERT_EQ(bModelMonomerDimer, 1);
    Parameters(kLogK, kS2, false);
    SeedGaussianDeviate(2031);
    GenerateSyntheticData(window.get(), 0.005f, 50000, -1, kNoise, 600, 0, kScans,
                          folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, kScans);
    // From log10 K 0 as well: a parameter at exactly 0 must still be spread
    // in the start simplex, or it never moves.
    struct Start {
        float logK, s2;
        const char* name;
    };
    const Start starts[] = {{0.2f, 5.4f, "from_0.2"}, {0.0f, 5.4f, "from_0"}};
    for (const Start& start : starts) {
        Parameters(start.logK, start.s2, true);
        Command(215);
        EXPECT_NEAR(AssocParams.fLogAssocK, kLogK, 0.05) << start.name << session.transcriptText();
        EXPECT_NEAR(AssocParams.fSed2, kS2, 0.01 * kS2) << start.name;
        EXPECT_NEAR(FitControl.fRmsd, kNoise, 0.1 * kNoise) << start.name;
        RecordProperty(std::string("monomer_dimer_logK_error_") + start.name,
                       std::to_string(std::fabs(AssocParams.fLogAssocK - kLogK)));
        RecordProperty(std::string("monomer_dimer_s2_relative_error_") + start.name,
                       std::to_string(std::fabs(AssocParams.fSed2 / kS2 - 1)));
    }
}

}  // namespace
