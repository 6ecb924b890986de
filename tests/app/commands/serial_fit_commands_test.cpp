// "Serialize Fit by Cell or dir#" (593) as a user meets it: the questions
// that end it before anything is loaded, and a series over cells 1 to 3 of
// generated one-species scans where cell 2 has no files: each set present is
// fitted on its own scans (its "~tmppars" holds the s of its truth) and
// leaves the sibling program's files; the missing one is skipped. A series
// that restores each cell's previous analysis fits it as loading it alone
// and fitting would, and the Monte-Carlo spread of sw it reports is the
// spread over fresh noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/simulation_hook_install.h"
#include "data/common_grid.h"
#include "data/data_tool_hooks.h"
#include "data/scan_file.h"
#include "data/synthetic_data.h"
#include "data/time_stamp_files.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/monte_carlo.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "fitting/tmp_params_file.h"
#include "lamm/global_solver_hooks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/app/commands/serial_fit_fixture.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;
using platform::IdNo;
using platform::IdYes;
using platform::Transfer;

class SerialFitByCell : public serialtest::SerialFitFixture {
  protected:
    // The paths of cell `cell`'s scans in the data folder.
    std::vector<std::string> CellPaths(int cell) const {
        std::vector<std::string> paths;
        for (int k = 1; k <= 8; ++k) {
            paths.push_back(folder + "0000" + std::to_string(k) + ".ra" + std::to_string(cell));
        }
        return paths;
    }

    // A list file per cell, "list.ra1" and "list.ra2", naming its 8 scans.
    void WriteListPerCell() {
        const std::string base = folder.substr(0, folder.size() - 1);
        for (const char* ext : {".ra1", ".ra2"}) {
            std::string list = "newformat n=1\n" + base + "\n";
            for (int k = 1; k <= 8; ++k) {
                list += "0000" + std::to_string(k) + ext + "\n";
            }
            WriteFile(folder + "list" + ext, list);
        }
    }

    // The answers of a run-only series by list files (904) integrating
    // 1-10 S, with `iterations` Monte-Carlo iterations (none: no Monte-Carlo).
    void AnswerRunOnlyListSeries(const char* iterations) {
        session.answer(IdNo, "fit each set?")
            .answer(IdNo, "restore previous params if available?")
            .answer(IdNo, "overwrite the right fitting limit?")
            .answer(IdNo, "PYLIX dfr and c(s)?")
            .answer(IdYes, "with automatic integration?")
            .enter("1")
            .enter("10")
            .answer(IdNo, "another integration range?")
            .answer(iterations ? IdYes : IdNo, "with Monte-Carlo error analysis?");
        if (iterations) {
            session.enter(iterations);
        }
    }

    // A run-only series over cells 1-2 integrating 1-10 S, with `iterations`
    // Monte-Carlo iterations.
    void CofSSeries(const char* iterations = "3") {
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
            .enter(iterations);
        Command(593);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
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
    SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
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
        .enter("3")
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
        ASSERT_GE(distribution.size(), std::size_t(serialtest::kCofSPoints)) << ext;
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
    // The probe of the statistics' folder goes again, and the folder with it
    // when the statistics left nothing in it.
    EXPECT_FALSE(Exists("MCdata/testdir"));
    EXPECT_FALSE(Exists("MCdata"));
    EXPECT_FALSE(Exists("error.txt"));

    fs::remove_all(folder + "MCdata");
    std::ofstream(folder + "MCdata") << "a file where the folder would go";
    fs::remove(folder + "MCintegrals.ra1");
    CofSSeries();
    EXPECT_EQ(Text("error.txt"), "could not create MC directory");
    EXPECT_FALSE(Exists("MCintegrals.ra1"));
    EXPECT_TRUE(Exists("integrals.ra1"));
}

// A key during the Monte-Carlo statistics of cell 1 (at its second of four
// iterations): Space stops the statistics and the series goes on, Escape
// ends it after the cell. Either way cell 1 has no "MCintegrals" file, the
// series' one box names it, and a stopped series does not count it as
// written whole; cell 2, when reached, has its statistics.
TEST_F(SerialFitByCell, AKeyDuringTheStatisticsNamesTheSetWithoutThem) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    const struct {
        const char* what;
        int key;
        bool goesOn;
    } cases[] = {{"space", ' ', true}, {"escape", platform::KeyEscape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"MCintegrals.ra1", "MCintegrals.ra2", "integrals.ra2"}) {
            fs::remove(folder + name);
        }
        LoadDirectly(CellPaths(1));
        session.clearTranscript();
        for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = c.key;
            session.postWhen([] { return bMonteCarloRunning && iMCIteration == 2; }, key);
        }
        CofSSeries("4");
        EXPECT_FALSE(Exists("MCintegrals.ra1"));
        EXPECT_TRUE(Exists("integrals.ra1"));
        EXPECT_EQ(Exists("MCintegrals.ra2"), c.goesOn);
        const std::string missing =
            "Monte-Carlo statistics stopped or failed, not written:\n" + folder + "MCintegrals.ra1";
        const std::string box = c.goesOn ? missing : "series stopped: 0 sets written\n" + missing;
        EXPECT_TRUE(session.shownBox(box)) << session.transcriptText();
        EXPECT_EQ(CaptionOf(missing), "SERIALIZE FIT");
        EXPECT_EQ(bBatchMode, 0);
        bFitStoppedByUser = 0;
    }
}

// A key at the second of four Monte-Carlo iterations of the last set (cell
// 2) stops its statistics after one, where they hold the unregularized fit
// and an iteration's distribution. Either series ends showing the set's own
// result: the distribution a Save writes and the rmsd are those of a Run of
// cell 2 loaded alone.
TEST_F(SerialFitByCell, AKeyInTheLastSetsStatisticsLeavesTheSetsOwnResultShown) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    WriteListPerCell();
    const auto runAlone = [this](int cell) {
        LoadDirectly(CellPaths(cell));
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr);
    };
    const auto saved = [this] {
        const std::string path = folder + "saved.dat";
        fs::remove(path);
        session.choose({path});
        Command(271);
        return Rows("saved.dat");
    };
    ASSERT_NO_FATAL_FAILURE(runAlone(2));
    const auto alone = saved();
    const double aloneRmsd = CalculateRmsd();
    ASSERT_GE(alone.size(), std::size_t(serialtest::kCofSPoints));
    double peak = 0;
    for (const auto& row : alone) {
        ASSERT_EQ(row.size(), 2u);
        peak = std::max(peak, row[1]);
    }
    ASSERT_GT(peak, 0);

    const struct {
        int command;
        std::function<void()> answer;
    } cases[] = {
        {593, [] {}},
        {904, [this] { AnswerRunOnlyListSeries("4"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_NO_FATAL_FAILURE(runAlone(1));
        fs::remove(folder + "MCintegrals.ra2");
        session.clearTranscript();
        for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = ' ';
            session.postWhen(
                [] {
                    return bMonteCarloRunning && iMCIteration == 2 &&
                           ppFileNames[1].ends_with(".ra2");
                },
                key);
        }
        if (c.command == 593) {
            CofSSeries("4");
        } else {
            c.answer();
            Command(904);
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        }
        EXPECT_TRUE(Exists("MCintegrals.ra1"));
        EXPECT_FALSE(Exists("MCintegrals.ra2")) << "the key stopped cell 2's statistics";
        ASSERT_EQ(nScans, 8);
        ASSERT_TRUE(ppFileNames[1].ends_with(".ra2"));
        EXPECT_NEAR(CalculateRmsd(), aloneRmsd, 2e-6);
        const auto shown = saved();
        ASSERT_EQ(shown.size(), alone.size());
        for (std::size_t k = 0; k < alone.size(); ++k) {
            ASSERT_EQ(shown[k].size(), 2u) << k;
            EXPECT_EQ(shown[k][0], alone[k][0]) << k;
            EXPECT_NEAR(shown[k][1], alone[k][1], 1e-3 * peak) << "s = " << alone[k][0];
        }
    }
}

// Each cell of a series with restoring on starts from its own previous
// analysis and is fitted as the user would fit it alone: the series leaves
// each "~tmppars" line for line as loading that set (Yes to "load previous
// analysis?") and Fit, the random numbers seeded alike before each fit. Two
// cells of different truths show a set fitted from another's analysis.
TEST_F(SerialFitByCell, ARestoringSeriesFitsEachCellAsLoadingItAloneAndFitting) {
    constexpr int kCells = 2;
    const float truth[kCells] = {3.0f, 6.0f};
    std::vector<std::string> paths[kCells];
    for (int c = 1; c <= kCells; ++c) {
        paths[c - 1] = GenerateCell(c, truth[c - 1]);
    }
    const RunEngineTable::Engine fit = RunEngines.fitDiscreteModel;
    RunEngines.fitDiscreteModel = [fit](TXLAWindow* w) {
        SeedGaussianDeviate(4711);
        fit(w);
    };
    // Each start: s 15 % off its truth, D 5e-7 cm^2/s, both floated.
    std::string starts[kCells];
    for (int c = 1; c <= kCells; ++c) {
        const std::string tmp = folder + "~tmppars.ra" + std::to_string(c);
        fs::remove(tmp);
        LoadDirectly(paths[c - 1]);
        SetSpeciesOne(0.5f, 5.0f, 0.85f * truth[c - 1], true);
        TmpSaveBestParams(window.get(), false);
        starts[c - 1] = Text("~tmppars.ra" + std::to_string(c));
        ASSERT_FALSE(starts[c - 1].empty()) << tmp;
    }
    session.clearTranscript();
    session.answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter(std::to_string(kCells))
        .answer(IdYes, "fit each set?")
        .answer(IdYes, "restore previous params if available?");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    std::string series[kCells];
    for (int c = 1; c <= kCells; ++c) {
        series[c - 1] = Text("~tmppars.ra" + std::to_string(c));
        EXPECT_NE(series[c - 1], starts[c - 1]) << "cell " << c << " was fitted";
    }
    const auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            all.push_back(line);
        }
        return all;
    };
    for (int c = 1; c <= kCells; ++c) {
        SCOPED_TRACE("cell " + std::to_string(c));
        WriteFile(folder + "~tmppars.ra" + std::to_string(c), starts[c - 1]);
        session.answer(IdYes, "load previous analysis?");
        LoadDirectly(paths[c - 1]);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        Command(215);
        const std::vector<std::string> alone = lines(Text("~tmppars.ra" + std::to_string(c)));
        const std::vector<std::string> inSeries = lines(series[c - 1]);
        ASSERT_EQ(alone.size(), inSeries.size());
        for (std::size_t k = 0; k < alone.size(); ++k) {
            EXPECT_EQ(alone[k], inSeries[k]) << "line " << k + 1;
        }
        EXPECT_NEAR(FittedSOf(c), truth[c - 1], 0.005f * truth[c - 1]);
    }
}

// The spread of sw that the series' Monte-Carlo analysis reports is the
// spread of sw over the same truth measured again: the two species of the
// distribution tests (3 and 7 S at f/f0 1.25, loadings 0.4 and 0.6, noise
// 0.005) in 16 scans, c(s) over 0-15 S at 40 values, integrated over
// 1.5-5 S; one cell with 100 iterations against 20 runs with fresh noise.
TEST_F(SerialFitByCell, MonteCarloSpreadOfSwMatchesTheSpreadOverFreshNoise) {
    velocity_data::Shape shape;
    shape.scans = 16;
    shape.interval = 500;
    shape.points = 200;
    shape.spacing = 0.006;
    std::vector<std::vector<double>> signal;
    const auto writeCell = [&](const std::string& where, unsigned seed) {
        shape.seed = seed;
        velocity_data::MakeFromSignal(shape, [&] {
            if (signal.empty()) {
                signal =
                    velocity_data::Simulated({{velocity_data::kS[1], velocity_data::kLoading[1]},
                                              {velocity_data::kS[2], velocity_data::kLoading[2]}});
            }
            return signal;
        });
        fs::create_directories(where);
        std::vector<std::string> paths;
        for (int i = 1; i <= nScans; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%05d.ra1", i);
            paths.push_back(where + name);
            EXPECT_TRUE(WriteScanFile(paths.back().c_str(), pnPoints[i], ppRadius[i], ppData[i],
                                      ppThirdColumn[i], nullptr, 1, &pScanHeaders[i]));
        }
        FreeDataSet();
        return paths;
    };
    const std::vector<std::string> measured = writeCell(folder, 1);
    std::vector<std::vector<std::string>> fresh;
    for (unsigned k = 1; k <= 20; ++k) {
        fresh.push_back(writeCell(folder + "fresh" + std::to_string(k) + "/", 100 + k));
    }
    const auto load = [&](const std::vector<std::string>& paths) {
        LoadDirectly(paths);
        FitLeftLim = 6.05f;
        FitRightLim = 7.1f;
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
    };
    load(fresh[0]);
    Command(275);
    ASSERT_EQ(bModelContinuousInS, 1);
    session.dialog([](Transfer& record) {
        for (const auto& [id, text] : runfittest::kCofSEntries) {
            ParamsText(record, id) = text;
        }
        ParamsText(record, 405) = "40";
        for (const auto& [id, on] : runfittest::kCofSBoxes) {
            ParamsState(record, id) = on;
        }
    });
    Command(212);
    std::vector<double> sw;
    for (const auto& paths : fresh) {
        load(paths);
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr);
        float c = 0, mean = 0, total = 0;
        IntegrateDistribution(1.5f, 5, &c, &mean, &total);
        sw.push_back(mean);
    }
    double sum = 0, squares = 0;
    for (const double v : sw) {
        sum += v;
    }
    for (const double v : sw) {
        squares += (v - sum / 20) * (v - sum / 20);
    }
    const double freshSd = std::sqrt(squares / 19);

    load(measured);
    session.clearTranscript();
    SeedGaussianDeviate(99);
    session.answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("1")
        .answer(IdNo, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdYes, "with automatic integration?")
        .enter("1.5")
        .enter("5")
        .answer(IdNo, "another integration range?")
        .answer(IdYes, "with Monte-Carlo error analysis?")
        .enter("100");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    const auto mc = Rows("MCintegrals.ra1");
    ASSERT_EQ(mc.size(), 2u);
    ASSERT_EQ(mc[1].size(), 10u);
    const double mcSd = mc[1][3];
    std::printf(
        "sw over 1.5-5 S: mean %.4f S, sd %.5f S over 20 runs with fresh noise; "
        "Monte-Carlo mean %.4f S, sd %.5f S\n",
        sum / 20, freshSd, mc[1][2], mcSd);
    EXPECT_NEAR(sum / 20, velocity_data::kS[1], 0.02 * velocity_data::kS[1]);
    EXPECT_GT(mcSd, freshSd / 1.5);
    EXPECT_LT(mcSd, freshSd * 1.5);
}

// A key pressed during a set's fit stops that fit; "stop series?" then ends
// the series there (Yes), keeping the set under way (cell 1) loaded and
// saying so in one box, or goes on with the next sets (No).
TEST_F(SerialFitByCell, AKeyPressDuringAFitAsksWhetherToStopTheSeries) {
    GenerateCell(3, 6.0f);
    GenerateCell(1, 3.0f);
    const std::vector<std::string> loaded = GenerateCell(2, 4.4f);
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "going on");
        for (const char* name : {"data_ra1.xp", "data_ra2.xp", "data_ra3.xp", "~tmppars.ra1",
                                 "~tmppars.ra2", "~tmppars.ra3"}) {
            fs::remove(folder + name);
        }
        LoadDirectly(loaded);
        SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
        session.clearTranscript();
        platform::Message key;
        key.kind = platform::Msg::KeyDown;
        key.code = ' ';
        session.postAfterPolls(20, key);
        key.kind = platform::Msg::KeyUp;
        session.postAfterPolls(20, key);
        session.answer(IdYes, "incremental cell number?")
            .answer(IdNo, "incremental highest subdirectory?")
            .enter("1")
            .enter("3")
            .answer(IdYes, "fit each set?")
            .answer(IdNo, "restore previous params if available?")
            .answer(stop ? IdYes : IdNo, "stop series?");
        Command(593);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(CaptionOf("stop series?"), "SERIALIZE FIT");
        EXPECT_EQ(bBatchMode, 0);
        EXPECT_EQ(Exists("data_ra3.xp"), !stop);
        EXPECT_EQ(ppFileNames[1].substr(ppFileNames[1].size() - 4), stop ? ".ra1" : ".ra3");
        EXPECT_EQ(session.shownBox("series stopped: 0 sets written"), stop)
            << session.transcriptText();
        bFitStoppedByUser = 0;
        FitControl.bStopFit = 0;
    }
}

// Numbered folders in place of cells: folders 1 and 3 hold cell 1 of one
// species each (3.0 and 6.0 S), folder 2 is missing and skipped; each set
// present is fitted on its own scans and leaves its files, its parameter
// file too, in its own folder.
TEST_F(SerialFitByCell, NumberedFoldersAreFittedInTurnAndAMissingOneIsSkipped) {
    const struct {
        int number;
        float s;
    } sets[] = {{3, 6.0f}, {1, 3.0f}};
    std::vector<std::string> first;
    for (const auto& set : sets) {
        const std::string sub = folder + std::to_string(set.number) + "/";
        fs::create_directories(sub);
        first.clear();
        for (const std::string& path : GenerateCell(1, set.s)) {
            first.push_back(sub + fs::path(path).filename().string());
            fs::rename(path, first.back());
        }
    }
    LoadDirectly(first);
    SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
    session.clearTranscript();
    session.answer(IdNo, "incremental cell number?")
        .answer(IdYes, "incremental highest subdirectory?")
        .answer(IdNo, "load xpfile with incremental name (xp1.xp, xp2.xp...)?")
        .enter("1")
        .enter("3")
        .answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?");
    Command(593);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(fs::exists(folder + "2"));
    for (const auto& set : sets) {
        SCOPED_TRACE(set.number);
        const std::string sub = folder + std::to_string(set.number) + "/";
        EXPECT_TRUE(fs::exists(sub + "data_ra1.xp"));
        ASSERT_EQ(TmpLoadBestParams(window.get(), sub + "~tmppars.ra1"), 1);
        EXPECT_NEAR(DiscreteSpecies.pS[1], set.s, 0.005f * set.s);
    }
}

// A run-only series by list files over two sets writes for each set the
// rmsd of its own Run into its integrals: the same as a Run of the set
// loaded alone, although nothing paints between the sets.
TEST_F(SerialFitByCell, ARunOnlyListSeriesWritesEachSetsOwnRmsd) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    WriteListPerCell();
    AnswerRunOnlyListSeries(nullptr);
    Command(904);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    const std::string summary = Text("summary.txt");
    for (const int cell : {1, 2}) {
        SCOPED_TRACE(cell);
        const std::string ext = ".ra" + std::to_string(cell);
        const auto rows = Rows("integrals" + ext);
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[1].size(), 8u);
        LoadDirectly(CellPaths(cell));
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        Command(213);
        ASSERT_NE(pContiDistCurve, nullptr);
        const double alone = CalculateRmsd();
        ASSERT_GT(alone, 0.5 * serialtest::kNoise);
        EXPECT_NEAR(rows[1][6], alone, 2e-6);
        EXPECT_NE(summary.find(FormatText("rmsd = %f", alone)), std::string::npos) << summary;
    }
}

// The per-scan rms file is written with the Run whose residuals it holds,
// never by a redraw: with the file no longer writable a paint says nothing,
// and the next Run says it once.
TEST_F(SerialFitByCell, ARedrawWritesNoScanRmsFile) {
    ASSERT_NO_FATAL_FAILURE(CofSCells());
    ASSERT_TRUE(Exists("ScanRms.dat")) << "the Run wrote it";
    fs::remove(folder + "ScanRms.dat");
    fs::create_directory(folder + "ScanRms.dat");
    session.clearTranscript();
    EXPECT_TRUE(session.window().paint(*window, true));
    EXPECT_EQ(CaptionOf("could not open ScanRms file"), "<not shown>") << session.transcriptText();
    Command(213);
    EXPECT_EQ(CaptionOf("could not open ScanRms file"), "ERROR") << session.transcriptText();
    fs::remove(folder + "ScanRms.dat");
}

}  // namespace
