// "Serialize Fit by Cell or dir#" (593): the analysis set up for the loaded
// data repeated on the sets of other cells and numbered folders without
// further questions. Each set is loaded, given back its own previous
// parameters on request, run and fitted through the window's own commands,
// and its results are written beside its data.
#include <optional>
#include <string>

#include "app/commands/experiment_file.h"
#include "app/commands/serial_fit_series.h"
#include "app/commands/serial_skipped_sets.h"
#include "app/window/modal_message.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/time_stamp_files.h"
#include "fitting/serial_fit.h"
#include "fitting/tmp_params_file.h"
#include "numerics/escape_key.h"
#include "numerics/number_prompts.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace {

using serial_series::kCaption;

// What the questions of the series by cell or folder settle.
struct CellSeriesPlan {
    bool cellMode = false;
    bool folderMode = false;
    bool xpMode = false;
    bool restoreNoise = false;
    int cellMin = 1, cellMax = 1;
    int folderMin = 1, folderMax = 1;
    bool fitEach = false;
    serial_series::RangePlan ranges;
};

// A whole number from a prompt, rounded down; false on Cancel.
bool AskWhole(int* value, int def, const NumberField& field, const char* prompt) {
    return EnterCheckedCount(&platform::mainWindow(), field, value, def, prompt, kCaption);
}

// A rotor holds up to eight cells; the series' folders are numbered from 0.
// The maximum is not below the minimum.
NumberField Numbers(const char* name, int fewest, int most, const char* lowName = nullptr) {
    return {.name = name, .low = double(fewest), .lowName = lowName, .high = double(most)};
}

// The questions of the series; false when they end the command.
bool AskCellSeriesPlan(CellSeriesPlan& plan) {
    plan.cellMode = serial_series::AskYes("incremental cell number?");
    plan.folderMode = serial_series::AskYes("incremental highest subdirectory?");
    if (plan.folderMode) {
        plan.xpMode =
            serial_series::AskYes("load xpfile with incremental name (xp1.xp, xp2.xp...)?");
        if (plan.xpMode) {
            plan.restoreNoise = serial_series::AskYes("restore TI & RI noise from current model?");
        }
    }
    if (!plan.cellMode && !plan.folderMode) {
        serial_series::Say("nothing to serialize");
        return false;
    }
    constexpr int kCells = 8, kFolders = 1000000;
    int lastLow = 1, lastHigh = 7;
    if (plan.cellMode) {
        if (!AskWhole(&plan.cellMin, 1, Numbers("the minimum cell number", 1, kCells),
                      "minimum cell number value") ||
            !AskWhole(
                &plan.cellMax, 7,
                Numbers("the maximum cell number", plan.cellMin, kCells, "the minimum cell number"),
                "maximum cell number value")) {
            return false;
        }
        lastLow = plan.cellMin;
        lastHigh = plan.cellMax;
    }
    if (plan.folderMode &&
        (!AskWhole(&plan.folderMin, lastLow, Numbers("the minimum subdir", 0, kFolders),
                   "minimum subdir value") ||
         !AskWhole(&plan.folderMax, lastHigh,
                   Numbers("the maximum subdir", plan.folderMin, kFolders, "the minimum subdir"),
                   "maximum subdir value"))) {
        return false;
    }
    plan.fitEach = serial_series::AskYes("fit each set?");
    bSerialRestoreParams = serial_series::AskYes("restore previous params if available?") ? 1 : 0;
    if (bModelContinuous && !bModelVanHoldeWeischet) {
        serial_series::AskRangesAndMonteCarlo(plan.ranges, ModelIsTwoDimensional(), 100);
    }
    return true;
}

// Loads the set of cell c and folder k. False when it is skipped: its files
// (or its experiment file) are not all there or do not load; the set loaded
// before then stays, with its data folder, and *name names the set.
// `results` watches the set from before its load on.
bool LoadCellSet(TXLAWindow& window, const CellSeriesPlan& plan, int c, int k, std::uint8_t fitTI,
                 std::uint8_t fitRI, std::string* name,
                 std::optional<serial_series::SetResultsUnderWay>& results) {
    if (plan.cellMode) {
        SetFileListCell(c);
    }
    const std::string keptFolder = szDataFolder;
    if (plan.folderMode) {
        SetFileListFolderNumber(k);
        // The reload keeps the data folder; each set's analysis files
        // ("~tmppars", notes) belong beside its own scans, not in the first
        // set's folder, where every later set would replace them.
        szDataFolder = FolderOfPath(ppListFiles[1]);
    }
    results.emplace(SerialSetNamesOf(ppListFiles[1]));
    if (plan.xpMode) {
        *name = FolderOfPath(ppListFiles[1]) + FormatText("xp%d.xp", k);
        // A missing experiment file is the common case of a range wider than
        // the series: skipped without a box of its own.
        if (!platform::fileExists(*name) || !LoadExperimentSet(window, *name)) {
            szDataFolder = keptFolder;
            return false;
        }
        if (plan.restoreNoise) {
            FitControl.bFitTINoise = fitTI;
            bFitRINoise = fitRI;
        }
        return true;
    }
    *name = ppListFiles[1];
    if (!AllFileListFilesExist() || !ReloadDataSet(&window)) {
        szDataFolder = keptFolder;
        return false;
    }
    return true;
}

// One set of the series after its load: its results are written when its
// Run and Fit end with a result of their own.
serial_series::SetRun FitCellSet(TXLAWindow& window, serial_series::SeriesUnderWay& series,
                                 const CellSeriesPlan& plan) {
    serial_series::ShowSetTitle();
    if (bSerialRestoreParams) {
        AskRestorePreviousAnalysis(&window);
    }
    if (const serial_series::SetRun run = serial_series::RunAndFitSet(window, plan.fitEach);
        run != serial_series::SetRun::Computed) {
        return run;
    }
    const SerialSetNames names = SerialSetNamesOf(ppListFiles[1]);
    if (bModelContinuous) {
        if (WriteSerialDistributionFiles(names) == SerialDistributionFiles::NoDistribution) {
            // Without a distribution the remaining sets run outside batch mode.
            series.BatchMode(false);
            return serial_series::SetRun::Computed;
        }
        if (!plan.ranges.ranges.empty()) {
            const bool twoDimensional = ModelIsTwoDimensional();
            WriteFileWhole(
                names.Path("integrals"),
                CellSeriesIntegralsText(plan.ranges.ranges,
                                        serial_series::IntegrateRanges(plan.ranges, twoDimensional),
                                        twoDimensional));
            if (plan.ranges.monteCarlo && !twoDimensional) {
                serial_series::WriteMonteCarloIntegrals(window, series, names, plan.ranges);
            }
        }
    }
    serial_series::WriteSetEndFiles(window, names);
    return serial_series::SetRun::Computed;
}

// The questions and the sets of the series, under way in batch mode.
void RunCellSeries(TXLAWindow& window, serial_series::SeriesUnderWay& series,
                   SerialSkippedSets& skipped) {
    const std::uint8_t fitTI = FitControl.bFitTINoise;
    const std::uint8_t fitRI = bFitRINoise;
    CellSeriesPlan plan;
    serial_series::TimeStampCheckPause timeStamps;
    {
        const ModalMessage modal(window);
        if (!timeStamps.Ask() || !AskCellSeriesPlan(plan)) {
            return;
        }
    }
    RebuildFileListFromDataSet(0);
    // Each set takes the names of the loaded scans in its own numbered folder:
    // scans of two folders would all be looked for in one.
    if (const std::string second = SecondFolderAmong(ppListFiles, nListFiles);
        plan.folderMode && !second.empty()) {
        serial_series::Say(("the series by subdirectory does not start: the loaded scans come "
                            "from more than one folder (" +
                            FolderOfPath(ppListFiles[1]) + " and " + second +
                            "); load the scans of one folder")
                               .c_str());
        return;
    }
    series.BatchMode(true);
    // Escape ends the series after the set under way, whichever computation
    // took the key.
    bEscapePressed = 0;
    bool stopped = false;
    for (int c = plan.cellMin; c <= plan.cellMax && !stopped; ++c) {
        for (int k = plan.folderMin; k <= plan.folderMax && !stopped; ++k) {
            std::string name;
            std::optional<serial_series::SetResultsUnderWay> results;
            if (!LoadCellSet(window, plan, c, k, fitTI, fitRI, &name, results)) {
                skipped.Add(name);
            } else {
                iFitErrorCode = 0;
                if (nScans < 1) {
                    break;
                }
                const serial_series::SetRun run = FitCellSet(window, series, plan);
                stopped = run == serial_series::SetRun::SeriesEnds;
                if (run == serial_series::SetRun::WithoutResult) {
                    skipped.AddWithoutResult(name);
                } else if (!stopped) {
                    series.SetWritten(*results);
                }
            }
            stopped = stopped || EscapePressedSinceLastLook();
        }
    }
    if (stopped) {
        series.Stopped();
    }
}

}  // namespace

void TXLAWindow::CmSerializeFitByCell() {
    bFitStoppedByUser = 0;
    SerialSkippedSets skipped;
    {
        serial_series::SeriesUnderWay series(*this);
        series.Run([&] { RunCellSeries(*this, series, skipped); });
    }
    skipped.Say();
}
