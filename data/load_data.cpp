#include "data/load_data.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/cell_in_data.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "data/file_list.h"
#include "data/kind_change_of_load.h"
#include "data/load_as_one_step.h"
#include "data/load_hooks.h"
#include "data/load_selection.h"
#include "data/load_steps.h"
#include "data/parked_data_set.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "data/set_before_loads.h"
#include "data/speed_steps.h"
#include "data/time_stamps.h"
#include "numerics/arrays.h"
#include "numerics/scope_exit.h"
#include "numerics/scoped_value.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"

std::uint8_t bLoadingMultiSpeed = 0;

namespace {

void WriteLog(TXLAWindow* window, const std::string& text) {
    if (window) {
        CallHook(LoadHooks.writeDebugLog, window, text);
    }
}

void Redraw(TXLAWindow* window) {
    if (window) {
        CallHook(LoadHooks.requestRedraw, window);
    }
}

void StopRealtimeUpdate() {
    if (bRealtimeUpdate) {
        bRealtimeStop = 1;
    }
}

// A load under way: the loaded set is set aside while the new one is read
// and built, and comes back as it was, with the meniscus, bottom, baseline,
// parameters, species and noise choices of its analysis, unless the load ends
// whole. Scans of another kind than the data they replace bring their kind's
// own analysis before they are read (see data/kind_change.h).
// A file that cannot be read, a set refused on the way, or a numerical
// failure that passes on to the window (the one box that says why) leaves
// the set the user had, with its plots.
class LoadInPlaceOfSet {
  public:
    explicit LoadInPlaceOfSet(TXLAWindow* window) : window_(window), kind_(window) {
        // Light-scattering data leave no meniscus and bottom for scans.
        if (wasDls_) {
            Meniscus.fValue = 0;
            Bottom.fValue = 0;
        }
    }
    ~LoadInPlaceOfSet() {
        if (whole_) {
            // A command that loads set after set may keep the set it began with.
            KeepReplacedSet(loaded_);
            return;
        }
        StopRealtimeUpdate();
        CallHook(LoadHooks.endProgress);
        loaded_->PutBack();
        Redraw(window_);
    }
    LoadInPlaceOfSet(const LoadInPlaceOfSet&) = delete;
    LoadInPlaceOfSet& operator=(const LoadInPlaceOfSet&) = delete;

    // The scans of the new set are allocated and its kind flags set from
    // the command and the files' type letters (fluorescence: whether the
    // last file read is a fluorescence scan, as its read leaves the flag),
    // before the files are read: the kind's own analysis comes back, and
    // the files are read on it.
    void KindKnown(std::uint8_t fluorescence) {
        bDlsData = 0;
        bFluorescenceData = fluorescence;
        kind_.KindKnown();
    }
    // The load's defaults of a new set are set: the kind's own analysis, if
    // it came back, is given back over them as it was left.
    void DefaultsSet() { kind_.DefaultsSet(); }

    // The new set takes the place of the one set aside, which is freed.
    void Whole() {
        whole_ = true;
        kind_.Whole();
        LoadEndedWhole();
        meniscus_.Keep();
        bottom_.Keep();
        baseline_.Keep();
        params_.Keep();
        species_.Keep();
        fitControl_.Keep();
        riNoise_.Keep();
    }

  private:
    TXLAWindow* window_;
    // Declared first, so that a load that fails gives the analysis back last.
    KindChangeOfLoad kind_;
    const bool wasDls_ = nScans > 0 && bDlsData;
    ScopedValue<FitParam> meniscus_{Meniscus};
    ScopedValue<FitParam> bottom_{Bottom};
    ScopedValue<FitParam> baseline_{Baseline};
    ScopedValue<ModelParamsRecord> params_{ModelParams};
    ScopedValue<DiscreteSpeciesRecord> species_{DiscreteSpecies};
    ScopedValue<FitControlRecord> fitControl_{FitControl};
    ScopedValue<std::uint8_t> riNoise_{bFitRINoise};
    std::unique_ptr<ParkedDataSet> loaded_ =
        std::make_unique<ParkedDataSet>(ParkedDataSet::Parks::ScansOnly);
    bool whole_ = false;
};

// Steps common to every load once the scans are read on the analysis of
// their kind: rotor-speed profile, mixed types, companion paths,
// temperature, for a new set the defaults of meniscus, bottom, limits and
// baseline (a kind's own analysis that came back is given back over them),
// then what the scans call for on the analysis (time base, time
// order, initial condition, signal, optics, grid, the clamp of the limits
// and the check of the cell). False when the set was refused (and freed).
bool FinishScanSet(TXLAWindow* window, LoadInPlaceOfSet* load) {
    const ScansRead read = load ? ScansRead::NewSet : ScansRead::AddedToTheSet;
    const bool newSet = load != nullptr;
    LoadSpeedstepsForDataSet(szDataFolder);
    if (RefuseMixedTypes()) {
        return false;
    }
    bDlsData = 0;
    CallHook(LoadHooks.clearFitCurves);
    SetCompanionPaths();
    SetTemperatureFromScans();
    if (newSet) {
        SetMeniscusBottomDefaults();
        SetDataKindDefaults();
        CallHook(LoadHooks.decideLoadingsAsShown);
        load->DefaultsSet();
    }
    SetWhatTheScansCallFor(window, read);
    return true;
}

// Reloads from the file list when the time-stamp check wrote corrected copies.
void CheckTimeStampsAfterLoad(TXLAWindow* window) {
    if (bCheckTimeStamps && CheckTimeStamps()) {
        LoadDataSetFromFileList(window);
    }
}

void SetListCaption() {
    if (nListFiles > 0) {
        platform::mainWindow().setTitle("SEDIMENTATION ANALYSIS -> " + ppListFiles[1] + "...");
    }
}

void RebuildPlots() {
    CallHook(LoadHooks.buildDataPlots);
    CallHook(LoadHooks.redrawDataPlot);
}

// Whether a file of the list lies in the data folder. A list of the loaded
// scans (a cell, a time-stamp correction) whose first scan was added from
// another folder keeps the set's folder for its companion files.
bool ListsFileInDataFolder() {
    const std::string data = WithTrailingSeparator(szDataFolder);
    for (int k = 1; k <= nListFiles; ++k) {
        if (!data.empty() && FolderOfPath(ppListFiles[k]) == data) {
            return true;
        }
    }
    return false;
}

// Loads every name of the file list; reload keeps the data folder and the
// meniscus and bottom confirmation and runs the model afterwards. True when
// the listed scans were loaded.
bool LoadFileList(TXLAWindow* window, bool reload) {
    CallHook(LoadHooks.startProgress, window);
    const float binWidth = LoaderBinWidth();
    // The listed files are read and checked before the loaded set is given
    // up: a list that cannot be loaded leaves the set as it was. A series in
    // batch mode is told by the result and names the set itself.
    const bool quiet = reload && bBatchMode;
    if (nListFiles > kMaxScansPerLoad) {
        ShowTooManyScans();
        CallHook(LoadHooks.endProgress);
        return false;
    }
    std::vector<std::uint8_t> fluorescence;
    if (nListFiles > 0 &&
        !ScanFilesReadable({ppListFiles.begin() + 1, ppListFiles.begin() + 1 + nListFiles},
                           binWidth, quiet, &fluorescence)) {
        CallHook(LoadHooks.endProgress);
        return false;
    }
    bDataChanged = 1;
    if (nListFiles < 1) {
        CallHook(LoadHooks.endProgress);
        return false;
    }
    // The listed files are the set's own (a reload, another cell, another
    // selection of the same run): they keep its mark of electrophoresis data.
    const std::uint8_t electrophoresis = bAltScanFormat;
    const std::string folder =
        reload || ListsFileInDataFolder() ? szDataFolder : FolderOfPath(ppListFiles[1]);
    LoadInPlaceOfSet load(window);
    bAltScanFormat = electrophoresis;
    szDataFolder = folder;
    AllocateScanArrays(nListFiles);
    nScans = nListFiles;
    load.KindKnown(fluorescence.back());
    if (!reload) {
        CallHook(LoadHooks.forgetMeniscusBottomLimits);
    }
    for (int i = 1; i <= nScans; ++i) {
        CallHook(LoadHooks.advanceProgress, static_cast<float>(i) / static_cast<float>(nScans));
        piScanOrder[i] = i;
        if (!ReadScanIntoSet(i, ppListFiles[i], binWidth)) {
            if (!quiet) {
                ShowUnreadableFile(ppListFiles[i]);
            }
            return false;
        }
    }
    if (!FinishScanSet(window, &load)) {
        return false;
    }
    if (!reload) {
        RebuildPlots();
        Redraw(window);
        SetListCaption();
    } else if (bLoadingMultiSpeed) {
        RebuildPlots();
        SetListCaption();
    } else {
        // The set read again is drawn whole before its Run, as a load draws
        // it: building the plots draws only their first curve.
        RebuildPlots();
        AllocComponentGridArrays();
        CallHook(LoadHooks.runAfterLoad, window);
    }
    load.Whole();
    CallHook(LoadHooks.endProgress);
    CheckTimeStampsAfterLoad(window);
    return true;
}

// The slots of the scan arrays for count scans, those of the loaded scans
// kept as they are.
void ResizeScanSlots(int count) {
    for (auto* array : {&pnPoints, &piScanOrder, &piFitFirst, &piFitLast}) {
        array->resize(count + 1);
    }
    for (auto* array :
         {&ppRadius, &ppData, &ppThirdColumn, &ppFit, &ppComponentSignal, &ppResiduals}) {
        array->resize(count + 1);
    }
    for (auto* array :
         {&ppRadiusVectors, &ppDataVectors, &ppThirdVectors, &ppFitVectors, &ppResidualVectors}) {
        array->resize(count + 1);
    }
    for (auto* array : {&ppDataCurves, &ppThirdCurves, &ppFitCurves, &ppResidualCurves}) {
        array->resize(count + 1);
    }
    pScanHeaders.resize(count + 1);
    ppFileNames.resize(count + 1);
    ppFilePaths.resize(count + 1);
}

// Frees what was read into the slots from the first one on: the curves view
// the vectors, which view the arrays, and go first.
void FreeScanSlotsFrom(int first) {
    const int last = static_cast<int>(pnPoints.size()) - 1;
    for (int i = first; i <= last; ++i) {
        for (auto* curves : {&ppDataCurves, &ppThirdCurves, &ppFitCurves, &ppResidualCurves}) {
            (*curves)[i].reset();
        }
        for (auto* vectors : {&ppRadiusVectors, &ppDataVectors, &ppThirdVectors, &ppFitVectors,
                              &ppResidualVectors}) {
            (*vectors)[i].reset();
        }
        for (auto* arrays :
             {&ppRadius, &ppData, &ppThirdColumn, &ppFit, &ppComponentSignal, &ppResiduals}) {
            free_vector((*arrays)[i], 1, pnPoints[i]);
            (*arrays)[i] = nullptr;
        }
    }
}

// Scans added to the loaded set must be of its kind: fluorescence scans
// beside scans of another optical system would become one set read as the
// kind of the last file. One box names both; true when refused.
bool RefuseScansOfAnotherKind(const std::vector<std::uint8_t>& fluorescence) {
    for (const std::uint8_t added : fluorescence) {
        if ((added != 0) != (bFluorescenceData != 0)) {
            PlayErrorSound();
            platform::messageBox(
                std::string(added ? "the files added are fluorescence scans and the scans "
                                    "loaded are not"
                                  : "the files added are not fluorescence scans and the scans "
                                    "loaded are") +
                    ": scans of two kinds are not added into one set; load them with Load New "
                    "Files",
                "Add More Files");
            EndSound();
            return true;
        }
    }
    return false;
}

// Scans that leave no window in which every scan has data can never be
// fitted together: the scans read into the slots behind the loaded ones
// (up to newCount) are refused in one box that says why; true when refused.
bool RefuseScansWithoutACommonWindow(int newCount) {
    const ScopedValue<int> withTheAdded(nScans, newCount);
    const std::string why = ScansWithoutACommonWindow();
    if (why.empty()) {
        return false;
    }
    PlayErrorSound();
    platform::messageBox("the files added cannot be fitted with the scans loaded: " + why +
                             ";\nthe scans loaded and their analysis are left as they were",
                         "Add More Files");
    EndSound();
    return true;
}

}  // namespace

FileSelection SelectionFromPaths(const std::vector<std::string>& paths) {
    FileSelection selection;
    if (paths.size() == 1) {
        selection.first = paths.front();
    } else if (!paths.empty()) {
        selection.first = FolderOfPath(paths.front());
        for (const std::string& path : paths) {
            selection.names.push_back(NameOfPath(path));
        }
    }
    return selection;
}

LoadResult LoadAllData(TXLAWindow* window, const FileSelection& selection) {
    const bool singleFile = selection.names.empty();
    // The question comes before anything changes, so that No leaves the
    // loaded data, the progress line and the state of the analysis alone.
    bool switchedToEquilibrium = false;
    if (!bEquilibriumData && singleFile) {
        PlayErrorSound();
        platform::messageBox("only one file selected", "ERROR");
        const platform::Answer answer = platform::messageBox(
            "switch to Equilibrium Data Mode?", "LOAD ERROR", {platform::Buttons::YesNo});
        EndSound();
        if (answer != platform::IdYes) {
            return LoadResult::Refused;
        }
        bEquilibriumData = 1;
        switchedToEquilibrium = true;
    }
    // Every selected file is read and checked before the loaded set is given
    // up: a load that cannot succeed leaves the set, its plots, the caption,
    // the analysis and the data mode as they were.
    auto refuse = [switchedToEquilibrium] {
        if (switchedToEquilibrium) {
            bEquilibriumData = 0;
        }
        StopRealtimeUpdate();
        return LoadResult::Failed;
    };
    std::vector<std::string> names;
    std::string folder;
    if (singleFile) {
        names.push_back(NameOfPath(selection.first));
        folder = FolderOfPath(selection.first);
    } else {
        folder = selection.listFolder.empty() ? selection.first : selection.listFolder;
        const std::vector<std::string> scans = WithoutCompanionFiles(folder, selection.names);
        const std::size_t step = static_cast<std::size_t>(std::max(nLoadEveryNth, 1));
        for (std::size_t k = 0; k < scans.size(); k += step) {
            names.push_back(scans[k]);
        }
    }
    if (names.empty()) {
        ShowNoScanFiles();
        return refuse();
    }
    if (static_cast<long>(names.size()) > kMaxScansPerLoad) {
        ShowTooManyScans();
        return refuse();
    }
    const float binWidth = switchedToEquilibrium ? 0.0f : LoaderBinWidth();
    const std::string prefix = WithTrailingSeparator(folder);
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(prefix + name);
    }
    std::vector<std::uint8_t> fluorescence;
    if (ShowMixedTypes(names) || !ScanFilesReadable(paths, binWidth, false, &fluorescence)) {
        return refuse();
    }

    CallHook(LoadHooks.startProgress, window);
    WriteLog(window, "\nEnter LoadAllData");
    bDataChanged = 1;
    LoadInPlaceOfSet load(window);
    // A new selection replaces the set: it is electrophoresis data only when
    // the electrophoresis load asked for it. A load refused before this point
    // leaves the set with its mark.
    bAltScanFormat = bAltFormatLoadRequested;
    szDataFolder = prefix;

    const int count = static_cast<int>(names.size());
    AllocateScanArrays(count);
    nScans = count;
    load.KindKnown(fluorescence.back());
    CallHook(LoadHooks.forgetMeniscusBottomLimits);
    for (int i = 1; i <= count; ++i) {
        CallHook(LoadHooks.advanceProgress, static_cast<float>(i) / static_cast<float>(count));
        piScanOrder[i] = i;
        const std::string path = szDataFolder + names[i - 1];
        if (!ReadScanIntoSet(i, path, binWidth)) {
            ShowUnreadableFile(path);
            if (switchedToEquilibrium) {
                bEquilibriumData = 0;
            }
            return LoadResult::Failed;
        }
        char line[64];
        std::snprintf(line, sizeof line, " (%d data points)", pnPoints[i]);
        WriteLog(window, "\n --> " + path + line);
    }
    if (!FinishScanSet(window, &load)) {
        return LoadResult::Failed;
    }
    // The file list names the scans of the new set: one a command left naming
    // the scans loaded before would have a save ask about files no longer
    // loaded and the tools that read the list reach the earlier set.
    RebuildFileListFromDataSet(0);

    bool restored = false;
    if (!bRealtimeUpdate && LoadHooks.restorePreviousAnalysis) {
        restored = LoadHooks.restorePreviousAnalysis(window);
    }
    if (restored) {
        CallHook(LoadHooks.buildDataPlots);
        AllocComponentGridArrays();
        CallHook(LoadHooks.simulateRestoredAnalysis, window);
        CallHook(LoadHooks.redrawDataPlot);
        Redraw(window);
    } else if (!(bRealtimeUpdate && bEqTestMode)) {
        RebuildPlots();
        Redraw(window);
    }
    if (!bRealtimeUpdate && !bBatchMode && !bEqTestMode) {
        CallHook(LoadHooks.checkTemperatureFluctuations, window, 1.0f);
    }
    load.Whole();
    CallHook(LoadHooks.endProgress);
    CheckTimeStampsAfterLoad(window);
    if (bSimulateTimeResolution && bFluorescenceData) {
        bSimulateTimeResolution = 0;
        platform::messageBox(
            "scan time correction for fluorescence data not yet implemented, switching off",
            "LOAD DATA");
    }
    return LoadResult::Loaded;
}

bool LoadDataSetFromFileList(TXLAWindow* window) {
    bool loaded = false;
    // A list that did not load (refused, or given up with a failure) gives
    // way to the set kept: the file list names its scans again.
    const ScopeExit listOfSetKept([&loaded] {
        if (!loaded) {
            RebuildFileListFromDataSet(0);
        }
    });
    loaded = LoadFileList(window, false);
    return loaded;
}

bool ReloadDataSet(TXLAWindow* window) {
    return LoadFileList(window, true);
}

void AddMoreFiles(TXLAWindow* window, const FileSelection& selection) {
    bDataChanged = 1;
    if (nScans == 0) {
        LoadAllData(window, selection);
        return;
    }
    const float binWidth = LoaderBinWidth();
    std::vector<std::string> paths;
    if (selection.names.empty()) {
        paths.push_back(selection.first);
    } else {
        const std::string folder = WithTrailingSeparator(selection.first);
        for (const std::string& name : WithoutCompanionFiles(folder, selection.names)) {
            paths.push_back(folder + name);
        }
    }
    if (paths.empty()) {
        ShowNoScanFiles();
        return;
    }
    // A scan already in the set would count twice in every fit.
    paths = WithoutLoadedScans(paths);
    if (paths.empty()) {
        return;
    }
    const int oldCount = nScans;
    const int newCount = oldCount + static_cast<int>(paths.size());
    if (newCount > kMaxScansPerLoad) {
        ShowTooManyScans();
        return;
    }
    // The new files are read and checked before the set grows: a file that
    // cannot be read, or interference scans mixed with others, leave the
    // loaded set as it was.
    std::vector<std::string> allNames(ppFileNames.begin() + 1, ppFileNames.begin() + 1 + oldCount);
    for (const std::string& path : paths) {
        allNames.push_back(NameOfPath(path));
    }
    std::vector<std::uint8_t> fluorescence;
    if (ShowMixedTypes(allNames) || !ScanFilesReadable(paths, binWidth, false, &fluorescence) ||
        RefuseScansOfAnotherKind(fluorescence)) {
        return;
    }
    // The new scans are read into slots behind the loaded ones before the
    // set changes: a file that goes away after its check leaves the loaded
    // set whole, with its grid, analysis and kind of signal, instead of
    // taking it with it.
    ScopedValue<std::uint8_t> kindFlags[] = {
        ScopedValue<std::uint8_t>{bAbsorbanceData}, ScopedValue<std::uint8_t>{bInterferenceData},
        ScopedValue<std::uint8_t>{bIntensityData}, ScopedValue<std::uint8_t>{bFluorescenceData}};
    ResizeScanSlots(newCount);
    CallHook(LoadHooks.startProgress, window);
    bool failed = false;
    bool warned = false;
    for (int i = oldCount + 1; i <= newCount; ++i) {
        CallHook(LoadHooks.advanceProgress,
                 static_cast<float>(i - oldCount) / static_cast<float>(newCount - oldCount));
        piScanOrder[i] = i;
        const std::string& path = paths[i - oldCount - 1];
        if (!ReadScanIntoSet(i, path, binWidth)) {
            ShowUnreadableFile(path);
            failed = true;
            continue;
        }
        if (bCheckTimeStamps && !bEquilibriumData && !warned &&
            pScanHeaders[i].bTimeChecked != pScanHeaders[1].bTimeChecked) {
            warned = true;
            PlayErrorSound();
            platform::messageBox(path + "\n time stamp correction discrepancy with previous data!",
                                 "LOAD ERROR");
            EndSound();
        }
    }
    CallHook(LoadHooks.endProgress);
    if (!failed && RefuseScansWithoutACommonWindow(newCount)) {
        failed = true;
    }
    if (failed) {
        FreeScanSlotsFrom(oldCount + 1);
        ResizeScanSlots(oldCount);
        Redraw(window);
        return;
    }
    for (ScopedValue<std::uint8_t>& flag : kindFlags) {
        flag.Keep();
    }
    FreeCommonGrid(oldCount);
    CallHook(LoadHooks.releaseContinuousAnalysis);
    nScans = newCount;
    if (!FinishScanSet(window, nullptr)) {
        return;
    }
    RebuildPlots();
    Redraw(window);
    LoadEndedWhole();
}
