// The Data menu's load commands: they choose files with the shared open
// dialog, tell experiment files, list files and scan selections apart, set
// the caption, run the loader and leave a list file behind so that the same
// selection can be loaded again.
#include "app/commands/load_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/commands/experiment_file.h"
#include "app/commands/kind_analysis.h"
#include "app/commands/parked_model_settings.h"
#include "app/hooks/load_command_hooks.h"
#include "app/window/menu_changes.h"
#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "data/file_list.h"
#include "data/load_as_one_step.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "data/load_selection.h"
#include "data/scan_format.h"
#include "data/set_before_loads.h"
#include "data/speed_steps.h"
#include "data/time_stamps.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/number_prompts.h"
#include "numerics/scoped_value.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

std::uint8_t bLoadingData = 0;

namespace {

// Largest step the prompt takes; a larger one loads only the first file anyway.
constexpr int kMaxLoadStep = 1000000;
// Above this many scans the multi-speed load leaves the residual bitmap off.
constexpr int kMaxScansWithBitmap = 200;

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Name without extension, and the extension with its dot, of a path.
std::string BaseOf(const std::string& path) {
    const std::string name = NameOfPath(path);
    return name.substr(0, name.rfind('.'));
}
std::string ExtensionOf(const std::string& path) {
    const std::string name = NameOfPath(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsExperimentFile(const std::string& path) {
    return ExtensionOf(path) == ".xp" && NameOfPath(path).front() != '_';
}

bool AskLoadYesNo(const std::string& text, const char* caption) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(text, caption, style) == platform::IdYes;
}

void SetCaption(const std::string& prefix, const std::string& folder, const std::string& name) {
    platform::mainWindow().setTitle(prefix + WithTrailingSeparator(folder) + name + "...");
}

// Runs the shared open dialog with the title and gives the record back as it
// was. False on Cancel, and on a failure of the dialog, which is reported.
// Once files are chosen the M* display ends, so that the data display comes
// back for the set they bring; a Cancel leaves the display as it was, with
// its picked ranges and smoothing.
bool ChooseFiles(TXLAWindow& window, const char* title, std::vector<std::string>& paths) {
    const platform::FileDialogSpec shared = window.ofnSelectFiles;
    window.ofnSelectFiles.title = title;
    window.ofnSelectFiles.initialFolder = szInitialDataFolder;
    window.ofnSelectFiles.multiSelect = true;
    const platform::FileDialogResult result = [&window] {
        const ScopedValue loading(bLoadingData, std::uint8_t{1});
        return platform::openFileDialog(window.ofnSelectFiles);
    }();
    window.ofnSelectFiles = shared;
    if (result.status == platform::FileDialogResult::Failed) {
        char text[96];
        std::snprintf(text, sizeof text, "the file dialog failed (error %ld)", result.errorCode);
        platform::messageBox(text, "LOAD ERROR");
        return false;
    }
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    paths = result.paths;
    CallHook(LoadCommandHooks.endMstarDisplay);
    return true;
}

// Loads the names of a list file (already every n-th) as a selection; the
// list's step stays the default of the next prompt.
LoadResult LoadListedNames(TXLAWindow* window, const ListFileContents& contents,
                           const std::string& listFolder) {
    nLoadEveryNth = 1;
    const LoadResult result =
        LoadAllData(window, FileSelection{contents.folder, contents.names, listFolder});
    nLoadEveryNth = contents.nEveryNth;
    return result;
}

// Writes the selection as "list" with the first scan's extension in its
// folder: the step, the folder and every selected scan. The program's own
// companion files among the selection (an earlier "list", "sdist", ...) are
// no scans: a list naming them would not load again. A file that cannot be
// written is said in a box once for its folder; the load goes on.
void WriteSelectionList(const std::vector<std::string>& paths, int step) {
    std::vector<std::string> scans;
    for (const std::string& path : paths) {
        if (paths.size() == 1 || !IsCompanionFile(FolderOfPath(path), NameOfPath(path))) {
            scans.push_back(path);
        }
    }
    if (scans.empty()) {
        return;
    }
    std::string folder = FolderOfPath(scans.front());
    const std::string listPath = folder + "list" + ExtensionOf(scans.front());
    if (!folder.empty()) {
        folder.pop_back();
    }
    const platform::WriteResult result = platform::replaceFileWhole(listPath, [&](std::FILE* file) {
        std::fprintf(file, "newformat n=%d\n%s\n", step, folder.c_str());
        for (const std::string& path : scans) {
            std::fprintf(file, "%s\n", NameOfPath(path).c_str());
        }
    });
    if (!result) {
        SayCompanionWriteFailed("could not write " + listPath, "Error", listPath, result);
    }
}

LoadResult LoadUnderWaitCursor(TXLAWindow* window, const FileSelection& selection) {
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    return LoadAllData(window, selection);
}

// The float as the decimal number it was typed as (1.002f gives 1.002, not
// 1.0019999...), so that the preference entry of the threshold keeps its digits.
double AsTyped(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return std::strtod(text, nullptr);
}

// A load command ends the EQ TEST display before it asks for files.
void EndEqTestDisplay(TXLAWindow& window) {
    CallHook(LoadCommandHooks.endEqTestDisplay, &window);
}

// The time-stamp check writes corrected copies of the scans: they are
// written as measured while the linearized version is shown.
bool CheckTimeStampsAsMeasured(bool* cancelled = nullptr) {
    MeasuredVersionShown measured;
    return CheckTimeStamps(cancelled);
}

}  // namespace

// The mark of "Fit M and s" follows the parametrization a load may have given
// back.
void FinishLoadCommand() {
    platform::Window& window = platform::mainWindow();
    window.setCursor(platform::Cursor::Arrow);
    UpdateFluorescenceMenu(window);
    window.checkItem(217, FitControl.bParamsAsM != 0);
}

int AskLoadStep(int defaultStep) {
    // Text, a step below 1 or beyond any selection and a fraction are
    // refused with a word why; a default out of range is brought into it.
    static constexpr NumberField kStep{.name = "n", .low = 1, .high = kMaxLoadStep};
    int answer = std::clamp(defaultStep, 1, kMaxLoadStep);
    EnterCheckedCount(&platform::mainWindow(), kStep, &answer, answer,
                      "load every n'th file:", "LOAD FILES");
    return answer;
}

namespace {

// The caption's prefix for the scans Load New Files is loading.
const char* AnalysisCaption() {
    return bAltFormatLoadRequested ? "ELECTROPHORESIS ANALYSIS -> " : "SEDIMENTATION ANALYSIS -> ";
}

// The files a load of new files writes once its set is loaded: the last
// data folder and, for a selection of scans, the list of the selection.
struct LoadNewFilesWrites {
    std::string lastFolder;
    std::vector<std::string> selection;
    int step = 1;

    void Write() const {
        if (lastFolder.empty()) {
            return;
        }
        SaveLastDataDirectory(lastFolder);
        if (!selection.empty()) {
            WriteSelectionList(selection, step);
        }
    }
};

// Load New Files: the choice of scans, a list file or an experiment file and
// its load. True when a set was loaded; after Cancel, a refusal or a load that
// failed the set loaded before stays in its mode, with its caption, and no
// file is written. With `later` the files of a loaded set are not written
// but left there, for a command that keeps the set only once it has acted
// on it.
bool LoadNewFiles(TXLAWindow& window, LoadNewFilesWrites* later = nullptr) {
    LoadNewFilesWrites writes;
    const LoadAsOneStep step;
    EndEqTestDisplay(window);
    // Reached in help mode only through the multi-speed command, which takes
    // no help test of its own.
    if (window.bHelpMode) {
        window.ShowHelpPrompt();
        window.bHelpMode = 0;
        return false;
    }
    ReadLastDataDirectory(szInitialDataFolder);
    std::vector<std::string> paths;
    if (!ChooseFiles(window, "select files to fit", paths)) {
        // The set loaded stays what it was, an equilibrium set too.
        FinishLoadCommand();
        return false;
    }
    bEquilibriumData = 0;
    const std::string& first = paths.front();
    if (paths.size() == 1 && IsExperimentFile(first)) {
        const bool loaded = LoadExperimentSet(window, first);
        FinishLoadCommand();
        return loaded;
    }
    const std::string base = BaseOf(first);
    if (paths.size() == 1 &&
        (EqualsIgnoringCase(base, "list") || EqualsIgnoringCase(base, "list_corr"))) {
        ListFileContents contents;
        bool loaded = false;
        if (ReadListFile(first, contents)) {
            std::string listFolder;
            const std::string firstListed =
                WithTrailingSeparator(contents.folder) + contents.names.front();
            if (!platform::fileExists(firstListed) &&
                AskLoadYesNo("could not find files in " + firstListed + " - use file from " +
                                 FolderOfPath(first) + " ?",
                             "LOAD ERROR")) {
                listFolder = FolderOfPath(first);
            }
            platform::mainWindow().setCursor(platform::Cursor::Wait);
            loaded = LoadListedNames(&window, contents, listFolder) == LoadResult::Loaded;
            if (loaded) {
                writes.lastFolder =
                    listFolder.empty() ? WithTrailingSeparator(contents.folder) : listFolder;
                SetCaption(AnalysisCaption(), listFolder.empty() ? contents.folder : listFolder,
                           contents.names.front());
            }
        }
        if (later) {
            *later = writes;
        } else {
            writes.Write();
        }
        FinishLoadCommand();
        return loaded;
    }
    nLoadEveryNth = AskLoadStep(nLoadEveryNth);
    const bool loaded =
        LoadUnderWaitCursor(&window, SelectionFromPaths(paths)) == LoadResult::Loaded;
    // Only a selection that loaded names the last folder and replaces the
    // folder's list of scans.
    if (loaded) {
        writes = {first, paths, nLoadEveryNth};
        SetCaption(AnalysisCaption(), FolderOfPath(first), NameOfPath(first));
        if (later) {
            *later = writes;
        } else {
            writes.Write();
        }
    }
    FinishLoadCommand();
    return loaded;
}

}  // namespace

void TXLAWindow::CmLoadNewFiles() {
    LoadNewFiles(*this);
}

void TXLAWindow::CmAddMoreFiles() {
    const LoadAsOneStep step;
    EndEqTestDisplay(*this);
    // The dialog opens in the folder of the loaded data, else the last one.
    if (nScans > 0) {
        szInitialDataFolder = szDataFolder;
    } else {
        ReadLastDataDirectory(szInitialDataFolder);
    }
    std::vector<std::string> paths;
    if (ChooseFiles(*this, "select files to add to set 1", paths)) {
        platform::mainWindow().setCursor(platform::Cursor::Wait);
        AddMoreFiles(this, SelectionFromPaths(paths));
    }
    FinishLoadCommand();
}

// The scans are loaded in equilibrium mode; a load that does not end whole
// leaves the set loaded before in its own mode and parametrization, and
// writes neither the list nor the last folder.
void TXLAWindow::CmLoadEquilibriumData() {
    const LoadAsOneStep step;
    EndEqTestDisplay(*this);
    const OwnAnalysisOfLoad own(kEquilibriumData);
    ReadLastDataDirectory(szInitialDataFolder);
    std::vector<std::string> paths;
    if (ChooseFiles(*this, "select files in set 1 to fit", paths)) {
        bEquilibriumData = 1;
        const std::string& first = paths.front();
        const char* prefix = "SEDIMENTATION EQUILIBRIUM ANALYSIS -> ";
        if (paths.size() == 1 && EqualsIgnoringCase(BaseOf(first), "list")) {
            ListFileContents contents;
            if (ReadListFile(first, contents)) {
                platform::mainWindow().setCursor(platform::Cursor::Wait);
                if (LoadListedNames(this, contents, {}) == LoadResult::Loaded) {
                    SaveLastDataDirectory(WithTrailingSeparator(contents.folder));
                    SetCaption(prefix, contents.folder, contents.names.front());
                }
            }
        } else {
            nLoadEveryNth = 1;
            if (LoadUnderWaitCursor(this, SelectionFromPaths(paths)) == LoadResult::Loaded) {
                SaveLastDataDirectory(first);
                SetCaption(prefix, FolderOfPath(first), NameOfPath(first));
                WriteSelectionList(paths, nLoadEveryNth);
            }
        }
    }
    FinishLoadCommand();
    if (step.LoadedWhole() && !own.CameBack()) {
        CallHook(LoadCommandHooks.parameterizeByMandS, this);
    }
}

void TXLAWindow::CmLoadDlsData() {
    const LoadAsOneStep step;
    EndEqTestDisplay(*this);
    const OwnAnalysisOfLoad own(kLightScatteringData);
    ReadLastDataDirectory(szInitialDataFolder);
    const std::vector<platform::FileFilter> standardFilters = ofnSelectFiles.filters;
    const int standardIndex = ofnSelectFiles.filterIndex;
    ofnSelectFiles.filters = {{"velmor DLS Files (*.dlsdat*)", "*.dlsdat*"},
                              {"Previously Loaded Lists (list*.*)", "list*.*"},
                              {"All Files (*.*)", "*.*"}};
    ofnSelectFiles.filterIndex = 1;
    std::vector<std::string> paths;
    const bool chosen = ChooseFiles(*this, "select files in set 1 to fit", paths);
    ofnSelectFiles.filters = standardFilters;
    ofnSelectFiles.filterIndex = standardIndex;
    if (!chosen) {
        FinishLoadCommand();
        return;
    }
    const char* prefix = "LIGHT SCATTERING ANALYSIS -> ";
    const std::string& first = paths.front();
    const bool listFile = paths.size() == 1 && EqualsIgnoringCase(BaseOf(first), "list");
    if (listFile) {
        ListFileContents contents;
        if (ReadListFile(first, contents)) {
            platform::mainWindow().setCursor(platform::Cursor::Wait);
            // A list loads every name it holds, whatever its step.
            if (LoadDlsData(this, FileSelection{contents.folder, contents.allNames, {}})) {
                SaveLastDataDirectory(WithTrailingSeparator(contents.folder));
                SetCaption(prefix, contents.folder, contents.names.front());
                if (!own.CameBack()) {
                    CallHook(LoadCommandHooks.parameterizeBySandD, this);
                }
            }
        }
        FinishLoadCommand();
        return;
    }
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    // A load that failed keeps the caption, the model, the list and the last
    // folder of the set still loaded.
    if (LoadDlsData(this, SelectionFromPaths(paths))) {
        SaveLastDataDirectory(first);
        SetCaption(prefix, FolderOfPath(first), NameOfPath(first));
        if (!own.CameBack()) {
            CallHook(LoadCommandHooks.parameterizeBySandD, this);
        }
        WriteSelectionList(paths, 1);
    }
    FinishLoadCommand();
}

namespace {

// The multi-speed load under way, from its start to its end however it ends:
// a load given up with an exception (a numerical failure the window refuses
// the command with) must leave neither the window unpainted nor the next
// command taking the set for a multi-speed load. The residual bitmap comes
// back where the set is small enough for it.
class MultiSpeedLoadUnderWay {
  public:
    MultiSpeedLoadUnderWay() : showBitmap_(bShowResidualsBitmap) { bShowResidualsBitmap = 0; }
    ~MultiSpeedLoadUnderWay() {
        if (nScans < kMaxScansWithBitmap) {
            bShowResidualsBitmap = showBitmap_;
        }
    }
    MultiSpeedLoadUnderWay(const MultiSpeedLoadUnderWay&) = delete;
    MultiSpeedLoadUnderWay& operator=(const MultiSpeedLoadUnderWay&) = delete;

  private:
    ScopedValue<std::uint8_t> loading_{bLoadingData, 1};
    ScopedValue<std::uint8_t> multiSpeed_{bLoadingMultiSpeed, 1};
    std::uint8_t showBitmap_;
};

// What a multi-speed load replaces, put back when the scans it loaded do not
// end corrected for the rotor stretch (the correction was cancelled, its
// scans could not be written, or a failure ended it): the uncorrected scans
// would pass for the corrected set the command makes. Once the corrected set
// is loaded, it stays. Put back after the load's end, when no multi-speed
// load is under way any more.
class SetBeforeMultiSpeedLoad {
  public:
    explicit SetBeforeMultiSpeedLoad(TXLAWindow& window)
        : window_(window),
          failuresBefore_(std::uncaught_exceptions()),
          title_(platform::mainWindow().title()) {}
    ~SetBeforeMultiSpeedLoad() {
        if (!kept_ && std::uncaught_exceptions() != failuresBefore_) {
            PutBack();
        }
        if (kept_ || !putBack_) {
            listCount_.Keep();
            list_.Keep();
            step_.Keep();
            equilibrium_.Keep();
        }
    }
    SetBeforeMultiSpeedLoad(const SetBeforeMultiSpeedLoad&) = delete;
    SetBeforeMultiSpeedLoad& operator=(const SetBeforeMultiSpeedLoad&) = delete;

    // The corrected set stays.
    void Keep() { kept_ = true; }
    // The set before, with its file list, step, kind, settings, title,
    // rotor speed profile and the fits shown with it.
    void PutBack() {
        set_.PutBack();
        CurrentPlots.bFitCurvesValid = fitCurvesValid_;
        CurrentPlots.iSoleFittedRecord = soleFittedRecord_;
        iWorstRmsScan = worstScan_;
        settings_.PutBack(window_);
        listCount_.Set(listCount_.Before());
        list_.Set(list_.Before());
        step_.Set(step_.Before());
        equilibrium_.Set(equilibrium_.Before());
        platform::mainWindow().setTitle(title_);
        // The set put back reads its own rotor speed profile again, as its
        // load did.
        if (nScans > 0) {
            LoadSpeedstepsForDataSet(szDataFolder);
        } else {
            ReleaseSpeedSteps();
        }
        putBack_ = true;
    }

  private:
    TXLAWindow& window_;
    const int failuresBefore_;
    SetBeforeLoads set_;
    const ParkedModelSettings settings_;
    ScopedValue<int> listCount_{nListFiles};
    ScopedValue<std::vector<std::string>> list_{ppListFiles};
    ScopedValue<int> step_{nLoadEveryNth};
    // Every load of new files takes its scans for velocity data first.
    ScopedValue<std::uint8_t> equilibrium_{bEquilibriumData};
    const std::string title_;
    // The fits shown with the set before: the parked set keeps the curves,
    // the load ended what marks them as the set's results.
    const std::uint8_t fitCurvesValid_ = CurrentPlots.bFitCurvesValid;
    const int soleFittedRecord_ = CurrentPlots.iSoleFittedRecord;
    const int worstScan_ = iWorstRmsScan;
    bool kept_ = false;
    bool putBack_ = false;
};

}  // namespace

void TXLAWindow::CmLoadRawMultiSpeedData() {
    SetBeforeMultiSpeedLoad before(*this);
    // The list of the selection and the last folder name the scans only once
    // the command keeps them.
    LoadNewFilesWrites writes;
    bool corrected = false;
    {
        const MultiSpeedLoadUnderWay load;
        // The corrections after the load rewrite the scans they act on: they
        // act only on a set this command loaded, never on the one loaded
        // before (after Cancel, a refused file or a failed load nothing is
        // written).
        if (!LoadNewFiles(*this, &writes) || nScans <= 0) {
            before.Keep();
            writes.Write();
            return;
        }
        if (!bCheckTimeStamps && CheckTimeStampsAsMeasured()) {
            LoadDataSetFromFileList(this);
        }
        if (nScans > 0 && CreateSpeedstepsFromScans(280.0f, 100.0f)) {
            CallHook(LoadCommandHooks.showRotorSpeedPlot, this);
        }
        corrected = LoadCommandHooks.undoRotorStretch && LoadCommandHooks.undoRotorStretch(this);
    }
    if (corrected) {
        before.Keep();
        writes.Write();
        return;
    }
    before.PutBack();
    RequestRedraw();
    platform::messageBox(
        "the multi-speed scans were not loaded: without the rotor stretch corrected they are not "
        "the set this command makes; the data loaded before are shown",
        "LOAD ERROR");
}

void TXLAWindow::CmCheckTimestamps() {
    // Cancel at the factor's prompt ends the command: nothing written, the
    // preference unchanged.
    bool cancelled = false;
    if (nScans > 1 && CheckTimeStampsAsMeasured(&cancelled)) {
        LoadDataSetFromFileList(this);
    }
    if (cancelled) {
        return;
    }
    platform::Window& window = platform::mainWindow();
    if (!AskLoadYesNo("Always Check Timestamps Automatically?", "SET PREFERENCE")) {
        bCheckTimeStamps = 0;
        SetProgramPreference(17, 0);
        window.checkItem(902, false);
        return;
    }
    bCheckTimeStamps = 1;
    SetProgramPreference(17, 1);
    window.checkItem(902, true);
    // The preference entry holds the threshold's hundred-thousandths above 1
    // as an int: thresholds beyond 10001 are refused at the prompt.
    NumberField field{"threshold for correction factor"};
    field.low = 0;
    field.high = 10001;
    float threshold = static_cast<float>(dTimestampThreshold);
    if (EnterCheckedFloat(&window, field, &threshold, threshold, true,
                          "threshold for correction factor", "SET PREFERENCE")) {
        dTimestampThreshold = AsTyped(threshold);
        SetProgramPreference(18,
                             static_cast<int>(std::floor((dTimestampThreshold - 1.0) * 100000.0)));
    }
}
