// "Serialize Fit With PYLIX Monitoring" (923): a c(s) series run together
// with the plotting program PYLIX. PYLIX is started watching the data
// folder; the user picks the sets there, and PYLIX writes the file of sets
// ("listOfLists.txt" naming list files, or "toBeProcessed.txt" naming scan
// numbers). Each set is fitted as a set of the series by list files and
// leaves the files PYLIX shows, named by the set where another set's scans
// share their folder and extension; "distFinis.txt" ends PYLIX's watch.
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/plot_program_files.h"
#include "app/commands/serial_fit_series.h"
#include "app/commands/serial_skipped_sets.h"
#include "app/window/modal_message.h"
#include "app/window/plot_programs.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/fluorescence_sort.h"
#include "data/scan_file.h"
#include "data/time_stamp_files.h"
#include "fitting/serial_fit.h"
#include "fitting/serial_fit_sets.h"
#include "fitting/serial_list_sets.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/escape_key.h"
#include "numerics/text_file.h"
#include "platform/replace_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace {

using serial_series::kCaption;

// The series folder (with its trailing separator), the kind and path of its
// file of sets, the sets read from it (those whose results were written
// whole with their rmsd, meniscus and f/f0), how far the series came and
// the sets it skipped or left.
struct MonitoredSeries {
    std::string folder;
    bool listMode = false;
    std::string setsPath;
    std::vector<MonitoredSet> sets;
    // The sets before this one were each written or skipped; this one was
    // under way when the series ended, and those after it were not reached.
    std::size_t finished = 0;
    SerialSkippedSets skipped;
};

// A set as the series' boxes name it: by its list file, or by the name of
// its scans (each set of scan numbers is written to the same list file).
std::string NameInBox(const MonitoredSeries& series, const MonitoredSet& set) {
    return series.listMode ? set.listPath : set.name;
}

void Error(const std::string& text) {
    ErrorBox(text.c_str(), 0);
}

// Moves an existing file aside to its first free numbered name from `from`;
// *number receives the number used (`from` when nothing was moved). False
// when the move failed and the user does not go on.
bool MoveAside(const std::string& path, int from, int* number) {
    *number = from;
    if (!platform::fileExists(path)) {
        return true;
    }
    const std::string target = NumberedFreeName(path, from, number);
    if (platform::moveFile(path, target)) {
        return true;
    }
    return platform::messageBox(
               "could not rename existing " + path + " to " + target + " - proceed?", "SERIAL FIT",
               {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

// Whether the file of sets appears: looked for now and then after each of
// up to ten pauses of about a second; a key press ends the search.
bool FileOfSetsAppears(const std::string& path) {
    platform::Window& window = platform::mainWindow();
    window.setCursor(platform::Cursor::Wait);
    bool found = platform::fileExists(path);
    for (int look = 0; look < 10 && !found; ++look) {
        if (serial_series::MonitoredSeriesPause()) {
            break;
        }
        found = platform::fileExists(path);
    }
    window.setCursor(platform::Cursor::Arrow);
    return found;
}

// The checks and questions before PYLIX starts (the model is checked before
// anything is asked), its start and the wait for
// its file of sets. *started tells whether PYLIX was started (it then
// watches until "distFinis.txt" is written).
bool StartPylixMonitoring(MonitoredSeries& series, bool* started) {
    if (nScans < 1) {
        return false;
    }
    if (!bModelContinuousInS && !bModelContiSPlusDiscrete) {
        serial_series::Say("sorry, currently only envisioned for c(s)");
        return false;
    }
    if (!serial_series::AskYes(
            "Are currently loaded data part of the series, and analyzed as the series should "
            "be?")) {
        serial_series::Say(
            "please load first data set and analyze manually, then invoke serialization");
        return false;
    }
    const std::string program = PylixPath();
    if (!platform::fileExists(program)) {
        serial_series::Say(("sorry, could not find PYLIX file at " + program).c_str());
        return false;
    }
    RebuildFileListFromDataSet(0);
    // The set's own folder, where its companion files are: scans added from
    // another folder do not take the series' files there.
    series.folder = WithTrailingSeparator(szDataFolder);
    series.listMode =
        bFluorescenceData ||
        platform::messageBox(
            "look for existing series of lists? (otherwise they will be assembled by scan "
            "numbers)",
            kCaption,
            {.buttons = platform::Buttons::YesNo, .defaultIsSecond = true}) == platform::IdYes;
    series.setsPath = series.folder + (series.listMode ? "listOfLists.txt" : "toBeProcessed.txt");
    int number = 1;
    if (!MoveAside(series.setsPath, 1, &number) ||
        !MoveAside(series.folder + "SerialFit.pptx", number, &number)) {
        return false;
    }
    std::string watched = series.folder;
    if (watched.size() > 1) {
        watched.pop_back();
    }
    if (!platform::startProgram(
            {program, "--cofs", series.listMode ? "--watchlist" : "--watch", watched})) {
        platform::messageBox("could not start " + program, "ERROR", {.icon = platform::Icon::Stop});
        return false;
    }
    *started = true;
    serial_series::Say(
        "now please work with PYLIX to select sets and press 'begin', then press OK here");
    if (!FileOfSetsAppears(series.setsPath)) {
        serial_series::Say(
            ("oops - can't seem to find " + series.setsPath + " ... sorry, stopping here").c_str());
        return false;
    }
    return true;
}

// The name of a set of scan numbers, which names its "dist" and "dfr" files
// and its line of "distFinis.txt": prefix and extension, or for a later set
// of the same prefix and extension (another range of the same scans) that
// name with the first free "_2", "_3", ..., so that no set's files replace
// another's. A set whose name is its own keeps it.
std::string UnusedSetName(const std::string& name, const std::vector<MonitoredSet>& earlier) {
    const auto used = [&](const std::string& candidate) {
        return std::any_of(earlier.begin(), earlier.end(),
                           [&](const MonitoredSet& set) { return set.name == candidate; });
    };
    std::string unique = name;
    for (int k = 2; used(unique); ++k) {
        unique = name + "_" + std::to_string(k);
    }
    return unique;
}

// The sets of the file of sets, in file order. In scan-number mode each
// set's scan files are found now; a set whose files cannot be found ends the
// table there (the sets before it stay). False, with nothing read, when the
// file cannot be read, is empty or does not parse.
bool ReadSerialFitLists(MonitoredSeries& series) {
    const TextFile file = ReadTextFile(series.setsPath);
    if (file.result == TextFileResult::NotOpened) {
        Error("\n\aAttention: could not open " + series.setsPath);
        return false;
    }
    if (!file.read()) {
        Error("\n\aAttention: " + file.whyWithPath(series.setsPath));
        return false;
    }
    const std::string& text = file.text;
    if (text.empty()) {
        return false;
    }
    std::vector<SerialSetLine> lines;
    std::string refusal;
    if (!ParseSerialSets(text, series.listMode, lines, &refusal)) {
        Error("\aparsing error of " + series.setsPath + ", " + refusal);
        return false;
    }
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const SerialSetLine& line = lines[j];
        MonitoredSet set;
        if (series.listMode) {
            set.name = line.prefix;
            set.listPath = !line.prefix.empty() && line.prefix.front() == '/'
                               ? line.prefix
                               : series.folder + line.prefix;
            series.sets.push_back(std::move(set));
            continue;
        }
        bool tooMany = false;
        int found = 0;
        set.files = SerialSetFiles(series.folder, line, iMaxFileNameTableSize, &tooMany, &found);
        const int number = static_cast<int>(j) + 1;
        if (tooMany) {
            Error(FormatText("\n\aAttention: too many files in set %d", number));
        }
        if (set.files.empty()) {
            if (line.step >= 1) {
                Error(FormatText("\aproblem creating list %s: only %d files found",
                                 line.extension.c_str(), found));
            }
            Error(FormatText("\aproblem creating list #%d: %s %s %d %d %d", number,
                             line.prefix.c_str(), line.extension.c_str(), line.first, line.last,
                             line.step));
            break;
        }
        set.name = UnusedSetName(line.prefix + line.extension, series.sets);
        series.sets.push_back(std::move(set));
    }
    return true;
}

// Makes a set's scan files the file list, as a list file of them would
// (their folder the data folder, every file taken). No list file is
// written: sets of one folder and extension would share one name, "list"
// with their extension, and a user's own list of that name, or that of a
// set not loaded in the end, would be replaced.
void BuildSerialFitList(const MonitoredSet& set) {
    FreeFileList();
    ppListFiles.emplace_back();
    ppListFiles.insert(ppListFiles.end(), set.files.begin(), set.files.end());
    nListFiles = static_cast<int>(set.files.size());
    szDataFolder = FolderOfPath(set.files.front());
    nLoadEveryNth = 1;
}

// The tag of each set's result files: its name, where another set's scans
// share their folder and extension (see SetFilesTags).
std::vector<std::string> MonitoredFilesTags(const MonitoredSeries& series) {
    std::vector<SetResultNames> results;
    std::vector<std::string> names;
    for (const MonitoredSet& set : series.sets) {
        results.push_back(series.listMode ? ListResultNames(set.listPath)
                                          : ScanResultNames(set.files));
        names.push_back(NameOfPath(set.name));
    }
    return SetFilesTags(results, names);
}

// Fits the sets in order and records each written one's rmsd, meniscus and
// f/f0. A set that cannot be loaded (its list, or a damaged scan) is
// skipped: the set loaded before stays and the series goes on; so is a set
// whose Run ended without a result of its own. Escape, taken before a set
// or by any computation of the set before, ends the series there.
void FitSets(TXLAWindow& window, serial_series::SeriesUnderWay& underWay,
             const serial_series::ListSetPlan& plan, MonitoredSeries& series) {
    const std::vector<std::string> tags = MonitoredFilesTags(series);
    // Escape ends the series after the set under way, whichever computation
    // took the key.
    bEscapePressed = 0;
    for (std::size_t j = 0; j < series.sets.size(); ++j) {
        series.finished = j;
        MonitoredSet& set = series.sets[j];
        if (EscapePressedSinceLastLook()) {
            underWay.Stopped();
            return;
        }
        // A name given with a folder still names files beside the set's data.
        const std::string name = NameOfPath(set.name);
        const std::string dfr = "dfr" + name + ".txt";
        const std::string dist = "dist" + name + ".txt";
        std::optional<serial_series::SetResultsUnderWay> results;
        const auto takeList = [&series, &set] {
            if (series.listMode) {
                return LoadListFile(set.listPath);
            }
            BuildSerialFitList(set);
            return true;
        };
        if (!serial_series::LoadListSet(window, underWay, takeList, tags[j], results,
                                        {dfr, dist})) {
            series.skipped.Add(NameInBox(series, set));
            continue;
        }
        iFitErrorCode = 0;
        if (nScans < 1) {
            return;
        }
        const SerialSetNames names = SerialSetNamesOf(ppListFiles[1], tags[j]);
        const serial_series::SetRun run = serial_series::FitListSet(window, underWay, plan);
        if (run == serial_series::SetRun::WithoutResult) {
            // What is shown is the previous set's result: the set has no
            // files, and no result in "distFinis.txt".
            series.skipped.AddWithoutResult(NameInBox(series, set));
            continue;
        }
        if (run == serial_series::SetRun::SeriesEnds) {
            if (bFitStoppedByUser) {
                underWay.Stopped();
            }
            return;
        }
        WriteSerialDistributionFiles(names);
        ExportSvdfrData(names.folder + dfr);
        ExportDistribution(true, names.folder + dist);
        set.rmsd = FitControl.fRmsd;
        set.meniscus = Meniscus.fValue;
        set.ff0 = fContiFf0;
        serial_series::WriteSetEndFiles(window, names);
        underWay.SetWritten(*results);
        set.written = true;
    }
    series.finished = series.sets.size();
}

// The questions of the series, then its sets.
void RunSerialFitSeries(TXLAWindow& window, MonitoredSeries& series) {
    serial_series::ListSetPlan plan;
    serial_series::ListSeriesUnderWay underWay(window, plan);
    {
        const ModalMessage modal(window);
        serial_series::AskListSetPlan(plan, true);
    }
    underWay.Series().Run([&] { FitSets(window, underWay.Series(), plan, series); });
}

// "distFinis.txt", a line for every set of the table: it ends PYLIX's
// watch, which may count on a line per set. Sets skipped or not reached
// carry fields that no result holds. `text` says what was written in its
// place (an earlier series' file is replaced), or that it could not be.
struct DistFinis {
    bool written = false;
    std::string text;
};
DistFinis WriteDistFinis(MonitoredSeries& series) {
    const std::string path = series.folder + "distFinis.txt";
    const std::size_t lines = series.sets.size();
    const bool written = platform::replaceFileWhole(path, DistFinisText(series.sets)).ok;
    series.sets.clear();
    if (!written) {
        return {false, "Attention: could not open " + path +
                           " - please create manually to stop PYLIX's watch"};
    }
    if (lines == 0) {
        return {true, path + " was written without a line, which ends PYLIX's watch"};
    }
    return {true, path + " was written with a line for every set (" + std::to_string(lines) +
                      "), -1 in each field of a set without a result, which ends PYLIX's watch"};
}

// The sets the series left, under way when it ended or not reached, for
// the box that names the sets without results.
void NameLeftSets(MonitoredSeries& series) {
    for (std::size_t j = series.finished; j < series.sets.size(); ++j) {
        series.skipped.AddLeft(NameInBox(series, series.sets[j]));
    }
}

}  // namespace

void TXLAWindow::CmSerializeFitWithPylixMonitoring() {
    // A stop left from an earlier fit must not end the series after its first set.
    bFitStoppedByUser = 0;
    MonitoredSeries series;
    bool started = false;
    try {
        if (StartPylixMonitoring(series, &started) && ReadSerialFitLists(series)) {
            RunSerialFitSeries(*this, series);
        }
    } catch (const NumericalFailure& failure) {
        // A set the failure ended still ends PYLIX's watch; the window then
        // says the failure, and in the same box the sets without results
        // and a watch that could not be ended.
        NameLeftSets(series);
        std::string text = failure.what();
        for (const std::string& more :
             {series.skipped.Text(), started ? WriteDistFinis(series).text : std::string()}) {
            if (!more.empty()) {
                text += "\n" + more;
            }
        }
        if (text == failure.what()) {
            throw;
        }
        throw NumericalFailure(text);
    }
    // Once PYLIX watches, every way out ends its watch. A series that did
    // not write every set of its table says, with the sets it left, what its
    // end file now holds in place of an earlier one.
    NameLeftSets(series);
    const bool everySetWritten =
        !series.sets.empty() && std::all_of(series.sets.begin(), series.sets.end(),
                                            [](const MonitoredSet& set) { return set.written; });
    std::string text = series.skipped.Text();
    if (started) {
        const DistFinis finis = WriteDistFinis(series);
        if (!finis.written) {
            Error("\n\a" + finis.text);
        } else if (!everySetWritten) {
            text += (text.empty() ? "" : "\n") + finis.text;
        }
    }
    if (!text.empty()) {
        platform::messageBox(text, kCaption);
    }
}
