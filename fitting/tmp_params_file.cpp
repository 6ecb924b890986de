// The temporary best-parameter file. One table lists every line of the file
// with how its value is written, read back and replaced when an older,
// shorter file ends before it; the writer and the reader both walk it.
#include "fitting/tmp_params_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/cell_in_data.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_fit_window.h"
#include "data/load_hooks.h"
#include "data/load_steps.h"
#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "fitting/serial_fit.h"
#include "fitting/species_value_ranges.h"
#include "numerics/error_box.h"
#include "numerics/refused_value.h"
#include "numerics/scoped_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"

namespace {

// How a value is read back: as it stands, truncated to an integer, or as a
// switch that is on exactly when the value is 1.
enum class Kind { Float, Int, Switch };
// What the reader does when the file ends before the entry.
enum class Missing { Required, Unchanged, Off, On };

struct Entry {
    Kind kind;
    std::function<float()> get;
    std::function<void(float)> set;
    Missing missing = Missing::Required;
    // The flag a switch of one byte reads back into; the line of the
    // continuous-model code names bModelContinuous. Null for other values.
    const std::uint8_t* flag = nullptr;
};

// A value truncated to an integer; values beyond the int range saturate.
int Truncated(float x) {
    constexpr float kLimit = 2.0e9f;
    if (x >= kLimit) {
        return static_cast<int>(kLimit);
    }
    if (x <= -kLimit) {
        return -static_cast<int>(kLimit);
    }
    return static_cast<int>(x);
}

// The kind of the data loaded as a DataKind bit, 0 when none are loaded.
unsigned LoadedKindBit() {
    return FitWindowHooks.loadedDataKind ? FitWindowHooks.loadedDataKind() : 0u;
}

Entry F(float& v, Missing m = Missing::Required) {
    return {Kind::Float, [&v] { return v; }, [&v](float x) { v = x; }, m};
}
Entry F(double& v, Missing m = Missing::Required) {
    return {Kind::Float, [&v] { return static_cast<float>(v); }, [&v](float x) { v = x; }, m};
}
template <typename T>
Entry I(T& v, Missing m = Missing::Required) {
    return {Kind::Int, [&v] { return static_cast<float>(v); },
            [&v](float x) { v = static_cast<T>(Truncated(x)); }, m};
}
template <typename T>
Entry B(T& v, Missing m = Missing::Required) {
    Entry e{Kind::Switch, [&v] { return v ? 1.0f : 0.0f; },
            [&v](float x) { v = x == 1.0f ? 1 : 0; }, m};
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        e.flag = &v;
    }
    return e;
}
// A value the file carries as percent of a fraction kept in the program.
Entry Percent(float& v, Missing m) {
    return {Kind::Float, [&v] { return v * 100.0f; }, [&v](float x) { v = x * 0.01f; }, m};
}

// The continuous models the file names by a code of their own, by the flag
// that selects each, in the order the writer looks for them: c(s) with one
// discrete component (flagged by its mass under the M and s
// parameterization), c(s,ff0) with one discrete component, c(s,ff0), c(s)
// with a scaling law, c(M) with a scaling law; any other continuous model is
// written as 1 and read back as c(s), whose command sets the last flag.
struct ContinuousCode {
    int code;
    std::uint8_t* flag;
};
constexpr ContinuousCode kContinuousCodes[] = {
    {2, &bModelContiSPlusDiscrete}, {2, &bDiscreteComponentByMass},
    {4, &bModelCsFf0Discrete},      {3, &bModelCsFf0},
    {5, &bModelScalingLaw},         {6, &bModelFMScaling},
    {1, &bModelContinuousInS},
};

// The continuous-model code of the file.
int ContinuousModelCode() {
    if (!bModelContinuous) {
        return 0;
    }
    for (const ContinuousCode& c : kContinuousCodes) {
        if (*c.flag) {
            return c.code;
        }
    }
    return 1;
}

// The flag the read of a continuous-model code sets (the code's model
// command sets it); null for a code that selects no continuous model.
const std::uint8_t* FlagOfContinuousCode(int code) {
    for (const ContinuousCode& c : kContinuousCodes) {
        if (c.code == code) {
            return c.flag;
        }
    }
    return nullptr;
}

TXLAWindow* gWindow = nullptr;  // the window of the read under way

// Applies a model code read from the file.
void SelectContinuousModel(int code) {
    if (code < 1) {
        return;
    }
    CallHook(FitWindowHooks.resetModelFlags, gWindow);
    if (code >= 2) {
        FitControl.bParamsAsM = 1;
    }
    if (code == 5 || code == 6) {
        fScalingKs = DiscreteSpecies.pSpeciesConc[3];
        bScalingKsFloated = DiscreteSpecies.pConcFloated[3] != 0;
        fScalingBs = pExtraValue[3];
        if (code == 6) {
            bScalingSecondFloated = DiscreteSpecies.pConcFloated[2] != 0;
        }
    }
    // The model command fills the model's slots from the settings in memory
    // and makes them the values behind the slots; the saved analysis's own
    // values, read before, are put back, and so is the finite-element scheme
    // read before, which the model command sets to its own default (the
    // restored Run would solve with another scheme than the Run that saved
    // it).
    CollectModelParams();
    const ModelParamsRecord saved = ModelParams;
    const std::uint8_t movingHat = bMovingHat;
    const std::uint8_t claverie = bClaverie;
    CallHook(FitWindowHooks.selectContinuousModel, gWindow, code);
    ModelParams = saved;
    bMovingHat = movingHat;
    bClaverie = claverie;
    KeepModelSlots();
    // The f(M) model asks for a new s(M) calibration whenever it is chosen:
    // one accepted on the way replaces the saved law (taken from the file
    // above otherwise).
    if (code == 6) {
        ModelParams.pValue[11] = DiscreteSpecies.pSpeciesConc[3] = fScalingKs;
        ModelParams.pValue[18] = pExtraValue[3] = fScalingBs;
    }
}

std::vector<Entry> BuildTable() {
    DiscreteSpeciesRecord& d = DiscreteSpecies;
    FitControlRecord& f = FitControl;
    LammSolverStateRecord& lamm = LammSolverState;
    SolutionParamsRecord& solution = SolutionParams;
    BufferSedParamsRecord& buffer = BufferSedParams;
    FluorescenceSignalOptionsRecord& flu = FluorescenceSignalOptions;
    NonlinearDetectionStateRecord& nld = NonlinearDetectionState;
    constexpr Missing U = Missing::Unchanged, Off = Missing::Off;

    std::vector<Entry> t;
    t.reserve(kTmpParamsValues);
    // 0: written by TmpSaveBestParams itself; it only decides the question.
    t.push_back({Kind::Float, [] { return 1.0f; }, [](float) {}});
    for (int j = 1; j <= 4; ++j) {
        t.push_back(I(d.pPresent[j]));
        t.push_back(F(d.pSpeciesConc[j]));
        // With linear amplitudes every present species' loading is solved.
        t.push_back({Kind::Int,
                     [j] {
                         return static_cast<float>(bLinearAmplitudes ? d.pPresent[j]
                                                                     : d.pConcFloated[j]);
                     },
                     [j](float x) { d.pConcFloated[j] = Truncated(x); }});
        t.push_back(F(d.pMOrD[j]));
        t.push_back(I(d.pMOrDFloated[j]));
        t.push_back(F(d.pS[j]));
        t.push_back(I(d.pSFloated[j]));
        t.push_back(F(pExtraValue[j]));
        t.push_back(I(pExtraFloated[j]));
    }
    t.push_back(F(Baseline.fValue));  // 37
    t.push_back({Kind::Int,
                 [] { return bLinearBaseline ? 1.0f : static_cast<float>(Baseline.bFloated); },
                 [](float x) { Baseline.bFloated = Truncated(x); }});
    t.push_back(F(Meniscus.fValue));  // 39
    t.push_back(F(Bottom.fValue));
    t.push_back(F(FitLeftLim));
    t.push_back(F(FitRightLim));  // 42
    t.push_back({Kind::Int, [] { return static_cast<float>(lamm.nGridSize); },
                 [](float x) { lamm.nGridSize = lamm.nGridPoints = Truncated(x); }});
    t.push_back(F(ExtraSlot20.fValue));  // 44
    t.push_back(I(Meniscus.bFloated));
    t.push_back(F(solution.fVbar20));
    t.push_back(I(Bottom.bFloated));
    t.push_back(F(f.fMeniscusMax));  // 48
    t.push_back(F(f.fMeniscusMin));
    t.push_back(F(f.fBottomMax));
    t.push_back(F(f.fBottomMin));
    t.push_back(F(solution.fVbar));  // 52
    t.push_back({Kind::Float, [] { return solution.fBufferDensity; },
                 [](float x) {
                     solution.fBufferDensity = x;
                     solution.fVRho = solution.fVbar * x;
                 }});
    t.push_back(B(bLocalBaseline));  // 54
    t.push_back(B(bLocalBottom));
    t.push_back(B(bLocalMeniscus));
    t.push_back(B(bLocalConc));
    t.push_back(B(bAutoFEAlgorithm));  // 58
    t.push_back(B(f.bParamsAsM));
    t.push_back(B(bMovingHat));
    t.push_back(B(bClaverie));
    t.push_back(F(lamm.dMaxDcOverC));  // 62
    t.push_back(F(lamm.dStepGrowBelow));
    t.push_back(F(lamm.dStepTarget));
    t.push_back(F(f.fRestartTolerance));
    t.push_back(B(bFixedTimeStep));
    t.push_back(B(bModelDiscreteSpecies));  // 67
    t.push_back(B(bModelMonomerDimer));
    t.push_back(B(bModelMonomerTrimer));
    t.push_back(B(bModelSelfAssoc124));
    t.push_back(B(bModelNonidealSingle));
    t.push_back({Kind::Int, [] { return static_cast<float>(ContinuousModelCode()); },
                 [](float x) { SelectContinuousModel(Truncated(x)); }, Missing::Required,
                 &bModelContinuous});  // 72
    t.push_back(B(bConstantInitialDist));
    t.push_back(B(bExpInitialDist));
    t.push_back(B(f.bFitTINoise));  // 75
    t.push_back(B(bAutoFEAlgorithm));
    t.push_back(B(bAutoSGrid));
    t.push_back({Kind::Switch, [] { return bFitStartTime ? 1.0f : 0.0f; },
                 [](float x) { bFitStartTime = bStartTimeOffset = x == 1.0f ? 1 : 0; }});
    t.push_back(F(fStartTime));  // 79
    t.push_back(B(bFitRINoise));
    t.push_back({Kind::Switch, [] { return bRampRotorSpeed ? 1.0f : 0.0f; },
                 [](float x) {
                     bRampRotorSpeed = x == 1.0f ? 1 : 0;
                     bTimesFromW2t = bRampRotorSpeed ? 0 : 1;
                 },
                 U});  // 81
    t.push_back(B(bModelSelfAssoc148, U));
    t.push_back(B(bModelSedEq[0], U));
    t.push_back({Kind::Int, [] { return bModelCsFf0Discrete ? 2.0f : (bModelCsFf0 ? 1.0f : 0.0f); },
                 [](float) {}, U});  // 84, not read
    t.push_back(F(fFf0Min, U));
    t.push_back(F(fFf0Max, U));
    t.push_back(F(fFf0Count, U));
    t.push_back(F(f2DRegularization, U));
    t.push_back({Kind::Float, [] { return pExtraValue[1]; },
                 [](float x) { pExtraValue[1] = ModelParams.pValue[16] = fDiscreteM = x; },
                 U});  // 89
    t.push_back({Kind::Float, [] { return pExtraValue[2]; },
                 [](float x) { pExtraValue[2] = ModelParams.pValue[17] = fDiscreteS = x; }, U});
    t.push_back(B(bAutoDynamicGridSize, U));  // 91
    t.push_back(F(fAutoAlgorithmS, U));
    t.push_back(I(nGridUpperLimit, U));
    t.push_back(I(nGridLowerLimit, U));
    t.push_back(B(buffer.bBufferMismatchOn, Off));  // 95
    t.push_back(B(buffer.bExcessInSample, Missing::On));
    t.push_back(B(buffer.bExcessInReference, Off));
    t.push_back({Kind::Float, [] { return static_cast<float>(buffer.dSignalSign); },
                 [](float x) { buffer.dSignalSign = x == 1.0f ? 1.0 : -1.0; },
                 Missing::On});  // 98: +1 when missing
    t.push_back(B(buffer.bSubtractBufferFromData, Off));
    t.push_back(F(buffer.dBufferDiffSample, U));  // 100
    t.push_back(F(buffer.dBufferMbSample, U));
    t.push_back(F(buffer.dBufferSedSample, U));
    t.push_back(F(buffer.dBufferSignal, U));
    t.push_back(B(buffer.bMeniscusMismatch, Off));  // 104
    t.push_back(F(buffer.dMeniscusDifference, U));
    t.push_back(F(buffer.dRelativeConc, U));
    t.push_back(B(buffer.bOwnReferenceBuffer, Off));
    t.push_back(F(buffer.dBufferDiffReference, U));  // 108
    t.push_back(F(buffer.dBufferMbReference, U));
    t.push_back(F(buffer.dBufferSedReference, U));
    t.push_back(B(buffer.bFloatDorMbSample, Off));  // 111
    t.push_back(B(buffer.bFloatSedSample, Off));
    t.push_back(B(buffer.bFloatBufferSignal, Off));
    t.push_back(B(buffer.bFloatMeniscusDifference, Off));
    t.push_back(B(buffer.bFloatRelativeConc, Off));
    t.push_back(B(buffer.bFloatDorMbReference, Off));
    t.push_back(B(buffer.bFloatSedReference, Off));
    t.push_back(F(fScanVelocity, U));  // 118
    t.push_back(F(fConvolutionRange, U));
    t.push_back(B(bSimulateTimeResolution, Off));
    t.push_back(B(bSimulateRadialResolution, Off));
    t.push_back(B(bModelZone, Off));  // 122
    t.push_back(B(bModelZoneLsgStar, Off));
    t.push_back(B(bModelZoneContiS, Off));
    t.push_back(B(bInvertedZoneLoading, Off));
    t.push_back(F(LamellaWidth.fValue, U));  // 126
    t.push_back(B(LamellaWidth.bFloated, Off));
    t.push_back(B(bModelNonidealMultiple, Off));
    t.push_back(B(bSyntheticBoundary, Off));
    for (int k = 1; k <= 10; ++k) {  // 130-149
        t.push_back(B(ExtraParams[k].bFloated, Off));
        t.push_back(F(ExtraParams[k].fValue, U));
    }
    for (int k = 1; k <= 3; ++k) {  // 150-152
        t.push_back(F(fExtinctionSpecies[k], U));
    }
    t.push_back(B(flu.bFitMagnification, Off));  // 153
    t.push_back(F(flu.fMagnificationFactor, U));
    t.push_back(B(flu.bMagnificationGradient, Off));
    t.push_back(B(nld.bNonlinearDetection, Off));  // 156
    t.push_back(F(nld.fNLDPower, U));
    t.push_back(F(nld.fNLDBaseline, U));
    t.push_back(B(nld.bFitNLDPower, Off));
    t.push_back(B(flu.bFitExpRate, Off));  // 160
    t.push_back(F(flu.fExpRatePerHour, U));
    t.push_back(B(flu.bSignalDrift, Off));
    t.push_back(B(flu.bFitConvolutionWidth, Off));  // 163
    t.push_back(F(flu.fConvolutionWidth, U));
    t.push_back(B(flu.bRadialConvolution, Off));
    t.push_back(B(flu.bFitConeRadius, Off));  // 166
    t.push_back(F(flu.fShadowConeRadius, U));
    t.push_back(B(flu.bExcitationShadow, Off));
    t.push_back(B(nld.bShowTransformed, Off));  // 169
    t.push_back(F(flu.fConvolutionRange, U));
    t.push_back(B(flu.bExpDrift, Off));
    t.push_back(B(bCheckRotorAcceleration, Off));  // 172
    t.push_back(B(flu.bFitExpLevel, Off));
    t.push_back(Percent(flu.fExpLevel, U));
    t.push_back(B(flu.bLinearDrift, Off));  // 175
    t.push_back(B(flu.bFitLinearDrift, Off));
    t.push_back(Percent(flu.fLinearDriftPerHour, U));  // 177: its own rule below
    t.push_back(B(flu.bJODepletion, Off));             // 178
    t.push_back(B(flu.bFitJOS, Off));
    t.push_back(B(flu.bFitJOD, Off));
    t.push_back(B(flu.bFitJOAmplitude, Off));
    t.push_back(B(flu.bFitJOKs, Off));
    t.push_back(F(flu.fJOS, U));  // 183
    t.push_back(
        {Kind::Float, [] { return flu.fJOD * 1e7f; }, [](float x) { flu.fJOD = x * 1e-7f; }, U});
    t.push_back(F(flu.fJOAmplitude, U));
    t.push_back(F(flu.fJOLog10Ks, U));
    // 187: the kind of the data the file was saved with (a DataKind bit), 0
    // in older files, which were saved with whatever kind; the reader
    // compares it with the data loaded (KindRefusal) and sets nothing.
    t.push_back({Kind::Int, [] { return static_cast<float>(LoadedKindBit()); }, [](float) {}, U});
    return t;
}

const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = BuildTable();
    return table;
}

constexpr int kLinearDriftIndex = 177;
constexpr int kDataKindIndex = 187;
// Past the last kind's bit.
constexpr int kKindsEnd = 1 << 5;
constexpr int kFirstOptionalIndex = 81;
constexpr int kFitLeftIndex = 41;
constexpr int kFitRightIndex = 42;

// Why the file's fitting limits cannot be those of the loaded data (a
// scans' window of radii beside light-scattering records), or empty.
std::string FitWindowOfFile(const std::vector<float>& values) {
    return DlsFitWindowRefusal(values[kFitLeftIndex], values[kFitRightIndex]);
}

// Whether the value can be the file's kind of data: one kind's bit, or 0 in
// an older file, which names none.
bool IsKindValue(float value) {
    if (!(value >= 0 && value < static_cast<float>(kKindsEnd))) {
        return false;
    }
    const int kind = static_cast<int>(value);
    return static_cast<float>(kind) == value && (kind & (kind - 1)) == 0;
}

// The kind of data the file's values were saved with as a DataKind bit; 0
// when they record none (an older or a short file) or hold a value that is
// no kind.
unsigned RecordedKindBit(const std::vector<float>& values) {
    if (static_cast<int>(values.size()) <= kDataKindIndex || !IsKindValue(values[kDataKindIndex])) {
        return 0;
    }
    return static_cast<unsigned>(values[kDataKindIndex]);
}

// Why a file saved with data of one kind is not taken for the data of
// another kind loaded now, naming both; empty for a file that records no
// kind (an older one) and when no data are loaded. A value that is no kind
// never gets here: the reader refuses the file as damaged.
std::string KindRefusal(const std::string& path, const std::vector<float>& values) {
    if (!FitWindowHooks.dataKindName) {
        return {};
    }
    const unsigned saved = RecordedKindBit(values);
    const unsigned loaded = LoadedKindBit();
    if (saved == 0 || loaded == 0 || saved == loaded) {
        return {};
    }
    return path + " was saved with " + FitWindowHooks.dataKindName(saved) + " and is not for the " +
           FitWindowHooks.dataKindName(loaded) + " loaded";
}

// The line of the file that reads back into the flag (the last, as the
// reader applies them in order); -1 when none does.
int IndexOfFlag(const std::uint8_t& flag) {
    const std::vector<Entry>& table = Table();
    for (int index = static_cast<int>(table.size()) - 1; index >= 0; --index) {
        if (table[index].flag == &flag) {
            return index;
        }
    }
    return -1;
}

// Whether the model flag is on as the read of the file's values leaves it:
// the read resets every model flag first, sets those the file holds (on
// exactly when the value is 1), and the model command of a continuous-model
// code sets the family's flag and the code's own after clearing those read
// before it. The file holds no cell geometry: its discrete species are those
// of a sector-shaped cell.
bool FlagOnAfterTheRead(const std::vector<float>& values, const std::uint8_t& flag) {
    const int count = static_cast<int>(values.size());
    const int codeIndex = IndexOfFlag(bModelContinuous);
    const int code = codeIndex < count ? Truncated(values[codeIndex]) : 0;
    const std::uint8_t* codeFlag = FlagOfContinuousCode(code);
    if (&flag == &bModelContinuous) {
        return codeFlag != nullptr;
    }
    if (&flag == codeFlag) {
        return true;
    }
    const int index = IndexOfFlag(flag);
    if (index < 0 || index >= count || (code >= 1 && index < codeIndex)) {
        return false;
    }
    return values[index] == 1.0f;
}

// Why a file that names no kind of data (an older one) is not taken for the
// data loaded: the model it holds does not run on them, named with the kind.
std::string ModelRefusal(const std::string& path, const std::vector<float>& values) {
    if (!FitWindowHooks.modelRefusal || RecordedKindBit(values) != 0) {
        return {};
    }
    const std::string why = FitWindowHooks.modelRefusal(
        [&values](const std::uint8_t& flag) { return FlagOnAfterTheRead(values, flag); });
    return why.empty() ? why : path + " names no kind of data and holds " + why;
}

constexpr int kMeniscusIndex = 39;
constexpr int kBottomIndex = 40;

// Why what the file brings cannot be taken for the data loaded, naming the
// file, or empty: it was saved with data of another kind, its window of lag
// times misses the loaded records', or its cell and limits are ones the
// loaded scans cannot have (an older file names no kind, and may hold the
// records' lag times or another cell's radii there), or an older file's
// model does not run on the data loaded.
std::string DataRefusal(const std::string& path, const std::vector<float>& values) {
    if (std::string kind = KindRefusal(path, values); !kind.empty()) {
        return kind;
    }
    if (std::string model = ModelRefusal(path, values); !model.empty()) {
        return model;
    }
    if (const std::string window = FitWindowOfFile(values); !window.empty()) {
        return path + " was saved with other data: " + window;
    }
    const CellAndLimits cell{values[kMeniscusIndex], values[kBottomIndex], values[kFitLeftIndex],
                             values[kFitRightIndex]};
    if (const std::string why = CellRefusal(cell); !why.empty()) {
        return path + " holds a cell the scans loaded cannot have: " + why;
    }
    return {};
}

void WriteLog(TXLAWindow* window, const std::string& text) {
    CallHook(FitWindowHooks.writeDebugLog, window, text);
}

// The lines of the values of the file's species and of the model they
// belong to.
constexpr int kSpeciesLines = 9;
constexpr int kConcLine = 2;
constexpr int kMassOrDLine = 4;
constexpr int kSLine = 6;

// Whether the file holds the non-interacting discrete species, whose values
// its Run simulates as s, molar mass or D and concentration, for loaded data
// that sediment (light-scattering models hold radii and cumulants there).
// Any value but 0 on a model's line counts, so that a damaged switch does
// not pass the check by.
bool HoldsSimulatedSpecies(const std::vector<float>& values) {
    const auto on = [&values](const std::uint8_t& flag) {
        const int index = IndexOfFlag(flag);
        return index >= 0 && index < static_cast<int>(values.size()) &&
               Truncated(values[index]) != 0;
    };
    if (bDlsData || !on(bModelDiscreteSpecies)) {
        return false;
    }
    for (const std::uint8_t* other :
         {&bModelNonidealMultiple, &bModelMonomerDimer, &bModelMonomerTrimer, &bModelSelfAssoc124,
          &bModelNonidealSingle, &bModelContinuous}) {
        if (on(*other)) {
            return false;
        }
    }
    return true;
}

// The first value of a present species that no species can have, named with
// its file, line and value as a reader names a value that is no number;
// empty when every one can be simulated.
std::string SpeciesRefusal(const std::string& path, const std::vector<float>& values,
                           const std::vector<int>& lines, const std::vector<std::string>& words) {
    if (!HoldsSimulatedSpecies(values)) {
        return {};
    }
    const bool byMass = Truncated(values[IndexOfFlag(FitControl.bParamsAsM)]) == 1;
    const int count = static_cast<int>(values.size());
    const int bufferSlotIndex = IndexOfFlag(BufferSedParams.bBufferMismatchOn);
    for (int j = 1; j <= 4; ++j) {
        const int first = 1 + kSpeciesLines * (j - 1);
        const bool bufferSlot =
            j == 4 && count > bufferSlotIndex && Truncated(values[bufferSlotIndex]) == 1;
        if (Truncated(values[first]) == 0 || bufferSlot) {
            continue;
        }
        const std::pair<SpeciesQuantity, int> checked[] = {
            {SpeciesQuantity::S, first - 1 + kSLine},
            {SpeciesQuantity::MassOrD, first - 1 + kMassOrDLine},
            {SpeciesQuantity::Concentration, first - 1 + kConcLine},
        };
        for (const auto& [quantity, index] : checked) {
            const std::string& word = words[static_cast<std::size_t>(index)];
            const std::string why = SpeciesValueRefusal(j, quantity, byMass, word.c_str());
            if (!why.empty()) {
                return RefusedValueText(path, lines[static_cast<std::size_t>(index)], word,
                                        "is out of range: " + why);
            }
        }
    }
    return {};
}

// Reads up to kTmpParamsValues numbers, one per line in its first word (blank
// lines skipped); a line whose first word is not a finite number ends the
// file there, and *refusal then names the file, that line and its value.
// Empty when the file cannot be opened, and when a present species of the
// discrete model holds a value no species has (*refusal naming it too): its
// simulation would never end or give no signal.
// With checkSpecies off the values are returned as read, species and all.
std::vector<float> ReadValues(const std::string& path, std::string* refusal = nullptr,
                              bool checkSpecies = true) {
    std::vector<float> values;
    std::vector<int> numbers;
    std::vector<std::string> words;
    const TextFile file = ReadTextFile(path);
    if (file.result == TextFileResult::HoldsNul && refusal) {
        *refusal = file.whyWithPath(path);
    }
    const std::vector<std::string_view> lines = TextLines(file.text);
    for (std::size_t k = 0; k < lines.size() && static_cast<int>(values.size()) < kTmpParamsValues;
         ++k) {
        const std::string_view line = lines[k];
        const int number = static_cast<int>(k) + 1;
        if (FirstWord(line).empty()) {
            continue;
        }
        const std::string_view word = FirstWord(line);
        const FieldNumber value = ReadFieldNumber(word);
        if (!value.why().empty()) {
            if (refusal) {
                // A number as written; a line that is none, whole.
                *refusal =
                    RefusedValueText(path, number, value.isNumber ? word : line, value.why());
            }
            // The kind of data is the last value: a file whose lines reach it
            // with no number there is damaged, not an older, shorter one.
            if (static_cast<int>(values.size()) == kDataKindIndex) {
                return {};
            }
            break;
        }
        if (static_cast<int>(values.size()) == kDataKindIndex &&
            !IsKindValue(static_cast<float>(value.value))) {
            if (refusal) {
                *refusal = RefusedValueText(path, number, word,
                                            "names no kind of data: the file is damaged");
            }
            return {};
        }
        values.push_back(static_cast<float>(value.value));
        numbers.push_back(number);
        words.emplace_back(word);
    }
    if (static_cast<int>(values.size()) < kTmpParamsMinValues || !checkSpecies) {
        return values;
    }
    if (const std::string why = SpeciesRefusal(path, values, numbers, words); !why.empty()) {
        if (refusal) {
            *refusal = why;
        }
        return {};
    }
    return values;
}

void ApplyMissing(int index, const Entry& e) {
    if (index == kLinearDriftIndex) {
        // Older files kept the photophysics rate in percent.
        FluorescenceSignalOptions.fLinearDriftPerHour = 0;
        FluorescenceSignalOptions.fExpRatePerHour *= 0.01f;
        return;
    }
    switch (e.missing) {
        case Missing::Off:
            e.set(0.0f);
            break;
        case Missing::On:
            e.set(1.0f);
            break;
        case Missing::Required:
        case Missing::Unchanged:
            break;
    }
}

void MakeDriftSwitchesConsistent() {
    FluorescenceSignalOptionsRecord& flu = FluorescenceSignalOptions;
    flu.bSignalDrift = flu.bExpDrift || flu.bLinearDrift;
    if (!flu.bExpDrift) {
        flu.bFitExpRate = 0;
        flu.bFitExpLevel = 0;
    }
    if (!flu.bLinearDrift) {
        flu.bFitLinearDrift = 0;
    }
}

// The switches of the fluorescence tools in the file (those their menu
// items check): the magnification gradient, the nonlinear detection, the
// exponential and linear drifts, the radial convolution, the excitation
// shadow and the depletion.
constexpr int kFluorescenceSwitchIndices[] = {155, 156, 171, 175, 165, 168, 178};

// Whether the file switches on a fluorescence tool while the loaded data are
// scans that are not fluorescence scans.
bool HoldsFluorescenceOptions(const std::vector<float>& values) {
    if (nScans < 1 || bDlsData || bFluorescenceData) {
        return false;
    }
    for (const int index : kFluorescenceSwitchIndices) {
        if (index < static_cast<int>(values.size()) && values[index] == 1.0f) {
            return true;
        }
    }
    return false;
}

// The fluorescence tools' question, captioned with the command reading the
// file: Yes takes the file's options. A series asks nothing, and leaves them
// out.
bool AskFluorescenceOptions(const char* caption) {
    if (bBatchMode) {
        return false;
    }
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(kIntendedForFluorescenceQuestion, caption, style) ==
           platform::IdYes;
}

// The loaded data read on the restored analysis as a load reads them on the
// analysis in place: scans through the loads' own step after the read (the
// time base and time order, the initial condition of intensity data, the
// signal as the model reads it, the cell check, the grid and the clamp of
// the limits); records, whose measured window of lag times stays theirs,
// take the file's limits as their load places them. Data without their
// grid (no points read) have nothing to set.
void ReadTheLoadedDataOnTheRestoredAnalysis(TXLAWindow* window) {
    if (nScans < 1 || nGridPoints < 1) {
        return;
    }
    if (bDlsData) {
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
        return;
    }
    SetWhatTheScansCallFor(window, ScansRead::AnalysisRestored);
}

// A vbar20 of 0 beside a vbar: the question offers the vbar. With both 0
// there is nothing to offer, and nothing is asked.
void AskVbar20() {
    if (SolutionParams.fVbar20 != 0 || SolutionParams.fVbar == SolutionParams.fVbar20) {
        return;
    }
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    if (platform::messageBox("VBAR20 is 0.0 ... adjust to VBAR20=VBAR?", "reload parameters",
                             style) == platform::IdYes) {
        SolutionParams.fVbar20 = SolutionParams.fVbar;
    }
}

void CheckMenuItem(int id, bool on) {
    platform::mainWindow().checkItem(id, on);
}

void ShowRestoredMenus() {
    if (!bBatchMode) {
        CheckMenuItem(217, FitControl.bParamsAsM);
        if (bFitStartTime) {
            CheckMenuItem(255, true);
            CheckMenuItem(256, true);
        }
        CheckMenuItem(552, BufferSedParams.bBufferMismatchOn);
    }
    const FluorescenceSignalOptionsRecord& flu = FluorescenceSignalOptions;
    const struct {
        int id;
        bool on;
    } items[] = {{905, flu.bMagnificationGradient != 0},
                 {907, flu.bMagnificationGradient != 0},
                 {906, NonlinearDetectionState.bNonlinearDetection != 0},
                 {908, NonlinearDetectionState.bNonlinearDetection != 0},
                 {909, flu.bSignalDrift != 0},
                 {910, flu.bSignalDrift != 0},
                 {911, flu.bRadialConvolution != 0},
                 {912, flu.bRadialConvolution != 0},
                 {913, flu.bExcitationShadow != 0},
                 {914, flu.bExcitationShadow != 0},
                 {925, flu.bJODepletion != 0}};
    for (const auto& item : items) {
        CheckMenuItem(item.id, item.on);
    }
}

// The kind of data of the analysis in the file when it is another kind's
// than the data loaded (the same scans loaded in another mode share its
// name); 0 otherwise.
unsigned OtherKindInFile() {
    const unsigned loaded = LoadedKindBit();
    if (loaded == 0 || !FitWindowHooks.dataKindName || szTmpParamsPath.empty()) {
        return 0;
    }
    const unsigned saved = RecordedKindBit(ReadValues(szTmpParamsPath, nullptr, false));
    return saved == loaded ? 0 : saved;
}

std::string HeldText(unsigned saved) {
    return szTmpParamsPath + " holds the analysis saved with " + FitWindowHooks.dataKindName(saved);
}

// The log's line for another kind's analysis left in the file. Built by
// appending: gcc's -Wrestrict takes a literal prepended to a temporary string
// for an overlapping copy.
void LogSavedAnalysisKept(TXLAWindow* window, unsigned saved) {
    std::string line = "\n";
    line += HeldText(saved);
    line += ", kept";
    WriteLog(window, line);
}

// Asks whether the analysis of the data loaded may take the place of another
// kind's analysis in the file, and keeps the answer for the command under
// way.
bool AskToReplace(unsigned saved) {
    const std::string question = HeldText(saved) + ".\nReplace it with the analysis of the " +
                                 FitWindowHooks.dataKindName(LoadedKindBit()) + " loaded?";
    const bool replace =
        platform::messageBox(question, kPreviousAnalysisCaption,
                             {.buttons = platform::Buttons::YesNo,
                              .icon = platform::Icon::Exclamation}) == platform::IdYes;
    SavedAnalysisWord = {szTmpParamsPath, replace};
    return replace;
}

// Whether the analysis of the data loaded may take the place of the file
// there. Another kind's file (it holds that kind's analysis for its next
// load) is replaced only on the user's word: the one given before the
// command began, else asked now, unless this is a fit's interim write, which
// never waits at a question and keeps the file; a series in batch mode,
// where nobody answers, keeps it.
bool MayReplaceSavedAnalysis(TXLAWindow* window, bool interim) {
    const unsigned saved = OtherKindInFile();
    if (saved == 0) {
        return true;
    }
    if (SavedAnalysisWord.path == szTmpParamsPath) {
        if (!SavedAnalysisWord.replace) {
            LogSavedAnalysisKept(window, saved);
        }
        return SavedAnalysisWord.replace;
    }
    if (bBatchMode || interim) {
        LogSavedAnalysisKept(window, saved);
        return false;
    }
    return AskToReplace(saved);
}

}  // namespace

SavedAnalysisWordRecord SavedAnalysisWord;

void AskBeforeReplacingSavedAnalysis(TXLAWindow* window) {
    if (SavedAnalysisWord.path == szTmpParamsPath) {
        return;
    }
    if (const unsigned saved = OtherKindInFile(); saved != 0) {
        if (bBatchMode) {
            LogSavedAnalysisKept(window, saved);
            SavedAnalysisWord = {szTmpParamsPath, false};
            return;
        }
        AskToReplace(saved);
    }
}

bool TmpSaveBestParams(TXLAWindow* window, bool interim) {
    if (szTmpParamsPath.empty() || !MayReplaceSavedAnalysis(window, interim)) {
        return false;
    }
    WriteLog(window, "\nEnter TmpSaveBestParams");
    ApplyModelParams();
    const std::vector<Entry>& table = Table();
    const platform::WriteResult result =
        platform::replaceFileWhole(szTmpParamsPath, [&](std::FILE* file) {
            for (int index = 0; index < kTmpParamsValues; ++index) {
                const float value = index == 0 ? (interim ? 0.0f : 1.0f) : table[index].get();
                std::fprintf(file, "%s\n", FloatTextReadingBack(value).c_str());
            }
        });
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + szTmpParamsPath, "Error", result);
        return false;
    }
    WriteLog(window, " --> done.");
    return true;
}

int TmpLoadBestParams(TXLAWindow* window, const std::string& path, const char* caption) {
    const std::vector<float> values = ReadValues(path);
    const int count = static_cast<int>(values.size());
    if (count < kTmpParamsMinValues || !DataRefusal(path, values).empty()) {
        return 0;
    }
    // Options of the fluorescence tools arriving on data that are not
    // fluorescence scans are taken only as those tools take them there.
    const bool fluorescenceOptionsTaken =
        !HoldsFluorescenceOptions(values) || AskFluorescenceOptions(caption);
    const FluorescenceSignalOptionsRecord fluorescence = FluorescenceSignalOptions;
    const NonlinearDetectionStateRecord detection = NonlinearDetectionState;
    // Light-scattering records keep their measured window of lag times: the
    // file's is that of the data it was saved with.
    const float measuredFirst = Meniscus.fValue;
    const float measuredLast = Bottom.fValue;
    gWindow = window;
    CallHook(FitWindowHooks.resetModelFlags, window);
    const std::vector<Entry>& table = Table();
    for (int index = 1; index < kFirstOptionalIndex; ++index) {
        table[index].set(values[index]);
    }
    for (int index = kFirstOptionalIndex; index < kTmpParamsValues - 1; ++index) {
        if (index < count) {
            table[index].set(values[index]);
        } else {
            ApplyMissing(index, table[index]);
        }
    }
    gWindow = nullptr;
    if (!fluorescenceOptionsTaken) {
        FluorescenceSignalOptions = fluorescence;
        NonlinearDetectionState = detection;
    }
    if (bDlsData) {
        Meniscus.fValue = measuredFirst;
        Bottom.fValue = measuredLast;
    }
    MakeDriftSwitchesConsistent();
    CheckFloatingParams();
    ReadTheLoadedDataOnTheRestoredAnalysis(window);
    AskVbar20();
    CollectModelParams();
    ShowRestoredMenus();
    return 1;
}

std::string TmpParamsRefusal(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    if (std::filesystem::is_directory(path, error)) {
        return path + " is a folder";
    }
    std::string refusal;
    const std::vector<float> values = ReadValues(path, &refusal);
    const int count = static_cast<int>(values.size());
    if (count >= kTmpParamsMinValues) {
        return DataRefusal(path, values);
    }
    if (refusal.empty()) {
        refusal = path + " holds " + std::to_string(count) + " values, fewer than " +
                  std::to_string(kTmpParamsMinValues);
    }
    return refusal;
}

int AskRestorePreviousAnalysis(TXLAWindow* window) {
    const std::vector<float> values = ReadValues(szTmpParamsPath);
    // A file saved with data of another kind (the same scans loaded in
    // another mode), or with a cell or window these data cannot have, is not
    // offered either.
    if (static_cast<int>(values.size()) < kTmpParamsMinValues ||
        !DataRefusal(szTmpParamsPath, values).empty()) {
        // A file there that cannot serve is said, not passed over.
        if (const std::string refusal = TmpParamsRefusal(szTmpParamsPath); !refusal.empty()) {
            if (bBatchMode) {
                szSerialSetNote = "previous parameters not restored: " + refusal;
            } else {
                platform::messageBox(
                    "the previous analysis cannot be offered: " + refusal, kPreviousAnalysisCaption,
                    {.buttons = platform::Buttons::Ok, .icon = platform::Icon::Exclamation});
            }
        }
        return 0;
    }
    if (!(bBatchMode && bSerialRestoreParams)) {
        platform::BoxStyle style;
        style.buttons = platform::Buttons::YesNo;
        style.icon = platform::Icon::Exclamation;
        const char* question =
            values[0] == 0 ? "restore previous data?" : "load previous analysis?";
        if (platform::messageBox(question, kPreviousAnalysisCaption, style) != platform::IdYes) {
            return 0;
        }
    }
    return TmpLoadBestParams(window, szTmpParamsPath);
}

void SimulateRestoredAnalysis(TXLAWindow* window) {
    {
        const ScopedValue quiet(bInteractiveRun, std::uint8_t{0});
        RunDiscreteSed(window);
    }
    char text[64];
    std::snprintf(text, sizeof text, "mean dev = %f  ", CalculateRmsd());
    platform::mainWindow().clientCanvas()->textOut({10, 50}, text);
}
