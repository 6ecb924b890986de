#include "data/load_steps.h"

#include <cctype>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "data/cell_in_data.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "data/time_base.h"
#include "numerics/arrays.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/solution_params.h"

namespace {

constexpr float kLoadGasConstant = 8.31451e7f;  // erg/(mol K)

std::unique_ptr<CVector> ViewOf(float* array, int n) {
    auto view = std::make_unique<CVector>();
    view->Attach(array, n, 1);
    return view;
}

// The first letter of the extension, upper case; 0 without one.
char TypeLetterOf(const std::string& name) {
    const std::string extension = ExtensionOfName(name);
    return extension.size() > 1
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(extension[1])))
               : '\0';
}

// Why the reader refused the file, from what the file holds.
std::string WhyNotAScan(const std::string& path) {
    if (const std::string refused = ScanFileRefusal(); !refused.empty()) {
        return refused;
    }
    if (!platform::fileExists(path)) {
        return "could not be opened: it does not exist, is a folder or may not be read";
    }
    if (IsListFile(path)) {
        return "is a list file (a list of scan file names), not a scan file";
    }
    std::ifstream file(path, std::ios::binary);
    std::string description, header;
    std::getline(file, description);
    if (description.empty() && file.eof()) {
        return "is empty";
    }
    std::getline(file, header);
    const std::size_t first = header.find_first_not_of(" \t");
    const char type = first == std::string::npos ? ' ' : header[first];
    if (std::string_view("RIPFWV").find(type) == std::string_view::npos) {
        return "is not a scan file: its second line does not begin with a type letter "
               "(R, I, P, F, W or V)";
    }
    return "could not be read as a scan file";
}

}  // namespace

bool ReadScanIntoSet(int i, const std::string& path, float binWidth) {
    ScanHeader& header = pScanHeaders[i];
    int n = 0;
    float *radius = nullptr, *signal = nullptr, *third = nullptr;
    if (!ReadScanFile(path.c_str(), &header, &n, &radius, &signal, &third, nullptr, binWidth)) {
        header = ScanHeader{};
        return false;
    }
    ppFileNames[i] = NameOfPath(path);
    ppFilePaths[i] = path;
    if (bIntensityData) {
        // The analyses read the sample intensity as the data.
        std::swap(signal, third);
    }
    pnPoints[i] = n;
    ppRadius[i] = radius;
    ppData[i] = signal;
    ppThirdColumn[i] = third;
    ppFit[i] = vector(1, n);
    ppComponentSignal[i] = vector(1, n);
    ppResiduals[i] = vector(1, n);
    for (int k = 1; k <= n; ++k) {
        ppResiduals[i][k] = signal[k];
    }
    AttachScanViews(i, bIntensityData);
    return true;
}

void AttachScanViews(int i, bool withThird) {
    const int n = pnPoints[i];
    ppRadiusVectors[i] = ViewOf(ppRadius[i], n);
    ppDataVectors[i] = ViewOf(ppData[i], n);
    ppFitVectors[i] = ViewOf(ppFit[i], n);
    ppResidualVectors[i] = ViewOf(ppResiduals[i], n);
    ppDataCurves[i] = std::make_unique<CCurve>(ppRadiusVectors[i].get(), ppDataVectors[i].get());
    ppFitCurves[i] = std::make_unique<CCurve>(ppRadiusVectors[i].get(), ppFitVectors[i].get());
    ppResidualCurves[i] =
        std::make_unique<CCurve>(ppRadiusVectors[i].get(), ppResidualVectors[i].get());
    if (withThird) {
        ppThirdVectors[i] = ViewOf(ppThirdColumn[i], n);
        ppThirdCurves[i] =
            std::make_unique<CCurve>(ppRadiusVectors[i].get(), ppThirdVectors[i].get());
    } else {
        ppThirdVectors[i].reset();
        ppThirdCurves[i].reset();
    }
}

void ShowUnreadableFile(const std::string& path) {
    PlayErrorSound();
    platform::messageBox(path + "\n" + WhyNotAScan(path), "LOAD ERROR");
    EndSound();
}

void ShowNoScanFiles() {
    PlayErrorSound();
    platform::messageBox("no scan files selected: the selection holds only list files",
                         "LOAD ERROR");
    EndSound();
}

void ShowTooManyScans() {
    PlayErrorSound();
    platform::messageBox("too many scans selected", "LOAD ERROR");
    EndSound();
}

bool ShowMixedTypes(const std::vector<std::string>& names) {
    if (names.empty()) {
        return false;
    }
    const bool firstIsInterference = TypeLetterOf(names.front()) == 'I';
    for (const std::string& name : names) {
        if ((TypeLetterOf(name) == 'I') != firstIsInterference) {
            bMixedTypes = 1;
            PlayErrorSound();
            platform::messageBox("mixed data types", "ERROR");
            EndSound();
            return true;
        }
    }
    return false;
}

bool RefuseMixedTypes() {
    if (nScans < 1 ||
        !ShowMixedTypes({ppFileNames.begin() + 1, ppFileNames.begin() + 1 + nScans})) {
        return false;
    }
    FreeDataSet();
    return true;
}

void SetCompanionPaths() {
    const std::string folder = WithTrailingSeparator(szDataFolder);
    const std::string extension = ExtensionOfName(ppFileNames[nScans]);
    const std::string firstBase = BaseOfName(ppFileNames[1]);
    if (bOldFilenameConvention) {
        szTmpParamsPath = folder + firstBase + ".~p";
    } else {
        szTmpParamsPath = folder + "~tmppars" + extension;
    }
    szSdistPath = folder + "sdist" + extension;
    szNotesPath = bOldFilenameConvention ? folder + firstBase + ".not"
                                         : folder + "notes" + ExtensionOfName(ppFileNames[1]);
}

void SetTemperatureFromScans() {
    SolutionParams.fTemperature = pScanHeaders[nScans].fTemperature + 273.15f;
    fRT = SolutionParams.fTemperature * kLoadGasConstant;
}

namespace {

// Meniscus, bottom and fitting limits that are 0 from scan 1, the bottom
// where the column ends when it is given.
void SetCellDefaults(bool bottomAtColumnEnd) {
    if (Meniscus.fValue == 0) {
        Meniscus.fValue = ppRadius[1][1];
        ModelParams.pValue[13] = Meniscus.fValue;
    }
    if (Bottom.fValue == 0) {
        Bottom.fValue =
            bottomAtColumnEnd ? Meniscus.fValue + fElectrophoresisLength : ppRadius[1][pnPoints[1]];
        ModelParams.pValue[14] = Bottom.fValue;
    }
    if (FitLeftLim == 0) {
        FitLeftLim = Meniscus.fValue + 0.005f;
    }
    if (FitRightLim == 0) {
        FitRightLim = Bottom.fValue - 0.15f;
    }
}

}  // namespace

void SetMeniscusBottomDefaults() {
    // The electrophoresis column ends where its length from the meniscus
    // puts it, not where the scans end.
    SetCellDefaults(bModelElectrophoresis != 0);
    CallHook(LoadHooks.resetMeniscusBottomRanges);
}

void SetScansCellDefaults() {
    SetCellDefaults(false);
}

void SortScansByTime() {
    SortOrderByTime(piScanOrder, nScans, [](int i) { return pScanHeaders[i].dTime; });
}

void SetDataKindDefaults() {
    if (!bRealtimeUpdate) {
        Baseline.bFloated = 1;
    }
    CallHook(LoadHooks.buildHistogramCurves);
}

void SetWhatTheOpticsCallFor(TXLAWindow* window) {
    if (!bRealtimeUpdate) {
        if (bInterferenceData || bModelSedEq[0] || bModelSedEq[1]) {
            FitControl.bFitTINoise = 1;
            bFitRINoise = 1;
        }
        CallHook(LoadHooks.showNoiseButtons, window, FitControl.bFitTINoise || bFitRINoise);
    }
    dSignalPerConc = bInterferenceData ? 3.3 : 1.0;
}

void SetWhatTheScansCallFor(TXLAWindow* window, ScansRead read) {
    // The time base of the analysis in place: the times from w^2t where it
    // takes them, then the time order from those times.
    PutScansOnTheTimeBase();
    SortScansByTime();
    if (bIntensityData) {
        // The simulations cannot start from a measured intensity profile.
        bConstantInitialDist = 1;
        bExpInitialDist = 0;
    }
    ReadTheSignalForTheModel();
    if (read == ScansRead::NewSet) {
        SetWhatTheOpticsCallFor(window);
    } else {
        // Scans added to a set keep the set's noise choices, and a restored
        // analysis brings its own.
        dSignalPerConc = bInterferenceData ? 3.3 : 1.0;
    }
    // The cell is checked as the clamp will leave its limits, before they
    // are applied: a cell the scans cannot have gives way to the load's
    // defaults without a word about limits it replaces.
    GiveRefusedCellTheLoadDefaults();
    // The grid for the signal as read, the limits clamped to the scans.
    BuildCommonRadialGrid();
    ClampFitLimitsToTheScans();
}

void ReadTheSignalForTheModel() {
    if ((bModelSedEq[0] || bModelSedEq[1]) && bInterferenceData) {
        // The exponential model reads interference data as absorbance data.
        bInterferenceData = 0;
        bAbsorbanceData = 1;
    }
}
