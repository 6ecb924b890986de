#include "data/dls_data_set.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_file.h"
#include "data/file_list.h"
#include "data/kind_change_of_load.h"
#include "data/load_as_one_step.h"
#include "data/load_hooks.h"
#include "data/load_selection.h"
#include "data/load_steps.h"
#include "data/parked_data_set.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "numerics/scope_exit.h"
#include "numerics/scoped_value.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr float kDlsGasConstant = 8.31451e7f;                // erg/(mol K)
constexpr float kPoisePerRelViscosity = 99.80039920159682f;  // 1 / 0.01002 poise

std::string ExtensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}
std::string BaseOf(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

void ShowUnreadableDlsFile(const std::string& path) {
    PlayInfoSound();
    const std::string refusal = DlsFileRefusal();
    platform::messageBox(path + "\ncould not be read as a light-scattering (DLSDAT) file" +
                             (refusal.empty() ? "" : "\n" + refusal),
                         "LOAD ERROR");
    EndSound();
}

// Reads every path as a light-scattering file and lets it go again, leaving
// the loaded set and its kind as they were. False, after the first
// unreadable file was named, when one could not be read.
bool DlsFilesReadable(const std::string& folder, const std::vector<std::string>& names) {
    // A read marks the records as such and as no electrophoresis scans.
    const ScopedValue<std::uint8_t> dlsData(bDlsData);
    const ScopedValue<std::uint8_t> electrophoresis(bAltScanFormat);
    bool readable = true;
    for (const std::string& name : names) {
        DlsHeader header;
        int n = 0;
        float *lags = nullptr, *values = nullptr;
        if (!ReadDlsFile((folder + name).c_str(), &header, &n, &lags, &values, bAlwaysLoadG2)) {
            ShowUnreadableDlsFile(folder + name);
            readable = false;
            break;
        }
        free_vector(lags, 1, n);
        free_vector(values, 1, n);
    }
    return readable;
}

// Reads the file into slot i with its fit, component and residual arrays
// and plot objects; false when it cannot be read.
bool ReadDlsIntoSet(int i, const std::string& path) {
    int n = 0;
    float *lags = nullptr, *values = nullptr;
    if (!ReadDlsFile(path.c_str(), &pDlsHeaders[i], &n, &lags, &values, bAlwaysLoadG2)) {
        return false;
    }
    pnPoints[i] = n;
    ppRadius[i] = lags;
    ppData[i] = values;
    ppThirdColumn[i] = nullptr;
    ppFit[i] = vector(1, n);
    ppComponentSignal[i] = vector(1, n);
    ppResiduals[i] = vector(1, n);
    for (int k = 1; k <= n; ++k) {
        ppResiduals[i][k] = values[k];
    }
    AttachScanViews(i, false);
    return true;
}

void SetSolutionFromHeaders() {
    float temperature = 0, viscosity = 0;
    for (int i = 1; i <= nScans; ++i) {
        temperature += pDlsHeaders[i].fTemperature + 273.15f;
        viscosity += pDlsHeaders[i].fViscosity;
    }
    const float count = static_cast<float>(nScans);
    SolutionParams.fTemperature = temperature / count;
    SolutionParams.fRelViscosity = viscosity / count * kPoisePerRelViscosity;
    fRT = SolutionParams.fTemperature * kDlsGasConstant;
}

// Meniscus and bottom mark the measured lag-time window (log10 s); limits
// outside it (or unset) are put on it.
void SetLagTimeWindow(float from, float to) {
    Meniscus.fValue = from;
    Bottom.fValue = to;
    ModelParams.pValue[kMeniscusSlot] = Meniscus.fValue;
    ModelParams.pValue[kBottomSlot] = Bottom.fValue;
    if (FitLeftLim > Bottom.fValue || FitRightLim < Meniscus.fValue || FitLeftLim == 0 ||
        FitRightLim == 0) {
        FitLeftLim = Meniscus.fValue;
        FitRightLim = Bottom.fValue;
    }
}

void SetModelStateForDls() {
    bIntensityData = 0;
    bAbsorbanceData = 0;
    bInterferenceData = 0;
    // A fluorescence flag left from earlier scans would label the plots wrongly.
    bFluorescenceData = 0;
    // Records are no equilibrium scans: a mode left from equilibrium scans
    // would have the analysis of records taken for theirs.
    bEquilibriumData = 0;
    bModelSedEq[0] = 0;
    bConstantInitialDist = 1;
    bExpInitialDist = 0;
    FitControl.bFitTINoise = 0;
    bFitRINoise = 0;
    Meniscus.bFloated = 0;
    Bottom.bFloated = 0;
    ModelParams.pFloated[kMeniscusSlot] = 0;
    ModelParams.pFloated[kBottomSlot] = 0;
    // The baseline is floated as the Parameters dialog's OK takes a floated
    // baseline of records, which have no noise to fit with it: solved
    // linearly, so that the first Run fits it as the dialog shows it.
    Baseline.bFloated = 0;
    ModelParams.pFloated[kBaselineSlot] = 0;
    bLinearBaseline = 1;
    // A correlation decay does not depend on s: floated beside a species' D
    // it would leave the fit a direction that changes nothing.
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        DiscreteSpecies.pSFloated[i] = 0;
        ModelParams.pFloated[4 + i] = 0;
    }
    // The loadings floated are solved as the dialog's OK takes them.
    CallHook(LoadHooks.decideLoadingsAsShown);
}

void SetTmpParamsPath(const std::string& lastName) {
    const std::string folder = WithTrailingSeparator(szDataFolder);
    szTmpParamsPath = bOldFilenameConvention ? folder + BaseOf(lastName) + ".~p"
                                             : folder + "~tmppars" + ExtensionOf(lastName);
}

// Moves the measurements into time order as whole sets; afterwards
// piScanOrder[i] = i.
void PutSetsInTimeOrder() {
    SortOrderByTime(piScanOrder, nScans, [](int i) { return pDlsHeaders[i].dTime; });
    const std::vector<int> order = piScanOrder;
    auto permute = [&order](auto& array) {
        auto sorted = array;
        for (int i = 1; i <= nScans; ++i) {
            sorted[i] = std::move(array[order[i]]);
        }
        array = std::move(sorted);
    };
    permute(ppFileNames);
    permute(ppFilePaths);
    permute(pDlsHeaders);
    permute(pnPoints);
    permute(ppRadius);
    permute(ppData);
    permute(ppFit);
    permute(ppComponentSignal);
    permute(ppResiduals);
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, false);
        piScanOrder[i] = i;
    }
}

}  // namespace

bool LoadDlsData(TXLAWindow* window, const FileSelection& selection) {
    const bool singleFile = selection.names.empty();
    const std::string folder =
        WithTrailingSeparator(singleFile ? FolderOfPath(selection.first) : selection.first);
    std::vector<std::string> names;
    if (singleFile) {
        names.push_back(NameOfPath(selection.first));
    } else {
        names = WithoutCompanionFiles(folder, selection.names);
    }
    if (names.empty()) {
        ShowNoScanFiles();
        return false;
    }
    if (static_cast<long>(names.size()) > kMaxScansPerLoad) {
        ShowTooManyScans();
        return false;
    }
    // The files are read and checked before the loaded set is given up.
    if (!DlsFilesReadable(folder, names)) {
        return false;
    }
    KindChangeOfLoad kind(window);
    // The set loaded before is set aside, not freed: a file that goes away
    // between its check and its read, or a failure on the way, gives it back
    // as it was, with its kind of data, folder and plots.
    ParkedDataSet before(ParkedDataSet::Parks::ScansOnly);
    bool whole = false;
    const ScopeExit putBackUnlessWhole([&before, &whole, window] {
        CallHook(LoadHooks.endProgress);
        if (!whole) {
            before.PutBack();
            if (window) {
                CallHook(LoadHooks.requestRedraw, window);
            }
        }
    });
    szDataFolder = folder;
    const int count = static_cast<int>(names.size());
    AllocateScanArrays(count);
    pDlsHeaders.assign(count + 1, DlsHeader{});
    nScans = count;
    // The records' kind is known before they are read: their own analysis
    // comes back, and they are read and set on it.
    bDlsData = 1;
    kind.KindKnown();
    CallHook(LoadHooks.buildHistogramCurves);
    CallHook(LoadHooks.startProgress, window);
    for (int i = 1; i <= count; ++i) {
        CallHook(LoadHooks.advanceProgress, static_cast<float>(i) / static_cast<float>(count));
        piScanOrder[i] = i;
        ppFileNames[i] = names[i - 1];
        ppFilePaths[i] = folder + names[i - 1];
        if (i == 1) {
            szNotesPath = bOldFilenameConvention ? folder + BaseOf(names[0]) + ".not"
                                                 : folder + "notes" + ExtensionOf(names[0]);
        }
        const std::string path = folder + names[i - 1];
        if (!ReadDlsIntoSet(i, path)) {
            ShowUnreadableDlsFile(path);
            return false;
        }
    }
    SetSolutionFromHeaders();
    // The window is the one of the first file read.
    const float lagFrom = ppRadius[1][1];
    const float lagTo = ppRadius[1][pnPoints[1]];
    SetLagTimeWindow(lagFrom, lagTo);
    SetModelStateForDls();
    // Light-scattering data have no systematic noise to remove.
    CallHook(LoadHooks.showNoiseButtons, window, false);
    SetTmpParamsPath(names.back());
    PutSetsInTimeOrder();
    // The file list names the files of this set, not those of a set before.
    RebuildFileListFromDataSet(0);
    BuildCommonRadialGrid();
    kind.DefaultsSet();
    // The records' own analysis may have come back over the load's defaults:
    // their solvent and measured lag window are what their headers say, and
    // the fitting limits come back inside that window.
    SetSolutionFromHeaders();
    SetLagTimeWindow(lagFrom, lagTo);
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    whole = true;
    kind.Whole();
    LoadEndedWhole();
    CallHook(LoadHooks.clearFitCurves);
    CallHook(LoadHooks.buildDataPlots);
    CallHook(LoadHooks.redrawDataPlot);
    if (window) {
        CallHook(LoadHooks.requestRedraw, window);
    }
    return true;
}

bool SaveMeanDlsData(const std::string& path) {
    if (nScans < 1 || !bDlsData || static_cast<int>(pDlsHeaders.size()) <= nScans ||
        nGridPoints < 1) {
        return false;
    }
    DlsHeader& first = pDlsHeaders[1];
    const float recordedTemperature = first.fTemperature;
    first.fTemperature = SolutionParams.fTemperature - 273.15f;
    float* mean = vector(1, nGridPoints);
    for (int k = 1; k <= nGridPoints; ++k) {
        float sum = 0;
        for (int j = 1; j <= nScans; ++j) {
            // The file holds g(2)-1: only g(1) values are squared.
            sum += IntensityAcfValue(ppGridData[j][k], pDlsHeaders[j]);
        }
        mean[k] = sum / static_cast<float>(nScans);
    }
    const std::uint8_t linear = bDlsLinearLagTimes;
    bDlsLinearLagTimes = 0;
    const bool written =
        WriteDlsFileFromHeader(path.c_str(), nGridPoints, pGridRadius, mean, "averaged", first);
    bDlsLinearLagTimes = linear;
    free_vector(mean, 1, nGridPoints);
    first.fTemperature = recordedTemperature;
    return written;
}

bool DlsDataAreFieldAcf() {
    return nScans > 0 && bDlsData && static_cast<int>(pDlsHeaders.size()) > 1 &&
           pDlsHeaders[1].bFieldAcf;
}

bool FieldAcfForAllMeasurements() {
    if (nScans < 1 || !bDlsData || static_cast<int>(pDlsHeaders.size()) <= nScans) {
        return false;
    }
    for (int i = 1; i <= nScans; ++i) {
        FieldAcfFromIntensityAcf(pnPoints[i], ppData[i], &pDlsHeaders[i]);
    }
    BuildCommonRadialGrid();
    return true;
}

bool ToggleDlsCorrelationForm() {
    if (nScans < 1 || !bDlsData || static_cast<int>(pDlsHeaders.size()) <= nScans) {
        return false;
    }
    const bool toIntensity = pDlsHeaders[1].bFieldAcf != 0;
    for (int i = 1; i <= nScans; ++i) {
        if (toIntensity) {
            IntensityAcfFromFieldAcf(pnPoints[i], ppData[i], &pDlsHeaders[i]);
        } else {
            FieldAcfFromIntensityAcf(pnPoints[i], ppData[i], &pDlsHeaders[i]);
        }
    }
    // Grid rows interpolated from the data would keep the old form.
    BuildCommonRadialGrid();
    return true;
}
