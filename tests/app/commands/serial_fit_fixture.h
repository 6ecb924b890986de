// A main window with the discrete and c(s) models wired for the series of
// fits, and cells of generated one-species scans in its data folder: each
// cell's "0000k.ra<cell>" files are eight scans of one species, so that a
// set fitted on its own scans gives back that species' s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/common_grid.h"
#include "data/synthetic_data.h"
#include "fitting/tmp_params_file.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/app/commands/fit_window_fixture.h"
#include "tests/support/file_lines.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace serialtest {

using platform::IdNo;
using platform::IdYes;
using platform::Transfer;

constexpr float kRpm = 50000;
constexpr float kNoise = 0.005f;
constexpr float kD = 6.0f;       // 1e-7 cm^2/s, every cell
constexpr int kCofSPoints = 40;  // the c(s) grid of CofSCells

// The answers of a run-only series by cell over cells 1 and 2, restoring
// nothing.
inline void AnswerCellSeriesOverCellsOneAndTwo(platform::headless::Session& session) {
    session.answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("2")
        .answer(IdNo, "fit each set?")
        .answer(IdNo, "restore previous params if available?");
}

class SerialFitFixture : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        // The cells' boundaries (3 to 6 S) and the c(s) grid's species are
        // generated, fitted and run on grids of at most 200 points: each set
        // still gives back its species' s, at a fraction of the simulations
        // every set of a series pays.
        ASSERT_NO_FATAL_FAILURE(LammGridUpperLimit(200));
        ShowSAndD();
        // Choosing the model applies its parameters, meniscus and bottom
        // among them, so the cell is placed again afterwards.
        Command(198);
        PlaceCell();
    }

    // Eight scans of species 1 at s and D, 600 s apart (from `start` on when
    // it is not 0), made by the generator in a folder of their own and
    // copied into the data folder as cell `cell` ("0000k.ra<cell>"); returns
    // the copies' paths.
    std::vector<std::string> GenerateCell(int cell, float s, float d = kD, float start = 0) {
        SetSpeciesOne(0.5f, d, s, false);
        SeedGaussianDeviate(2040 + cell);
        const std::string made = folder + "made" + std::to_string(cell) + "/";
        std::filesystem::create_directories(made);
        // The cell made before may be loaded from that folder: fresh data
        // replace it and its files.
        FreeDataSet();
        FreeFileList();
        generatescript::AnswerOverwriteOfEarlierScans(session, made);
        GenerateSyntheticData(window.get(), 0.005f, kRpm, -1, kNoise, 600, start, 8,
                              made + "00000.ra0");
        bInteractiveRun = 0;
        EXPECT_EQ(nScans, 8);
        std::vector<std::string> paths;
        for (int k = 1; k <= 8; ++k) {
            const std::string name = "0000" + std::to_string(k) + ".ra";
            paths.push_back(folder + name + std::to_string(cell));
            std::filesystem::copy_file(made + name + "0", paths.back());
        }
        return paths;
    }

    // The s of species 1 in a set's "~tmppars" file.
    float FittedSOf(int cell) {
        const std::string path = folder + "~tmppars.ra" + std::to_string(cell);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(TmpLoadBestParams(window.get(), path), 1) << path;
        return DiscreteSpecies.pS[1];
    }

    // Loads the scans with "Load New Files", every one of them selected; the
    // load writes its list of the scans ("list" and their extension).
    void LoadWithTheCommand(const std::vector<std::string>& paths) {
        session.choose(paths).enter("1");
        Command(200);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, int(paths.size() - Companions(paths)));
        session.clearTranscript();
    }
    static std::size_t Companions(const std::vector<std::string>& paths) {
        return std::size_t(std::count_if(paths.begin(), paths.end(), [](const std::string& p) {
            const std::string name = std::filesystem::path(p).filename().string();
            return name.rfind("list.", 0) == 0 || name.rfind("sdist.", 0) == 0;
        }));
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder + name); }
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
    std::string Text(const std::string& name) const { return FileText(folder + name); }

    // Cells 1 and 2 of one species each (3 and 5 S at f/f0 1.25, loading
    // 0.5) with cell 1 loaded, c(s) over 0-15 S on 40 points with f/f0 1.25
    // fixed; cell 2's scans start at cellTwoStart when it is not 0. Steps of
    // 0.38 S resolve each species and give back its loading and s (within
    // 0.1 %), at two fifths of the simulations of the usual 100 points, which
    // every Run and every set of a series pays again.
    void CofSCells(float cellTwoStart = 0) {
        SolutionParams.fVbar = SolutionParams.fVbar20 = 0.73f;
        SolutionParams.fBufferDensity = 0.99823f;
        SolutionParams.fRelViscosity = 1.0f;
        GenerateCell(2, 5.0f, float(velocity_data::DiffusionOf(5.0) * 1e7), cellTwoStart);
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
            ParamsText(record, 405) = std::to_string(kCofSPoints);
            for (const auto& [id, on] : runfittest::kCofSBoxes) {
                ParamsState(record, id) = on;
            }
        });
        Command(212);
        ASSERT_EQ(fContiResolution, float(kCofSPoints)) << session.transcriptText();
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr) << session.transcriptText();
        session.clearTranscript();
    }
};

}  // namespace serialtest
