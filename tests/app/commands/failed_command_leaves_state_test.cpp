// The long commands, each ended by a numerical failure made at points of its
// course, from the program's start-up: afterwards every record start-up
// writes and every flag that marks a command under way is as it was before
// the command, the loaded set and the data folder's files are as they were,
// the failure is said in exactly one box, and the next Run computes what a Run
// computed before.
//
// A computation's points between two of its steps are its looks at the
// window thread's queue (for a key that stops it); the failure is made at the
// N-th such look, as a numerical routine gives up there. A load looks at no
// queue: its points are the steps of its progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/eq_test_command.h"
#include "app/commands/model_selection.h"
#include "app/dialogs/planner_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/window/mstar_window.h"
#include "app/window/plot_programs.h"
#include "app/window/window_buttons.h"
#include "data/common_grid.h"
#include "data/dls_data_set.h"
#include "data/file_list.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/monte_carlo.h"
#include "distributions/neq_progress.h"
#include "equilibrium/eq_test.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_state.h"
#include "equilibrium/planner_params.h"
#include "fitting/fit_info_text.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "fitting/tmp_params_file.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "platform/headless/headless.h"
#include "platform/replace_file.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/progress_line.h"
#include "state/model_flags.h"
#include "tests/app/commands/serial_fit_fixture.h"
#include "tests/app/failed_command_checks.h"
#include "tests/app/model_flag_table.h"
#include "tests/app/shown_result_checks.h"
#include "tests/app/window_messages.h"
#include "tests/app/window_paint_fixture.h"
#include "tests/support/dls_course_data.h"
#include "tests/support/dls_sphere_data.h"
#include "tests/support/dls_text.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/number_rows.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_scan.h"
#include "tests/support/write_faults.h"

namespace {

using namespace failedcommand;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;
using platform::headless::Session;
using shownresult::DistributionPicture;
using shownresult::DistributionValues;
using shownresult::SavedDistribution;
using shownresult::TimesDrawn;

// What a command runs on.
enum class Loaded {
    DiscreteCell,     // one cell of one species, the discrete model
    CofSCells,        // two cells, c(s)
    LightScattering,  // a time course of light-scattering records, I(Rh,t)
    // Cell 1 of the two c(s) cells, with vbar 0 from an old parameter file
    // of its c(s) restored at the cell's load, then c(M) chosen.
    CofMVbarZero,
    // Two equilibrium scans of one cell in the M* display, with vbar 0 from
    // an old parameter file restored at their load.
    MstarVbarZero,
    // The discrete cells 1 and 2 under c(M) with the vbar(M) law offered, at
    // which every mass of the grid floats.
    FloatingVbarOfM,
    // Two equilibrium scans of one cell in the M* display, the cell within
    // the scans; and the same with the bottom beyond their last point.
    Mstar,
    MstarShortOfTheBottom,
    // The same two equilibrium scans, the cell within them, in the main
    // window.
    EquilibriumScans,
};

struct LongCommand {
    const char* name;
    int id;
    Loaded loaded;
    // What the command keeps as it was when it fails: the loaded set (a
    // series loads its sets in turn and gives back the set before it), and
    // the data folder's files (a series writes the results of the sets it
    // completed, and nothing before its first; the best fit of a Monte-Carlo
    // series is a Run, which writes ScanRms.dat as every Run does).
    bool keepsSet;
    bool keepsFiles;
    // The answers of the command's questions; `run` numbers the runs of one
    // test, so that a command that writes a new folder gets one of its own.
    std::function<void(Session&, const std::string& folder, int run)> answers;
    // The files outside the data folder the command writes, which stay as
    // they were too; none for most.
    std::map<std::string, std::string> (*filesElsewhere)() = nullptr;
    // What the command computes, the same after the failures as before them;
    // none for a command whose result is the Run's.
    std::vector<float> (*result)() = nullptr;
};

// What the time-to-equilibrium planner keeps between runs: its parameters,
// the times it found and the programme, and the simulations it shows.
auto PlannerRecord() {
    const TimeToEqParamsRecord& p = TimeToEqParams;
    return std::make_tuple(TimeToEqParamValues(p), p.profileParams, p.speciesS, p.speciesD,
                           p.speciesConc, p.simDuration, p.maxSimTime, p.lastObjective,
                           p.rpmRoundingStep, p.pEqSimResult, p.pEqSimWork, p.historyProfile,
                           bPlannerParamsSaved, szPlannerResultPath);
}

// The window at start-up with the cells a command runs on.
class CommandAtStartup : public serialtest::SerialFitFixture {
  protected:
    void TearDown() override {
        LeaveMstarDisplay();
        // The approach-to-equilibrium test of a row that chose it ends, its
        // series and arrays with it.
        CloseEqTest(*window);
        FreeEqTestArrays();
        EqTestSeries = EqTestSeriesTable{};
        SerialFitFixture::TearDown();
    }

    void SetUpCells(Loaded loaded) {
        loaded_ = loaded;
        if (loaded == Loaded::LightScattering) {
            ASSERT_NO_FATAL_FAILURE(LightScatteringCourse());
        } else if (loaded == Loaded::CofMVbarZero) {
            ASSERT_NO_FATAL_FAILURE(CofSCells());
            ASSERT_NO_FATAL_FAILURE(WriteOldParametersWithVbarZero());
            const std::vector<std::string> cellOne = LoadedPaths();
            session.choose(cellOne).enter("1");
            ASSERT_NO_FATAL_FAILURE(LoadRestoringTheParameters(200, cellOne.size()));
            Command(235);
            ASSERT_EQ(bModelContinuousInS, 0) << session.transcriptText();
        } else if (loaded == Loaded::MstarVbarZero) {
            const std::vector<std::string> scans = {
                WriteTwoSpeciesScan(folder + "eq1.ra1", 1000, 1.0),
                WriteTwoSpeciesScan(folder + "eq2.ra1", 2000, 0.5)};
            session.choose(scans);
            Command(515);
            ASSERT_EQ(nScans, 2) << session.transcriptText();
            // The cell and the fitting limits of the earlier analysis, the
            // cell within the scans as c(M) smoothing needs it.
            Meniscus.fValue = 6.91f;
            Bottom.fValue = 7.19f;
            FitLeftLim = 6.92f;
            FitRightLim = 7.18f;
            CollectModelParams();
            ASSERT_NO_FATAL_FAILURE(WriteOldParametersWithVbarZero());
            session.choose(scans);
            ASSERT_NO_FATAL_FAILURE(LoadRestoringTheParameters(515, scans.size()));
            Command(896);
            ASSERT_TRUE(bEqDisplayActive) << session.transcriptText();
            ASSERT_GT(nMstarButtons, 6);
        } else if (loaded == Loaded::Mstar || loaded == Loaded::MstarShortOfTheBottom ||
                   loaded == Loaded::EquilibriumScans) {
            const std::vector<std::string> scans = {
                WriteTwoSpeciesScan(folder + "eq1.ra1", 1000, 1.0),
                WriteTwoSpeciesScan(folder + "eq2.ra1", 2000, 0.5)};
            session.choose(scans);
            Command(515);
            ASSERT_EQ(nScans, 2) << session.transcriptText();
            Meniscus.fValue = 6.91f;
            Bottom.fValue = loaded == Loaded::Mstar ? 7.19f : 7.22f;
            FitLeftLim = 6.92f;
            FitRightLim = 7.18f;
            ASSERT_TRUE(FitLimitsFollowMeniscusAndBottom());
            CollectModelParams();
            if (loaded == Loaded::EquilibriumScans) {
                start_ = {DiscreteSpecies, ModelParams, Meniscus, Bottom, Baseline, fContiFf0};
                session.clearTranscript();
                return;
            }
            Command(896);
            ASSERT_TRUE(bEqDisplayActive) << session.transcriptText();
            ASSERT_GT(nMstarButtons, 6);
            ASSERT_EQ(CofMModelSelected(), false);
        } else if (loaded == Loaded::CofSCells) {
            ASSERT_NO_FATAL_FAILURE(CofSCells());
            for (int cell : {1, 2}) {
                std::ofstream out(folder + "list.ra" + std::to_string(cell));
                out << "newformat n=1\n" << folder.substr(0, folder.size() - 1) << "\n";
                for (int k = 1; k <= 8; ++k) {
                    out << "0000" << k << ".ra" << cell << "\n";
                }
            }
        } else {
            GenerateCell(2, 5.0f);
            LoadDirectly(GenerateCell(1, 3.0f));
            SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
            std::filesystem::create_directories(folder + "single");
        }
        if (loaded == Loaded::FloatingVbarOfM) {
            session.enterShown().enterShown().enterShown();
            Command(279);
            ASSERT_EQ(bModelVbarM, 1) << session.transcriptText();
            // The masses float at any grid: a series over the two cells runs
            // 40 of them, typed as a user types them, not the model's 100.
            session.dialog([](platform::Transfer& record) { ParamsText(record, 405) = "40"; });
            Command(212);
            ASSERT_EQ(fContiResolution, 40.0f) << session.transcriptText();
        }
        start_ = {DiscreteSpecies, ModelParams, Meniscus, Bottom, Baseline, fContiFf0};
        session.clearTranscript();
    }

    // The parameters of the set-up again, as a parameter file gives them:
    // every run of the command starts from them and takes the course the
    // first one took, and the Runs compared start from them.
    void StartParameters() {
        std::tie(DiscreteSpecies, ModelParams, Meniscus, Bottom, Baseline, fContiFf0) = start_;
    }

    // The settings of the set-up saved as the loaded set's analysis, then the
    // baseline in use moved from them: a series by list files starts each set
    // from the loaded set's analysis, so its sets hold settings other than
    // those in use before it, which a failed series has to give back.
    void SettingsApartFromTheSavedAnalysis() {
        ASSERT_TRUE(TmpSaveBestParams(window.get(), false)) << szTmpParamsPath;
        std::ifstream in(szTmpParamsPath, std::ios::binary);
        savedAnalysis_.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(savedAnalysis_.empty()) << szTmpParamsPath;
        Baseline.fValue += 0.01f;
        CollectModelParams();
        start_ = {DiscreteSpecies, ModelParams, Meniscus, Bottom, Baseline, fContiFf0};
    }

    // The analysis saved at set-up, as that of the set now loaded: a series
    // run to its end leaves its last set loaded, which has an analysis of
    // its own.
    void SavedAnalysisOfTheLoadedSet() const {
        if (!savedAnalysis_.empty()) {
            std::ofstream(szTmpParamsPath, std::ios::binary) << savedAnalysis_;
        }
    }

    void RunCommand(const LongCommand& command, int run) {
        command.answers(session, folder, run);
        KeyForTheCourse();
        Command(command.id);
    }

    // The fits of a Run, and the sizes of each window of a light-scattering
    // course (whose fits were those of the windows, given back afterwards).
    std::vector<float> FitsOfARun() {
        StartParameters();
        session.clearTranscript();
        KeyForTheCourse();
        Command(213);
        EXPECT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
        std::vector<float> fits = Fits();
        if (loaded_ == Loaded::LightScattering) {
            const std::vector<std::vector<double>> sizes =
                ReadNumberRows(CurrentFolder() + "sizes.dat");
            EXPECT_EQ(PeakRadii(sizes), (std::vector<double>{5, 10, 10}));
            for (const std::vector<double>& row : sizes) {
                fits.insert(fits.end(), row.begin(), row.end());
            }
        }
        return fits;
    }

    // The paths of the loaded scans.
    std::vector<std::string> LoadedPaths() const {
        std::vector<std::string> paths;
        for (const std::string& name : LoadedNames()) {
            paths.push_back(szDataFolder + name);
        }
        return paths;
    }

    // The settings now held, written beside the loaded scans as the program
    // keeps them, then cut to the values an older version wrote, with the
    // vbar of the model and of the solution and the vbar at 20 C 0 as such a
    // file may hold them.
    void WriteOldParametersWithVbarZero() {
        constexpr std::size_t kModelVbarLine = 22, kVbar20Line = 46, kVbarLine = 52;
        ASSERT_TRUE(TmpSaveBestParams(window.get(), false)) << szTmpParamsPath;
        std::vector<std::string> lines;
        {
            std::ifstream in(szTmpParamsPath);
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
        }
        ASSERT_GT(lines.size(), std::size_t(kTmpParamsMinValues));
        lines.resize(kTmpParamsMinValues);
        lines[kModelVbarLine] = lines[kVbar20Line] = lines[kVbarLine] = "0.000000";
        {
            std::ofstream out(szTmpParamsPath);
            for (const std::string& line : lines) {
                out << line << "\n";
            }
        }
    }

    // The scans loaded again by the command (the answers of its file dialogs
    // given before), which offers the parameter file beside them, and the
    // file restored. Its vbar and its vbar at 20 C are both 0: there is no
    // vbar to offer for the one at 20 C, and nothing is asked of them.
    void LoadRestoringTheParameters(int load, std::size_t scans) {
        session.answer(IdYes, "load previous analysis?");
        Command(load);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_FALSE(session.shownBox("VBAR20 is 0.0")) << session.transcriptText();
        ASSERT_EQ(LoadedNames().size(), scans) << session.transcriptText();
        ASSERT_EQ(SolutionParams.fVbar, 0.0f) << session.transcriptText();
    }

  private:
    // Light-scattering records at 0, 60, 120 and 180 s of spheres of 5 nm
    // (the first two) and 10 nm, as g(2) - 1 in their files, loaded by the
    // command; I(Rh,t) over 1-100 nm on 20 points with windows of a minute:
    // records 2-3, record 4, record 4 again.
    void LightScatteringCourse() {
        const std::string in = folder + "course/";
        const std::vector<std::string> paths = dls_course::WriteTwoSizeCourse(in);
        session.choose(paths);
        Command(298);
        ASSERT_EQ(nScans, 4) << session.transcriptText();
        ASSERT_EQ(pDlsHeaders[1].bFieldAcf, 1);
        Command(522);
        ASSERT_EQ(bModelDlsRhTime, 1);
        dls_course::Select(20, 1);
    }

    // The radius (nm) at the peak of each window's sizes, to the nearest
    // 5 nm (the grid's steps are a quarter of a radius apart): the spheres
    // the records were made of.
    std::vector<double> PeakRadii(const std::vector<std::vector<double>>& sizes) const {
        std::vector<double> grid;
        for (const std::vector<double>& row : ReadNumberRows(CurrentFolder() + "radii.dat")) {
            grid.push_back(row.at(0));
        }
        std::vector<double> peaks;
        for (const std::vector<double>& row : sizes) {
            const auto peak = std::max_element(row.begin(), row.end()) - row.begin();
            peaks.push_back(5 * std::round(std::pow(10.0, grid.at(std::size_t(peak))) * 1e9 / 5));
        }
        return peaks;
    }

  protected:
    // A light-scattering course waits for a key after its first window: "r"
    // lets it run on. The key is posted for this run only, to arrive while the
    // course waits (showing the window in record 1); a run that fails before
    // it waits leaves it unsent.
    void KeyForTheCourse() {
        if (loaded_ != Loaded::LightScattering) {
            return;
        }
        const int run = ++*courseRuns_;
        const std::thread::id thread = std::this_thread::get_id();
        for (const platform::Msg kind :
             {platform::Msg::KeyDown, platform::Msg::Char, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = 'r';
            session.postWhen(
                [runs = courseRuns_, run, thread] {
                    return std::this_thread::get_id() == thread && *runs == run &&
                           CurrentPlots.iSoleFittedRecord == 1;
                },
                key);
        }
    }

  private:
    Loaded loaded_ = Loaded::DiscreteCell;
    std::shared_ptr<int> courseRuns_ = std::make_shared<int>(0);
    std::tuple<DiscreteSpeciesRecord, ModelParamsRecord, FitParam, FitParam, FitParam, float>
        start_;
    std::string savedAnalysis_;
};

class FailedCommandAtStartup : public CommandAtStartup,
                               public ::testing::WithParamInterface<LongCommand> {};

TEST_P(FailedCommandAtStartup, LeavesEverythingAsItFoundItAndSaysSoOnce) {
    const LongCommand& command = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpCells(command.loaded));
    if (command.id == 904 || command.id == 923) {
        ASSERT_NO_FATAL_FAILURE(SettingsApartFromTheSavedAnalysis());
    }
    int run = 0;
    // The command's course whole: how many looks at the queue it takes.
    int looks = 0;
    {
        const FailureAtQueueLook counting(session, 0);
        RunCommand(command, ++run);
        looks = counting.Looks();
    }
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    // What a command says before its course (a note) it says when it fails
    // too, as a successful run says it: the boxes before the failure at the
    // first look, the same at every later failure. Beyond them, one box says
    // the failure.
    std::vector<std::string> saidOnSuccess;
    for (const Event& box : SaidBoxes(session)) {
        saidOnSuccess.push_back(box.text);
    }
    const std::vector<float> resultBefore =
        command.result ? command.result() : std::vector<float>{};
    ASSERT_EQ(resultBefore.empty(), !command.result) << session.transcriptText();
    ASSERT_GT(looks, 0) << command.name << " looks at no queue";
    const std::vector<float> fitsBefore = FitsOfARun();
    ASSERT_FALSE(fitsBefore.empty());

    // The first look, and looks a third and two thirds into the course (a
    // fit's course need not end at the same look each time).
    std::optional<std::size_t> saidFirst;
    std::vector<int> points = {1, std::max(1, looks / 3), std::max(1, 2 * looks / 3)};
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (const int point : points) {
        SCOPED_TRACE(std::string(command.name) + ", failure at look " + std::to_string(point) +
                     " of " + std::to_string(looks));
        StartParameters();
        SavedAnalysisOfTheLoadedSet();
        const std::vector<std::vector<unsigned char>> records = StartupRecordBytes();
        const std::vector<int> flags = UnderWayFlags(*window);
        const std::vector<std::string> names = LoadedNames();
        const std::string dataFolder = szDataFolder;
        const std::map<std::string, std::string> files = FilesBelow(folder);
        const std::vector<std::string> dataPlot = window_paint_test::DataPlotPicture();
        const std::vector<std::string> distribution = DistributionPicture();
        const auto elsewhere = command.filesElsewhere ? command.filesElsewhere()
                                                      : std::map<std::string, std::string>{};
        const auto planner = PlannerRecord();
        session.clearTranscript();
        const FailureAtQueueLook failure(session, point);
        RunCommand(command, ++run);
        session.dropPendingAnswers();
        ASSERT_TRUE(failure.Made()) << session.transcriptText();
        std::vector<Event> said = SaidBoxes(session);
        // The monitored series' instruction to work in PYLIX is one of its
        // questions.
        std::erase_if(said, [](const Event& box) {
            return box.text.rfind("now please work with PYLIX", 0) == 0;
        });
        ASSERT_EQ(said.size() - 1, saidFirst.value_or(said.size() - 1)) << session.transcriptText();
        saidFirst = said.size() - 1;
        ASSERT_LE(said.size() - 1, saidOnSuccess.size()) << session.transcriptText();
        for (std::size_t k = 0; k + 1 < said.size(); ++k) {
            EXPECT_EQ(said[k].text, saidOnSuccess[k]) << session.transcriptText();
        }
        EXPECT_EQ(said.back().text.rfind(FailureAtQueueLook::Text(point), 0), 0u)
            << said.back().text;
        EXPECT_EQ(ChangedRecords(records), std::vector<std::size_t>{});
        EXPECT_TRUE(PlannerRecord() == planner) << "the planner's record is as before";
        EXPECT_EQ(UnderWayFlags(*window), flags);
        // A run or fit without a result shows no fit information.
        if (command.id == 213 || command.id == 215) {
            EXPECT_EQ(bFitInfoPending, 0);
        }
        EXPECT_EQ(szDataFolder, dataFolder);
        if (command.keepsSet) {
            EXPECT_EQ(LoadedNames(), names);
            EXPECT_EQ(window_paint_test::DataPlotPicture(), dataPlot)
                << "the data plot shows the set as it is";
        }
        // A series gives back the set before it with the distribution shown
        // with it.
        if (command.id == 593 || command.id == 904 || command.id == 923) {
            EXPECT_TRUE(DistributionPicture() == distribution)
                << "the distribution shown with the set is shown as it was";
        }
        // A series that fails in its first set has written nothing.
        const bool series = command.id == 593 || command.id == 904;
        if (command.keepsFiles || (series && point == 1)) {
            EXPECT_EQ(ChangedFiles(files, FilesBelow(folder)), std::vector<std::string>{});
        }
        if (command.filesElsewhere) {
            EXPECT_EQ(ChangedFiles(elsewhere, command.filesElsewhere()),
                      std::vector<std::string>{});
        }
    }
    // The next run of the command computes what it computed before the
    // failures.
    if (command.result) {
        session.clearTranscript();
        RunCommand(command, ++run);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(command.result(), resultBefore);
    }
    // The next Run computes what a Run on the same set computed before the
    // failures, bit for bit.
    if (command.keepsSet) {
        EXPECT_TRUE(FitsOfARun() == fitsBefore);
    }
}

void NoSeriesAnswers(Session&, const std::string&, int) {}

void GenerateSingle(Session& session, const std::string& folder, int) {
    const std::string made = folder + "single/";
    generatescript::AnswerSingleOfSpecies(session, "0.005", "600", "8", "0.005", made);
    generatescript::AnswerOverwriteOfEarlierScans(session, made);
}

void GenerateFailureSeries(Session& session, const std::string& folder, int run) {
    generatescript::AnswerSeries(session, folder, "4", {}, std::to_string(10 * run));
}

void SeriesByCell(Session& session, const std::string&, int) {
    serialtest::AnswerCellSeriesOverCellsOneAndTwo(session);
}

void SeriesByList(Session& session, const std::string&, int) {
    session.answer(IdNo, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdNo, "overwrite the right fitting limit?")
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdNo, "with automatic integration?");
}

// The monitored series over the two cells' list files, with a stand-in for
// PYLIX: its program file is there, and the file of sets appears during the
// series' first pause in its look for it (the series looks at its queue
// there for the first time), as PYLIX writes it when the user presses
// 'begin'.
void MonitoredSeries(Session& session, const std::string& folder, int) {
    const std::string pylix = PylixPath();
    std::filesystem::create_directories(std::filesystem::path(pylix).parent_path());
    std::ofstream(pylix) << "#!/bin/sh\n";
    session.answer(IdYes, "Are currently loaded data part of the series")
        .answer(IdYes, "look for existing series of lists?")
        .answer(IdNo, "fit each set?")
        .answer(IdNo, "restore previous params if available?");
    platform::Message never;
    never.kind = platform::Msg::Command;
    session.postWhen(
        [sets = folder + "listOfLists.txt", written = std::make_shared<bool>(false)] {
            if (!*written) {
                *written = true;
                std::ofstream(sets) << "list.ra1\nlist.ra2\n";
            }
            return false;
        },
        never);
}

void MonteCarloOfDistributions(Session& session, const std::string& folder, int) {
    session.answer(IdYes, "only arising from the distribution and regularization")
        .enter("4")
        .enter("0.68")
        .choose({folder + "mc.dat"})
        .answer(IdNo, "write distribution to file at each iteration?")
        .cancel();
}

void MonteCarloOfIntegratedS(Session& session, const std::string& folder, int) {
    session.answer(IdYes, "It will not optimize")
        .enter("4")
        .enter("0.68")
        .enter("1")
        .enter("10")
        .choose({folder + "mc.dat"})
        .answer(IdNo, "write distribution to file at each iteration?")
        .answer(IdNo, "other integration limits?");
}

// A cheap planner run (epsilon 0.05, one programme parameter over 4 h) that
// writes its scans and method file; the search's random start simplices are
// drawn the same in every run. One parameter keeps the search under a hundred
// simulations, and it still refines twice with restarts, so the failures
// made a third and two thirds into it fall inside the search.
void PlanTimeToEquilibrium(Session& session, const std::string&, int) {
    SeedGaussianDeviate(874);
    session
        .dialog([](platform::Transfer& r) {
            TimeToEqField(r, 617).text = "0.05";
            TimeToEqField(r, 619).text = "1";
            TimeToEqField(r, 643).text = "4";
        })
        .enterShown()
        .enterShown()
        .enterShown();
}

// The planner's numbered result folders in the temp folder, and its parameter
// file with the companions in the settings folder.
std::map<std::string, std::string> PlannerFiles() {
    std::map<std::string, std::string> files = FilesBelow(szTempFolder);
    std::erase_if(files, [](const auto& file) {
        return file.first.find("optimizedoverspeedsteps") == std::string::npos;
    });
    files.merge(FilesBelow(szSettingsFolder));
    return files;
}

// The times to equilibrium at constant speed and with the programme found,
// the programme's parameters and its saved speed steps; none when the planner
// saved no programme.
std::vector<float> PlannerResult() {
    const TimeToEqParamsRecord& p = TimeToEqParams;
    if (!std::filesystem::exists(szPlannerResultPath) || !(p.tConst > 0)) {
        return {};
    }
    std::vector<float> result = {p.tConst, p.tOpt};
    result.insert(result.end(), p.profileParams.begin(), p.profileParams.end());
    for (const std::vector<double>& step : ReadNumberRows(szPlannerResultPath)) {
        result.insert(result.end(), step.begin(), step.end());
    }
    return result;
}

// The second axis of the table: what a user does that ends a command early,
// beside the failures made above. A refused file or Cancel in a load, and a
// folder that became read-only during a series, keep everything as it was
// (a refusal or the results not written said in one box, Cancel in none); a
// series stopped by a key keeps the set under way loaded, a Monte-Carlo
// series stopped by Escape its statistics, each saying how far it came. An
// old parameter file that holds vbar 0 ends a computation of c(M) in one
// box wherever it runs (a Run, the M* display's smoothing, the reading of an
// edited scan), with no mark of a command under way left behind; a series
// asks for no OK, not even for a law of vbar(M) at which masses float. The
// M* display's c(M) smoothing refused for data short of the bottom, stopped
// by a key or ended by a failure in its Fit leaves the display, the model
// and its settings as they were, and says so once.
enum class Trigger {
    None,
    UnwritableFolder,
    KeyInSecondSet,
    EscapeInThirdIteration,
    KeyInTheSmoothingFit,
    KeyAfterTheSmoothingFitsFirstRound,
    FailureInTheSmoothingFit,
};

// The text of the failure made in the Fit of the c(M) smoothing.
const char* const kSmoothingFailure = "failure made in the fit of the c(M) smoothing";

// The Fit of the M* display's c(M) smoothing is under way: the display has
// been left for it.
bool SmoothingFitUnderWay() {
    return bBatchMode && !bEqDisplayActive && (FitControl.bFitRunning || bContiInnerRun);
}

// What the M* display shows and what it was computed under: per scan its
// texts (Mwavg, the straight line's mass, the baseline, A0), the smoothing,
// the model's flags and check marks, the regularization with its marks, the
// baseline's, bottom's and noise choices, the grid range, the confidence
// level and the rmsd. Nothing but a mark when the display is not shown.
std::vector<std::string> MstarShown(Session& session) {
    if (!MstarDisplayShown()) {
        return {"no M* display"};
    }
    std::vector<std::string> shown;
    for (int i = 1; i <= nScans; ++i) {
        const MstarResultTexts texts = FormatMstarResults(i);
        shown.insert(shown.end(), {texts.mwavg, texts.line, texts.baseline, texts.a0});
    }
    for (const NamedFlag& flag : AllModelFlags()) {
        if (*flag.flag) {
            shown.push_back(flag.name);
        }
    }
    // The marks of c(M) and c(s), and of the regularizations.
    for (const int id : {235, 275, 294, 295, 642}) {
        if (session.window().isChecked(id)) {
            shown.push_back("item " + std::to_string(id) + " checked");
        }
    }
    const auto number = [](const char* name, double value) {
        return std::string(name) + " " + std::to_string(value);
    };
    shown.insert(
        shown.end(),
        {number("smoothing", bCofMSmoothing), number("second derivative", bRegTikhonov),
         number("maximum entropy", bRegMaxEnt), number("bottom floated", Bottom.bFloated),
         number("baseline floated", Baseline.bFloated), number("linear baseline", bLinearBaseline),
         number("radial-invariant noise", bFitRINoise),
         number("time-invariant noise", FitControl.bFitTINoise), number("grid from", fContiMin),
         number("grid to", fContiMax), number("confidence", fConfidenceLevel),
         number("rmsd", FitControl.fRmsd)});
    return shown;
}

// What stays of the set loaded before the command.
enum class Kept {
    // The scans, the title, the data plot and every record start-up writes
    // (and what the M* display shows, when it is shown).
    Everything,
    // The same but for the data plot, which has made room for the
    // distribution a continuous Run shows while it computes.
    AllButThePlot,
    // Nothing: a series keeps the set it came to last loaded (a key stopped
    // it in that set, or it ran to its end).
    TheSeriesLastSet,
};

// How the user gives a command that no menu holds: the c(M) smoothing button
// of the M* display, or the scan-point menu's button that opens the scan's
// file in the text viewer (then offering to read the set again).
enum class Press { Menu, CofMSmoothingButton, ScanFileEditButton };

struct TriggeredCommand {
    const char* name;
    int id;
    Loaded loaded;
    Trigger trigger;
    // What the user chose and answered; a file the answers name that is not
    // made by the set-up is made by `prepare`, before anything is compared.
    std::function<void(Session&, const std::string& folder, int run)> answers;
    void (*prepare)(const std::string& folder);
    // The text of the one box that says how the command ended (empty: none),
    // among this many boxes said.
    std::string said;
    std::size_t boxes;
    // What stays of the loaded set, and whether the folder's files stay.
    Kept kept;
    bool keepsFiles;
    // A command given by a press rather than from the menu (`id` 0).
    Press press = Press::Menu;
};

class TriggeredCommandAtStartup : public CommandAtStartup,
                                  public ::testing::WithParamInterface<TriggeredCommand> {
  protected:
    // Posts the trigger's key for the command's course.
    void PostKey(Trigger trigger) {
        if (trigger != Trigger::KeyInSecondSet && trigger != Trigger::EscapeInThirdIteration &&
            trigger != Trigger::KeyInTheSmoothingFit &&
            trigger != Trigger::KeyAfterTheSmoothingFitsFirstRound) {
            return;
        }
        const std::thread::id thread = std::this_thread::get_id();
        const int code =
            trigger == Trigger::KeyInSecondSet ? ' ' : static_cast<int>(platform::KeyEscape);
        for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = code;
            session.postWhen(
                [trigger, thread] {
                    if (std::this_thread::get_id() != thread) {
                        return false;
                    }
                    switch (trigger) {
                        case Trigger::KeyInSecondSet:
                            return bBatchMode && (FitControl.bFitRunning || bContiInnerRun) &&
                                   nScans > 0 && ppFileNames[1].ends_with(".ra2");
                        case Trigger::KeyInTheSmoothingFit:
                            return SmoothingFitUnderWay();
                        case Trigger::KeyAfterTheSmoothingFitsFirstRound:
                            return SmoothingFitUnderWay() && FitControl.nFitRounds >= 1;
                        default:
                            return iMCIteration == 3;
                    }
                },
                key);
        }
    }

    // The command as the user gives it: from the menu, or by pressing the
    // M* display's button, or a point of the first scan shown and then the
    // buttons of the menu that opens there.
    void Give(const TriggeredCommand& command) {
        using windowmessages::PressButton;
        switch (command.press) {
            case Press::Menu:
                Command(command.id);
                return;
            case Press::CofMSmoothingButton:
                PressButton(session, *window, *MstarButtons[6]);
                return;
            case Press::ScanFileEditButton: {
                ASSERT_TRUE(session.window().paint(*window));
                const CWINPlot& plot = *CurrentPlots.pDataPlot;
                const int s = piScanOrder[1];
                const int k = pnPoints[s] / 2;
                windowmessages::PostMouse(session, *window, platform::Msg::LButtonDown,
                                          plot.PixelX(ppRadius[s][k]), plot.PixelY(ppData[s][k]),
                                          platform::ModLButton);
                ASSERT_TRUE(pScanEditButton) << "no menu at the point";
                PressButton(session, *window, *pScanEditButton);
                ASSERT_TRUE(pNotepadButton);
                PressButton(session, *window, *pNotepadButton);
                return;
            }
        }
    }
};

TEST_P(TriggeredCommandAtStartup, EndsAsTheUserMeantAndSaysSoOnce) {
    const TriggeredCommand& command = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpCells(command.loaded));
    if (command.prepare) {
        command.prepare(folder);
    }
    StartParameters();
    const std::vector<std::vector<unsigned char>> records = StartupRecordBytes();
    const std::vector<int> flags = UnderWayFlags(*window);
    const std::vector<std::string> names = LoadedNames();
    const std::string title = platform::mainWindow().title();
    const std::map<std::string, std::string> files = FilesBelow(folder);
    const std::vector<std::string> dataPlot = window_paint_test::DataPlotPicture();
    const std::vector<std::string> mstar = MstarShown(session);
    session.clearTranscript();
    command.answers(session, folder, 1);
    PostKey(command.trigger);
    // A numerical routine of the smoothing's Fit gives up at its first look
    // at the queue.
    if (command.trigger == Trigger::FailureInTheSmoothingFit) {
        platform::Message never;
        never.kind = platform::Msg::Command;
        session.postWhen(
            [thread = std::this_thread::get_id(), made = std::make_shared<bool>(false)] {
                if (std::this_thread::get_id() == thread && SmoothingFitUnderWay() && !*made) {
                    *made = true;
                    throw NumericalFailure(kSmoothingFailure);
                }
                return false;
            },
            never);
    }
    // The folder becomes read-only when the series' first set is under way
    // (at the first look at the queue in batch mode), for the series' thread.
    const auto unwritable = std::make_shared<std::optional<write_faults::UnwritableFolder>>();
    if (command.trigger == Trigger::UnwritableFolder) {
        platform::Message never;
        never.kind = platform::Msg::Command;
        session.postWhen(
            [unwritable, folder = folder, thread = std::this_thread::get_id(),
             made = std::make_shared<bool>(false)] {
                if (std::this_thread::get_id() == thread && bBatchMode && !*made) {
                    *made = true;
                    unwritable->emplace(folder);
                }
                return false;
            },
            never);
    }
    ASSERT_NO_FATAL_FAILURE(Give(command));
    const bool madeUnwritable = unwritable->has_value();
    unwritable->reset();
    EXPECT_EQ(madeUnwritable, command.trigger == Trigger::UnwritableFolder);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    std::vector<Event> said = SaidBoxes(session);
    std::erase_if(said, [](const Event& box) {
        return box.text.rfind("now please work with PYLIX", 0) == 0;
    });
    EXPECT_EQ(said.size(), command.boxes) << session.transcriptText();
    if (!command.said.empty()) {
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [&](const Event& box) {
                                    return box.text.find(command.said) != std::string::npos;
                                }),
                  1)
            << session.transcriptText();
    }
    EXPECT_EQ(UnderWayFlags(*window), flags);
    if (command.kept != Kept::TheSeriesLastSet) {
        EXPECT_EQ(LoadedNames(), names);
        EXPECT_EQ(platform::mainWindow().title(), title);
    }
    if (command.kept == Kept::Everything || command.kept == Kept::AllButThePlot) {
        EXPECT_EQ(ChangedRecords(records), std::vector<std::size_t>{});
    }
    if (command.kept == Kept::Everything) {
        EXPECT_EQ(window_paint_test::DataPlotPicture(), dataPlot)
            << "the data plot shows the set as it is";
        EXPECT_EQ(MstarShown(session), mstar);
        // The equilibrium set's model is marked as the one selected.
        if (MstarDisplayShown()) {
            EXPECT_EQ(session.window().isChecked(198), bModelDiscreteSpecies != 0);
        }
    }
    if (command.kept == Kept::TheSeriesLastSet) {
        // The set the series came to last.
        ASSERT_GT(nScans, 0);
        EXPECT_TRUE(ppFileNames[1].ends_with(".ra2")) << ppFileNames[1];
        EXPECT_NE(platform::mainWindow().title().find(".ra2"), std::string::npos)
            << platform::mainWindow().title();
    }
    if (command.keepsFiles) {
        // The file of sets the stand-in for PYLIX writes is no file of the
        // program's.
        std::vector<std::string> changed = ChangedFiles(files, FilesBelow(folder));
        std::erase(changed, folder + "listOfLists.txt");
        EXPECT_EQ(changed, std::vector<std::string>{});
    }
    // The file list names the scans loaded, not those of a set that failed.
    const std::vector<std::string> loaded = LoadedNames();
    for (int k = 1; k <= nListFiles; ++k) {
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), NameOfPath(ppListFiles[k])), loaded.end())
            << ppListFiles[k];
    }
    // The window paints: no mark of a load under way is left behind.
    ASSERT_TRUE(session.window().paint(*window));
    EXPECT_FALSE(window_paint_test::Describe(*session.window().lastPaint()).empty());
}

// Load Raw Multi-Speed Data over cell 2's scans and a file that is no scan.
void MultiSpeedWithARefusedFile(Session& session, const std::string& folder, int) {
    std::vector<std::string> paths;
    for (int k = 1; k <= 8; ++k) {
        paths.push_back(folder + "0000" + std::to_string(k) + ".ra2");
    }
    paths.push_back(folder + "00009.ra2");
    session.choose(paths).enter("1");
}

void NoScanAmongCellTwo(const std::string& folder) {
    std::ofstream(folder + "00009.ra2") << "not a scan\n";
}

void CancelTheFileDialog(Session& session, const std::string&, int) {
    session.cancel();
}

// Change Cell to cell 2, one of whose scans is damaged.
void ChangeToCellTwo(Session& session, const std::string&, int) {
    session.enter("2");
}

void DamagedScanOfCellTwo(const std::string& folder) {
    std::ofstream(folder + "00003.ra2") << "not a scan\n";
}

// Load New Files of an experiment file naming two scans of cell 2, one of
// them damaged.
void LoadTheExperiment(Session& session, const std::string& folder, int) {
    session.choose({folder + "run.xp"});
}

void ExperimentWithADamagedScan(const std::string& folder) {
    DamagedScanOfCellTwo(folder);
    std::ofstream(folder + "run.xp")
        << "0 (ExperimentType: SEDVELOCITY)\nexported run\n\""
        << folder.substr(0, folder.size() - 1) << "\" \" 00001.ra2 00003.ra2\"\n";
}

INSTANTIATE_TEST_SUITE_P(
    LongCommands, FailedCommandAtStartup,
    ::testing::Values(
        LongCommand{"Run", 213, Loaded::DiscreteCell, true, true, NoSeriesAnswers},
        LongCommand{"Fit", 215, Loaded::DiscreteCell, true, true, NoSeriesAnswers},
        LongCommand{"GenerateSingle", 214, Loaded::DiscreteCell, true, true, GenerateSingle},
        LongCommand{"GenerateSeries", 647, Loaded::DiscreteCell, true, true, GenerateFailureSeries},
        LongCommand{"SerializeFitByCell", 593, Loaded::DiscreteCell, true, false, SeriesByCell},
        LongCommand{"RunOfCofS", 213, Loaded::CofSCells, true, true, NoSeriesAnswers},
        LongCommand{"MonteCarloForDistributions", 296, Loaded::CofSCells, true, false,
                    MonteCarloOfDistributions},
        LongCommand{"MonteCarloIntegratedS", 546, Loaded::CofSCells, true, false,
                    MonteCarloOfIntegratedS},
        LongCommand{"SerializeFitByListFile", 904, Loaded::CofSCells, true, false, SeriesByList},
        LongCommand{"SerializeFitWithPylixMonitoring", 923, Loaded::CofSCells, true, false,
                    MonitoredSeries},
        LongCommand{"TimeResolvedLightScattering", 213, Loaded::LightScattering, true, true,
                    NoSeriesAnswers},
        LongCommand{"MinimizeTimeToEquilibrium", 874, Loaded::DiscreteCell, true, true,
                    PlanTimeToEquilibrium, PlannerFiles, PlannerResult}),
    [](const ::testing::TestParamInfo<LongCommand>& info) { return info.param.name; });

// A series by cell over cells 1 and 2 that fits each set, stopped.
void StopTheSeriesByCell(Session& session, const std::string&, int) {
    session.answer(IdYes, "incremental cell number?")
        .answer(IdNo, "incremental highest subdirectory?")
        .enter("1")
        .enter("2")
        .answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdYes, "stop series?");
}

// A series by list files that fits each set, stopped.
void StopTheSeriesByList(Session& session, const std::string&, int) {
    session.answer(IdYes, "fit each set?")
        .answer(IdNo, "restore previous params if available?")
        .answer(IdNo, "overwrite the right fitting limit?")
        .answer(IdNo, "PYLIX dfr and c(s)?")
        .answer(IdNo, "with automatic integration?")
        .answer(IdYes, "stop series?");
}

const char* const kNotWritten = "are not written\nseries stopped: 0 sets written";

// The c(M) smoothing of the M* display over the range offered, the baseline
// fixed.
void SmoothTheMstarDisplay(Session& session, const std::string&, int) {
    session.enterShown()
        .enterShown()
        .answer(IdNo, "determine Baseline from c(M)?")
        .answer(IdYes, "Fix by repositioning minimum bottom?");
}

// The same with the baseline floated.
void SmoothFloatingTheBaseline(Session& session, const std::string&, int) {
    session.enterShown()
        .enterShown()
        .answer(IdYes, "determine Baseline from c(M)?")
        .answer(IdYes, "Fix by repositioning minimum bottom?");
}

// The scan's file opened from its point's menu, and the set read again.
void EditAScanAndReload(Session& session, const std::string&, int) {
    session.answer(IdYes, "reload scans for changes to take effect?");
}

// A series by cell over cells 1 and 2 of a distribution, run only.
void SeriesByCellOfADistribution(Session& session, const std::string&, int) {
    serialtest::AnswerCellSeriesOverCellsOneAndTwo(session);
    session.answer(IdNo, "with automatic integration?");
}

// Without a partial-specific volume no mass has a size: the box names the
// field and the dialog that hold it.
const char* const kNoVbar =
    "vbar (ml/g) must be above 0 for a Stokes radius: change it in the Parameters dialog";

INSTANTIATE_TEST_SUITE_P(
    Triggers, TriggeredCommandAtStartup,
    ::testing::Values(
        TriggeredCommand{"MultiSpeedLoadWithARefusedFile", 949, Loaded::DiscreteCell, Trigger::None,
                         MultiSpeedWithARefusedFile, NoScanAmongCellTwo, "00009.ra2", 1,
                         Kept::Everything, true},
        TriggeredCommand{"MultiSpeedLoadCancelled", 949, Loaded::DiscreteCell, Trigger::None,
                         CancelTheFileDialog, nullptr, "", 0, Kept::Everything, true},
        TriggeredCommand{"ChangeCellToADamagedCell", 828, Loaded::DiscreteCell, Trigger::None,
                         ChangeToCellTwo, DamagedScanOfCellTwo, "00003.ra2", 1, Kept::Everything,
                         true},
        TriggeredCommand{"ExperimentWithADamagedScan", 200, Loaded::DiscreteCell, Trigger::None,
                         LoadTheExperiment, ExperimentWithADamagedScan, "00003.ra2", 1,
                         Kept::Everything, true},
        TriggeredCommand{"SerializeFitByCellReadOnly", 593, Loaded::DiscreteCell,
                         Trigger::UnwritableFolder, SeriesByCell, nullptr, kNotWritten, 1,
                         Kept::Everything, true},
        TriggeredCommand{"SerializeFitByListFileReadOnly", 904, Loaded::CofSCells,
                         Trigger::UnwritableFolder, SeriesByList, nullptr, kNotWritten, 1,
                         Kept::Everything, true},
        TriggeredCommand{"SerializeFitWithPylixMonitoringReadOnly", 923, Loaded::CofSCells,
                         Trigger::UnwritableFolder, MonitoredSeries, nullptr, kNotWritten, 1,
                         Kept::Everything, true},
        TriggeredCommand{"SerializeFitByCellStopped", 593, Loaded::DiscreteCell,
                         Trigger::KeyInSecondSet, StopTheSeriesByCell, nullptr,
                         "series stopped: 1 set written", 1, Kept::TheSeriesLastSet, false},
        TriggeredCommand{"SerializeFitByListFileStopped", 904, Loaded::CofSCells,
                         Trigger::KeyInSecondSet, StopTheSeriesByList, nullptr,
                         "series stopped: 1 set written", 1, Kept::TheSeriesLastSet, false},
        TriggeredCommand{"MonteCarloForDistributionsEscape", 296, Loaded::CofSCells,
                         Trigger::EscapeInThirdIteration, MonteCarloOfDistributions, nullptr,
                         "stopped by a key after 2 of 4 iterations: the statistics shown are "
                         "over these 2 iterations",
                         1, Kept::Everything, false},
        TriggeredCommand{"MonteCarloIntegratedSEscape", 546, Loaded::CofSCells,
                         Trigger::EscapeInThirdIteration, MonteCarloOfIntegratedS, nullptr,
                         "stopped by a key after 2 of 4 iterations: the statistics shown are "
                         "over these 2 iterations",
                         2, Kept::Everything, false},
        TriggeredCommand{"RunOfCofMWithVbarZero", 213, Loaded::CofMVbarZero, Trigger::None,
                         NoSeriesAnswers, nullptr, kNoVbar, 1, Kept::AllButThePlot, true},
        TriggeredCommand{"CofMSmoothingWithVbarZero", 0, Loaded::MstarVbarZero, Trigger::None,
                         SmoothTheMstarDisplay, nullptr, kNoVbar, 1, Kept::Everything, false,
                         Press::CofMSmoothingButton},
        TriggeredCommand{"CofMSmoothingOfDataShortOfTheBottom", 0, Loaded::MstarShortOfTheBottom,
                         Trigger::None, NoSeriesAnswers, nullptr,
                         "Data Range Must Include Meniscus and Bottom", 1, Kept::Everything, true,
                         Press::CofMSmoothingButton},
        TriggeredCommand{"CofMSmoothingStoppedInItsFit", 0, Loaded::Mstar,
                         Trigger::KeyInTheSmoothingFit, SmoothTheMstarDisplay, nullptr,
                         "c(M) smoothing stopped", 1, Kept::Everything, true,
                         Press::CofMSmoothingButton},
        TriggeredCommand{"CofMSmoothingFloatingTheBaselineStoppedInItsFit", 0, Loaded::Mstar,
                         Trigger::KeyInTheSmoothingFit, SmoothFloatingTheBaseline, nullptr,
                         "c(M) smoothing stopped", 1, Kept::Everything, true,
                         Press::CofMSmoothingButton},
        TriggeredCommand{"CofMSmoothingStoppedAfterItsFitsFirstRound", 0, Loaded::Mstar,
                         Trigger::KeyAfterTheSmoothingFitsFirstRound, SmoothTheMstarDisplay,
                         nullptr, "c(M) smoothing stopped", 1, Kept::Everything, true,
                         Press::CofMSmoothingButton},
        TriggeredCommand{"CofMSmoothingFailedInItsFit", 0, Loaded::Mstar,
                         Trigger::FailureInTheSmoothingFit, SmoothTheMstarDisplay, nullptr,
                         kSmoothingFailure, 1, Kept::Everything, true, Press::CofMSmoothingButton},
        TriggeredCommand{"ReloadOfAnEditedScanWithVbarZero", 0, Loaded::CofMVbarZero, Trigger::None,
                         EditAScanAndReload, nullptr, kNoVbar, 1, Kept::Everything, true,
                         Press::ScanFileEditButton},
        TriggeredCommand{"SerializeFitByCellOfAFloatingVbarOfM", 593, Loaded::FloatingVbarOfM,
                         Trigger::None, SeriesByCellOfADistribution, nullptr, "", 0,
                         Kept::TheSeriesLastSet, false}),
    [](const ::testing::TestParamInfo<TriggeredCommand>& info) { return info.param.name; });

// Load New Files from the M* display leaves the display and loads the scan
// chosen, and the next Run analyses it (one scan, not the two the display
// showed).
TEST_F(CommandAtStartup, LoadNewFilesFromTheMstarDisplayLoadsForTheNextRun) {
    ASSERT_NO_FATAL_FAILURE(SetUpCells(Loaded::Mstar));
    const std::string scan = WriteTwoSpeciesScan(folder + "new.ra2", 3000, 0.25);
    session.choose({scan}).enter("1").answer(IdYes, "switch to Equilibrium Data Mode?");
    Command(200);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_FALSE(MstarDisplayShown());
    ASSERT_EQ(LoadedNames(), std::vector<std::string>{"new.ra2"}) << session.transcriptText();
    ASSERT_EQ(pnPoints[1], 291);
    // The signal of the scan written, loaded at a quarter, at its first
    // radius (6.905 cm): 0.01 + 0.25 (0.2 e^0.0181 + 0.1 e^0.0725) = 0.0878.
    EXPECT_NEAR(ppData[1][1], 0.0878, 0.0005);
    session.clearTranscript();
    Command(213);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    const std::vector<float> fits = Fits();
    EXPECT_EQ(fits.size(), 291u);
    EXPECT_TRUE(std::any_of(fits.begin(), fits.end(), [](float f) { return f != 0.0f; }));
}

// A Run or a Fit that ends without a result of its own, from the program's
// start-up after a Run whose result is shown, for every row of the engine
// table: refused at its check, stopped by a key in a phase of its
// computation, or failed. The result shown before stays shown (the
// distribution as drawn and its values, the fits and their rmsd, the fit
// text, the records start-up writes, the files beside the data, among them
// the s grid file), the end is said in exactly one box (no help-wizard advice
// for a computation that did not finish), no command is left marked under
// way nor a stop pending, and a Save of the distribution writes the result
// shown before. A Fit stopped by a key shows the best values it found, which
// its one box says.
enum class FailedEnding {
    Refused,
    KeyInKernels,
    KeyInNormalEquations,
    KeyInRegularization,
    KeyInSimulation,      // while a discrete Run's Lamm solution steps
    KeyBetweenFitRounds,  // after a Fit's first round, before its second
    Failed,
    FailedWrite  // every file the command writes fails to open
};

struct UnfinishedCommand {
    const char* name;
    int id;
    Loaded loaded;
    // The row of the engine table the command reaches.
    RunEngineTable::Engine RunEngineTable::*engine;
    FailedEnding ending;
    // The settings the command starts from, after the set-up's: those that
    // make it refuse, or what it fits.
    void (*settings)() = nullptr;
    // The text of the one box said.
    const char* said = "";
    // Whether the result shown before stays shown.
    bool keepsResult = true;
    // The model chosen by its command (0: the set-up's), with the answers of
    // its questions, and the values set after it, before the Run whose
    // result is shown.
    int model = 0;
    void (*modelAnswers)(Session&) = nullptr;
    void (*modelSettings)() = nullptr;
    // Whether the distribution is drawn as the engine drew it; false where
    // it is drawn again from its values in the plot every Run draws (the
    // course's windows and the subsets' curves drew it in a style of their
    // own).
    bool samePicture = true;
    // The answers of the questions a Run of the model asks, for the Run
    // whose result is shown and for the command.
    void (*runAnswers)(Session&, const std::string& folder) = nullptr;
    void (*commandAnswers)(Session&, const std::string& folder) = nullptr;
};

// A distribution range up to 1000 S, beyond what the scans can show.
void FailingRangeBeyondObservableS() {
    ModelParams.pValue[1] = 0.1f;
    ModelParams.pValue[5] = 1000.0f;
}

// A distribution range of species that barely move in the run, as the
// parameters hold it.
void FailingRangeOfSpeciesThatDoNotMove() {
    ModelParams.pValue[1] = 0.001f;
    ModelParams.pValue[5] = 0.01f;
    ApplyModelParams();
}

// The meniscus floated, so that a Fit has rounds to make.
void FloatTheMeniscus() {
    Meniscus.bFloated = 1;
}

class UnfinishedCommandAtStartup : public CommandAtStartup,
                                   public ::testing::WithParamInterface<UnfinishedCommand> {
  protected:
    // Escape, pressed at the first look at the queue in the phase: the
    // kernels (their block set up, no progress line yet), the normal
    // equations (the first look with the progress line, before the
    // regularization's text is drawn), or the regularization (the first look
    // with a progress line after its text "calculating distribution, ..."
    // was drawn). The phases are told apart by what the Run drew, not by
    // how far a line advanced between two looks, which the machine's load
    // decides.
    // A discrete Run is stopped at the first look while it runs, which its
    // Lamm solution makes; a Fit between its rounds at the first look after
    // its first round gave the best value it found (the looks of the second
    // round's new simplex).
    void PostEscapeIn(FailedEnding ending) {
        const std::thread::id thread = std::this_thread::get_id();
        const platform::headless::HeadlessWindow* screen = &session.window();
        const auto regularizing = std::make_shared<bool>(false);
        // The Run that made the result shown drew the text too.
        const int drawnBefore = TimesDrawn(*screen, kRegularizationText);
        const TXLAWindow* shown = window.get();
        const auto bestBeforeRoundOne = std::make_shared<std::optional<float>>();
        for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = platform::KeyEscape;
            session.postWhen(
                [ending, thread, screen, regularizing, drawnBefore, shown, bestBeforeRoundOne] {
                    if (std::this_thread::get_id() != thread) {
                        return false;
                    }
                    const FitControlRecord& fit = FitControl;
                    if (fit.nFitRounds == 1 && !*bestBeforeRoundOne) {
                        *bestBeforeRoundOne = fit.fRmsdBest;
                    }
                    const CProgressLine* line = pNEQProgressLine;
                    if (!*regularizing) {
                        *regularizing = TimesDrawn(*screen, kRegularizationText) > drawnBefore;
                    }
                    switch (ending) {
                        case FailedEnding::KeyInKernels:
                            return ContiKernel != nullptr && line == nullptr;
                        case FailedEnding::KeyInNormalEquations:
                            return line != nullptr && !*regularizing;
                        case FailedEnding::KeyInRegularization:
                            return line != nullptr && *regularizing;
                        case FailedEnding::KeyInSimulation:
                            return shown->bRunInProgress != 0;
                        case FailedEnding::KeyBetweenFitRounds:
                            return fit.bFitRunning && fit.nFitRounds == 1 &&
                                   fit.fRmsdBest != **bestBeforeRoundOne;
                        default:
                            return false;
                    }
                },
                key);
        }
    }

    // The text the Run draws as its regularization starts.
    static constexpr const char* kRegularizationText = "calculating distribution";

    // The lines of the fit information text as they would be drawn now.
    static std::vector<std::string> FitText() {
        std::vector<std::string> lines;
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            lines.push_back(line.text);
        }
        return lines;
    }
};

TEST_P(UnfinishedCommandAtStartup, KeepsTheResultShownAndSaysSoOnce) {
    const UnfinishedCommand& command = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpCells(command.loaded));
    StartParameters();
    if (command.model) {
        if (command.modelAnswers) {
            command.modelAnswers(session);
        }
        Command(command.model);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    if (command.modelSettings) {
        command.modelSettings();
    }
    session.clearTranscript();
    KeyForTheCourse();
    if (command.runAnswers) {
        command.runAnswers(session, folder);
    }
    Command(213);
    ASSERT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
    const bool distribution = pContiDistCurve != nullptr;
    const std::string saved =
        distribution ? SavedDistribution(session, *window, folder + "before.dat") : "";
    ASSERT_EQ(saved.empty(), !distribution);
    ASSERT_TRUE(session.window().paint(*window));
    if (command.engine == &RunEngineTable::runContiSed) {
        ASSERT_TRUE(std::filesystem::exists(szSdistPath)) << szSdistPath;
    }
    const std::vector<std::string> picture = DistributionPicture();
    const std::vector<float> values = DistributionValues();
    const std::vector<float> fits = Fits();
    const float rmsd = CalculateRmsd();
    ASSERT_GT(rmsd, 0.0f);
    const std::map<std::string, std::string> files = FilesBelow(folder);
    session.clearTranscript();

    if (command.settings) {
        command.settings();
    }
    // What the command starts from: the records with the settings made, the
    // fit text and no command under way.
    const std::vector<std::vector<unsigned char>> records = StartupRecordBytes();
    const std::vector<std::string> fitText = FitText();
    const std::vector<int> flags = UnderWayFlags(*window);
    ASSERT_EQ(&(command.id == 215 ? SelectedFitEngine() : SelectedRunEngine()),
              &(RunEngines.*command.engine))
        << "the command reaches the row of the engine table it stands for";
    std::optional<FailureAtQueueLook> failure;
    std::optional<platform::FailingWritesForTests> full;
    if (command.ending == FailedEnding::Failed) {
        failure.emplace(session, 1);
    } else if (command.ending == FailedEnding::FailedWrite) {
        full.emplace(0);
    } else {
        PostEscapeIn(command.ending);
    }
    if (command.commandAnswers) {
        command.commandAnswers(session, folder);
    }
    Command(command.id);
    full.reset();
    ASSERT_TRUE(session.window().paint(*window));

    const std::vector<Event> said = SaidBoxes(session);
    ASSERT_EQ(said.size(), 1u) << session.transcriptText();
    EXPECT_NE(said.front().text.find(command.said), std::string::npos) << said.front().text;
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(UnderWayFlags(*window), flags) << "nothing is marked under way, no stop pending";
    if (!command.keepsResult) {
        return;
    }
    EXPECT_EQ(bFitInfoPending, 0);
    EXPECT_EQ(ChangedRecords(records), std::vector<std::size_t>{});
    EXPECT_EQ(FitText(), fitText);
    if (command.samePicture) {
        EXPECT_EQ(DistributionPicture(), picture) << "the distribution is drawn as before";
    }
    EXPECT_TRUE(DistributionValues() == values) << "the distribution is the one before";
    EXPECT_TRUE(Fits() == fits) << "the fits are those before";
    EXPECT_EQ(CalculateRmsd(), rmsd);
    EXPECT_EQ(ChangedFiles(files, FilesBelow(folder)), std::vector<std::string>{});
    if (distribution) {
        EXPECT_EQ(SavedDistribution(session, *window, folder + "after.dat"), saved);
    }
}

// Every parameter fixed and no linear part to solve: a discrete Fit has
// nothing to fit.
void FixEveryParameter() {
    FixAllParams();
    bLinearAmplitudes = 0;
    Meniscus.bFloated = Bottom.bFloated = Baseline.bFloated = 0;
}

// A resolution below the fewest boundary fractions the analysis divides.
void ResolutionOfTwoFractions() {
    fContiResolution = 2;
}

// The first component of the discrete model interacts: its s and D follow
// its local concentration, solved in the global species loop.
void FirstComponentInteracts() {
    bNonidealComponent1 = 1;
}

// The van Holde-Weischet analysis for sedimentation at 8 fractions.
void AnswerVanHoldeWeischet(Session& session) {
    session.answer(IdYes, "van Holde-Weischet for sedimentation?")
        .enter("8")
        .answer(IdNo, "show plot with extrapolation");
}

using EngineRow = RunEngineTable::Engine RunEngineTable::*;

const UnfinishedCommand kEndings[] = {
    {.name = "CofSRunRefusedForItsRange",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runContiSed,
     .ending = FailedEnding::Refused,
     .settings = FailingRangeBeyondObservableS,
     .said = "exceeding maximum observable s-values"},
    {.name = "CofSRunStoppedInTheKernels",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runContiSed,
     .ending = FailedEnding::KeyInKernels,
     .said = "user interrupt"},
    {.name = "CofSRunStoppedInTheNormalEquations",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runContiSed,
     .ending = FailedEnding::KeyInNormalEquations,
     .said = "user interrupt"},
    {.name = "CofSRunStoppedInTheRegularization",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runContiSed,
     .ending = FailedEnding::KeyInRegularization,
     .said = "user interrupt"},
    {.name = "CofSRunFailed",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runContiSed,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1"},
    {.name = "DiscreteRunFailed",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1"},
    {.name = "DiscreteRunStoppedInTheSimulation",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::KeyInSimulation,
     .said = "user interrupt"},
    {.name = "NonidealSpeciesRunStoppedInTheSimulation",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::KeyInSimulation,
     .said = "user interrupt",
     .model = 227},
    {.name = "NonidealSpeciesRunFailed",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1",
     .model = 227},
    {.name = "SeveralNonidealSpeciesRunStoppedInTheSimulation",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::KeyInSimulation,
     .said = "user interrupt",
     .model = 893},
    {.name = "InteractingFirstComponentRunStoppedInTheSimulation",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::KeyInSimulation,
     .said = "user interrupt",
     .modelSettings = FirstComponentInteracts},
    {.name = "LinearGeometryRunStoppedInTheSimulation",
     .id = 213,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::runDiscreteSed,
     .ending = FailedEnding::KeyInSimulation,
     .said = "user interrupt",
     .model = 280,
     .modelSettings = [] { ModelParams.pValue[9] = DiscreteSpecies.pSpeciesConc[1] = 0.5f; }},
    {.name = "VanHoldeWeischetRunRefusedForItsResolution",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runVanHoldeWeischet,
     .ending = FailedEnding::Refused,
     .settings = ResolutionOfTwoFractions,
     .said = "the resolution must be at least",
     .model = 292,
     .modelAnswers = AnswerVanHoldeWeischet},
    {.name = "GsExtrapolationRunFailed",
     .id = 213,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::runGsExtrapolation,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1",
     .model = 293,
     .modelAnswers = [](Session& session) { session.answer(IdNo, "show plot with extrapolation"); },
     .samePicture = false},
    {.name = "SedEqRunRefusedWithoutAMeniscus",
     .id = 213,
     .loaded = Loaded::EquilibriumScans,
     .engine = &RunEngineTable::runSedEqSingle,
     .ending = FailedEnding::Refused,
     .settings = [] { Meniscus.fValue = 0; },
     .said = "set Meniscus and Bottom first",
     .model = 284},
    {.name = "TimeResolvedLightScatteringRunFailed",
     .id = 213,
     .loaded = Loaded::LightScattering,
     .engine = &RunEngineTable::runTimeResolvedDls,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1",
     .samePicture = false},
    {.name = "SedEqFitFailed",
     .id = 215,
     .loaded = Loaded::EquilibriumScans,
     .engine = &RunEngineTable::fitSedEqSingle,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1",
     .model = 284},
    {.name = "EqTestRunWhoseSavingFails",
     .id = 213,
     .loaded = Loaded::EquilibriumScans,
     .engine = &RunEngineTable::runEqTest,
     .ending = FailedEnding::FailedWrite,
     .said = "could not open",
     .model = 645,
     .modelAnswers =
         [](Session& session) {
             session.answer(IdYes, "accept radial limits")
                 .answer(IdNo, "save approach to equilibrium data?")
                 .answer(IdNo, "realtime update?");
         },
     .runAnswers = [](Session& session,
                      const std::string&) { session.answer(IdNo, "save approach"); },
     .commandAnswers =
         [](Session& session, const std::string& folder) {
             session.answer(IdYes, "save approach to equilibrium data?")
                 .choose({folder + "approach_to_eq_test.txt"});
         }},
    {.name = "CofSFitRefusedForItsRange",
     .id = 215,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::fitContiModel,
     .ending = FailedEnding::Refused,
     .settings = FailingRangeOfSpeciesThatDoNotMove,
     .said = "moves within the fitting limits"},
    {.name = "CofSFitFailed",
     .id = 215,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::fitContiModel,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1"},
    {.name = "CofSFitStoppedInTheNormalEquations",
     .id = 215,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::fitContiModel,
     .ending = FailedEnding::KeyInNormalEquations,
     .said = "The fit was stopped after",
     .keepsResult = false},
    {.name = "CofSFitStoppedBetweenItsRounds",
     .id = 215,
     .loaded = Loaded::CofSCells,
     .engine = &RunEngineTable::fitContiModel,
     .ending = FailedEnding::KeyBetweenFitRounds,
     .settings = FloatTheMeniscus,
     .said = "The fit was stopped after 1 round",
     .keepsResult = false},
    {.name = "DiscreteFitRefusedWithNothingFloated",
     .id = 215,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::fitDiscreteModel,
     .ending = FailedEnding::Refused,
     .settings = FixEveryParameter,
     .said = "no parameter is floated"},
    {.name = "DiscreteFitFailed",
     .id = 215,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::fitDiscreteModel,
     .ending = FailedEnding::Failed,
     .said = "failure made at look 1"},
    {.name = "DiscreteFitStoppedBetweenItsRounds",
     .id = 215,
     .loaded = Loaded::DiscreteCell,
     .engine = &RunEngineTable::fitDiscreteModel,
     .ending = FailedEnding::KeyBetweenFitRounds,
     .said = "The fit was stopped after 1 round",
     .keepsResult = false},
};

INSTANTIATE_TEST_SUITE_P(Endings, UnfinishedCommandAtStartup, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<UnfinishedCommand>& info) {
                             return info.param.name;
                         });

// Every row of Run's and Fit's engine tables, beside the closing display of
// a fit's values, which computes nothing.
const std::pair<const char*, EngineRow> kEngineRows[] = {
    {"runEqTest", &RunEngineTable::runEqTest},
    {"runTimeResolvedDls", &RunEngineTable::runTimeResolvedDls},
    {"runContiSed", &RunEngineTable::runContiSed},
    {"runSedEqSingle", &RunEngineTable::runSedEqSingle},
    {"runGsExtrapolation", &RunEngineTable::runGsExtrapolation},
    {"runVanHoldeWeischet", &RunEngineTable::runVanHoldeWeischet},
    {"runDiscreteSed", &RunEngineTable::runDiscreteSed},
    {"fitContiModel", &RunEngineTable::fitContiModel},
    {"fitSedEqSingle", &RunEngineTable::fitSedEqSingle},
    {"fitDiscreteModel", &RunEngineTable::fitDiscreteModel},
};
static_assert(sizeof(RunEngineTable) ==
                  (std::size(kEngineRows) + 1) * sizeof(RunEngineTable::Engine),
              "a row of the engine table is missing from kEngineRows");

// An engine added to the table without its endings in the table above is
// red here.
TEST(EngineTableEndings, EveryRowOfTheEngineTableHasItsEndings) {
    for (const auto& [name, row] : kEngineRows) {
        const auto endsOnRow = [engine = row](const UnfinishedCommand& c) {
            return c.engine == engine;
        };
        EXPECT_TRUE(std::any_of(std::begin(kEndings), std::end(kEndings), endsOnRow))
            << name << " has no rows in the endings table";
    }
}

// The first c(s) Run on a set, refused for its range: no distribution is
// shown and none is saved; Save says that none was calculated, and the s
// grid file beside the data is not written.
TEST_F(CommandAtStartup, AFirstRunRefusedForItsRangeLeavesNoDistributionToSave) {
    ASSERT_NO_FATAL_FAILURE(SetUpCells(Loaded::DiscreteCell));
    Command(275);
    ASSERT_EQ(bModelContinuousInS, 1);
    session.dialog([](platform::Transfer& record) {
        runfittest::EnterCofS(record);
        ParamsText(record, 406) = "0.1";
        ParamsText(record, 407) = "1000";
    });
    Command(212);
    ASSERT_TRUE(session.window().paint(*window));
    const std::map<std::string, std::string> files = FilesBelow(folder);
    session.clearTranscript();
    Command(213);
    ASSERT_TRUE(session.window().paint(*window));
    ASSERT_EQ(SaidBoxes(session).size(), 1u) << session.transcriptText();
    EXPECT_NE(SaidBoxes(session).front().text.find("exceeding maximum observable s-values"),
              std::string::npos);
    EXPECT_EQ(pContiDistCurve, nullptr);
    EXPECT_EQ(ChangedFiles(files, FilesBelow(folder)), std::vector<std::string>{});
    session.clearTranscript();
    session.choose({folder + "never.dat"});
    Command(271);
    EXPECT_TRUE(session.shownBox(kNoDistribution)) << session.transcriptText();
    EXPECT_FALSE(std::filesystem::exists(folder + "never.dat"));
    session.dropPendingAnswers();
}

// The old parameter file of a c(s) analysis with vbar 0, restored while c(M)
// is chosen: restoring c(s) converts no range without a vbar (the file's own
// range is taken), and the whole file is restored, said in no box.
TEST_F(CommandAtStartup, AnOldCofSFileWithVbarZeroIsRestoredWholeWhileCofMIsChosen) {
    ASSERT_NO_FATAL_FAILURE(SetUpCells(Loaded::CofSCells));
    const std::pair<float, float> range = {fContiMin, fContiMax};
    const float meniscus = Meniscus.fValue;
    ASSERT_NO_FATAL_FAILURE(WriteOldParametersWithVbarZero());
    Command(235);
    ASSERT_EQ(bModelContinuousInS, 0);
    Meniscus.fValue = meniscus + 0.05f;
    CollectModelParams();
    session.clearTranscript();
    const std::vector<std::string> cellOne = LoadedPaths();
    session.choose(cellOne).enter("1");
    ASSERT_NO_FATAL_FAILURE(LoadRestoringTheParameters(200, cellOne.size()));
    EXPECT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
    EXPECT_EQ(bModelContinuousInS, 1);
    EXPECT_EQ(std::make_pair(fContiMin, fContiMax), range);
    EXPECT_EQ(Meniscus.fValue, meniscus);
}

}  // namespace
