// "Serialize Fit by Cell or dir#" (593) as a user meets it: the questions
// that end it before anything is loaded, and a series over cells 1 to 3 of
// generated one-species scans where cell 2 has no files: each set present is
// fitted on its own scans (its "~tmppars" holds the s of its truth) and
// leaves the sibling program's files; the missing one is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/common_grid.h"
#include "data/data_tool_hooks.h"
#include "data/synthetic_data.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/simulation_hooks.h"
#include "fitting/tmp_params_file.h"
#include "lamm/global_solver_hooks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;
using platform::Transfer;

constexpr float kRpm = 50000;
constexpr float kNoise = 0.005f;
constexpr float kD = 6.0f;  // 1e-7 cm^2/s, every cell

class SerialFitByCell : public LoadFixture {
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
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        Command(198);
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        LoadFixture::TearDown();
    }

    // Species 1 at the given s and D (concentration 0.5), floated or not.
    void SpeciesOne(float s, float d, bool floated) {
        session.dialog([=](Transfer& record) {
            ParamsText(record, 405) = "0.5";
            ParamsText(record, 406) = std::to_string(d);
            ParamsText(record, 407) = std::to_string(s);
            ParamsState(record, 401) = true;
            ParamsState(record, 402) = false;
            ParamsState(record, 403) = floated;
            ParamsState(record, 404) = floated;
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
    }

    // Eight scans of species 1 at s and D, 600 s apart, made by the generator in a
    // folder of their own and copied into the data folder as cell `cell`
    // ("0000k.ra<cell>"); returns the copies' paths.
    std::vector<std::string> GenerateCell(int cell, float s, float d = kD) {
        SpeciesOne(s, d, false);
        SeedGaussianDeviate(2040 + cell);
        const std::string made = folder + "made" + std::to_string(cell) + "/";
        fs::create_directories(made);
        GenerateSyntheticData(window.get(), 0.005f, kRpm, -1, kNoise, 600, 0, 8,
                              made + "00000.ra0");
        bInteractiveRun = 0;
        EXPECT_EQ(nScans, 8);
        std::vector<std::string> paths;
        for (int k = 1; k <= 8; ++k) {
            const std::string name = "0000" + std::to_string(k) + ".ra";
            paths.push_back(folder + name + std::to_string(cell));
            fs::copy_file(made + name + "0", paths.back());
        }
        return paths;
    }

    // The s of species 1 in a set's "~tmppars" file.
    float FittedSOf(int cell) {
        const std::string path = folder + "~tmppars.ra" + std::to_string(cell);
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(TmpLoadBestParams(window.get(), path), 1) << path;
        return DiscreteSpecies.pS[1];
    }

    bool Exists(const std::string& name) const { return fs::exists(folder + name); }
    std::vector<std::vector<double>> Rows(const std::string& name) const {
        std::ifstream in(folder + name);
        std::vector<std::vector<double>> rows;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::vector<double> row;
            double value = 0;
            while (fields >> value) {
                row.push_back(value);
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::string Text(const std::string& name) const {
        std::ifstream in(folder + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Cells 1 and 2 of one species each (3 and 5 S at f/f0 1.25, loading
    // 0.5) with cell 1 loaded, c(s) over 0-15 S with f/f0 1.25 fixed.
    void CofSCells() {
        SolutionParams.fVbar = SolutionParams.fVbar20 = 0.73f;
        SolutionParams.fBufferDensity = 0.99823f;
        SolutionParams.fRelViscosity = 1.0f;
        GenerateCell(2, 5.0f, float(velocity_data::DiffusionOf(5.0) * 1e7));
        LoadDirectly(GenerateCell(1, 3.0f, float(velocity_data::DiffusionOf(3.0) * 1e7)));
        // Short of the pile-up at the bottom, as a user sets it.
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        Command(275);
        ASSERT_EQ(bModelContinuousInS, 1);
        session.dialog([](Transfer& record) {
            for (const auto& [id, text] : runfittest::kCofSEntries) {
                ParamsText(record, id) = text;
            }
            for (const auto& [id, on] : runfittest::kCofSBoxes) {
                ParamsState(record, id) = on;
            }
        });
        Command(212);
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr);
        session.clearTranscript();
    }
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

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t> flags_{
        bFitStoppedByUser, bRealtimeStop, bBatchMode, bSerialRestoreParams, bCheckTimeStamps};
    runfittest::RunStateKept runState_;
    modeltest::Keep<DataToolHookTable, SimulationHooksRecord, GlobalSolverHooksRecord,
                    FitWindowHookTable, FitRefreshHookTable, RunEngineTable, SyntheticDataHookTable>
        hooks_{DataToolHooks,   SimulationHooks, GlobalSolverHooks, FitWindowHooks,
               FitRefreshHooks, RunEngines,      SyntheticDataHooks};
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
