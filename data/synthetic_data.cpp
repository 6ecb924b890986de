#include "data/synthetic_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/initial_profile.h"
#include "data/load_hooks.h"
#include "data/load_steps.h"
#include "data/parked_data_set.h"
#include "data/scan_file.h"
#include "data/scan_file_set.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "numerics/scoped_value.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/solution_params.h"

SyntheticDataHookTable SyntheticDataHooks;

namespace {

constexpr double kFourPiSquared = 39.47841760435743;
constexpr float kSyntheticRadPerSecPerRpm = 0.10471975511965977f;
constexpr float kGasConstant = 8.31451e7f;  // erg/(mol K)
constexpr float kTemperature = 20.0f;       // C
constexpr float kWavelength = 100.0f;
constexpr float kSyntheticLimitMargin = 0.01f;  // cm

// The radii Meniscus, Meniscus + dr, ... up to Bottom, counted by summing in
// single precision; empty when dr does not advance a radius.
std::vector<float> SyntheticRadii(float dr) {
    std::vector<float> radii;
    const float meniscus = Meniscus.fValue;
    int m = 0;
    for (float r = meniscus; r <= Bottom.fValue; r += dr) {
        // A step too small to move the radius would never reach the bottom.
        if (r + dr == r) {
            return {};
        }
        ++m;
    }
    radii.assign(m + 1, 0.0f);
    for (int k = 1; k <= m; ++k) {
        radii[k] = meniscus + static_cast<float>(k - 1) * dr;
    }
    return radii;
}

// The constant loading of the initial profile: the association models' total
// loading signal, else the first present species' concentration, else 0.
float LoadingSignal() {
    if (SyntheticDataHooks.associationLoadingSignal) {
        if (const std::optional<float> signal = SyntheticDataHooks.associationLoadingSignal()) {
            return *signal;
        }
    }
    for (int s = 1; s <= DiscreteSpeciesRecord::kSpecies; ++s) {
        if (DiscreteSpecies.pPresent[s]) {
            return DiscreteSpecies.pSpeciesConc[s];
        }
    }
    return 0.0f;
}

bool AskYesNo(const char* text, const char* caption, platform::Owner owner) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    style.owner = owner;
    return platform::messageBox(text, caption, style) == platform::IdYes;
}

// What every generated scan and the initial profile have in common: an
// absorbance scan of m points at the rotor speed, times checked.
ScanHeader SyntheticBaseHeader(int m, float rpm) {
    ScanHeader header;
    std::strcpy(header.szDescription, "synthetic");
    header.cType = 'R';
    header.iCell = 1;
    header.fTemperature = kTemperature;
    header.fRpm = rpm;
    header.fWavelength = kWavelength;
    header.iReplicates = 1;
    header.fMeniscus = Meniscus.fValue;
    header.nPoints = m;
    header.bTimeChecked = 1;
    return header;
}

void SetInitialProfile(const std::vector<float>& radii, float rpm) {
    const int m = static_cast<int>(radii.size()) - 1;
    const float c0 = LoadingSignal();
    nInitialPoints = m;
    pInitialRadius = vector(1, m);
    pInitialData = vector(1, m);
    pInitialMeasured = vector(1, m);
    pInitialThird = vector(1, m);
    for (int k = 1; k <= m; ++k) {
        pInitialRadius[k] = radii[k];
        pInitialData[k] = c0;
        pInitialMeasured[k] = c0;
    }
    InitialProfileHeader = SyntheticBaseHeader(m, rpm);
    if (bModelZone && !bGeneratingSeries) {
        bInvertedZoneLoading = AskYesNo("invert band initial distribution?", "GENERATE DATA",
                                        platform::Owner::MainWindow);
    } else if (!bModelZone) {
        bInvertedZoneLoading = 0;
    }
}

// The header of generated scan i: times from the start and interval, grown
// by the acceleration phase when there is one.
ScanHeader SyntheticHeader(int i, int m, float rpm, float acceleration, float interval,
                           float start) {
    ScanHeader header = SyntheticBaseHeader(m, rpm);
    header.bFileTimesValid = 0;
    double t = start != 0 ? start + static_cast<double>(i - 1) * interval
                          : static_cast<double>(i) * interval;
    const double rpm2 = static_cast<double>(rpm) * rpm;
    double w2t = t * rpm2 * kFourPiSquared / 3600.0;
    if (acceleration > 0) {
        const double ramp = static_cast<double>(rpm) / acceleration;
        header.dEstAcceleration = acceleration;
        header.dEstAccelDuration = ramp;
        t += ramp;
        // The integral of the squared angular velocity over a linear ramp.
        w2t += rpm2 * ramp / 3.0 * kFourPiSquared / 3600.0;
    }
    header.dTime = t;
    header.dRecordedTime = t;
    header.dReferenceTime = t;
    header.dW2t = w2t;
    return header;
}

// One scan a file: scan i is named by and will be written to files[i - 1].
void BuildScans(const std::vector<std::string>& files, const std::vector<float>& radii, float rpm,
                float acceleration, float noise, float interval, float start) {
    const int m = static_cast<int>(radii.size()) - 1;
    const int n = static_cast<int>(files.size());
    for (int i = 1; i <= n; ++i) {
        ppFilePaths[i] = files[i - 1];
        ppFileNames[i] = NameOfPath(files[i - 1]);
        pScanHeaders[i] = SyntheticHeader(i, m, rpm, acceleration, interval, start);
        pnPoints[i] = m;
        ppRadius[i] = vector(1, m);
        ppData[i] = vector(1, m);
        ppThirdColumn[i] = vector(1, m);
        ppFit[i] = vector(1, m);
        ppComponentSignal[i] = vector(1, m);
        ppResiduals[i] = vector(1, m);
        for (int k = 1; k <= m; ++k) {
            ppRadius[i][k] = radii[k];
            // The residual arrays hold the noise until the model is added.
            ppResiduals[i][k] = noise != 0 ? GaussianDeviate(noise) : 0.0f;
        }
        AttachScanViews(i, true);
        piScanOrder[i] = i;
    }
}

// Why a set was not made, in a box: the scans of a set that is not there
// must not pass for the generated ones.
void SayNothingGenerated(const std::string& why) {
    platform::messageBox("no data generated: " + why, "GENERATE DATA");
}

// A continuous model's synthetic distribution: where to put it and whether
// it is normalized are asked, and the file is read once, before the loaded
// set gives way. False (said in a box) when it cannot be read.
bool SyntheticDistributionReadable(std::string& path) {
    path = SyntheticDataHooks.distributionFilePath ? SyntheticDataHooks.distributionFilePath()
                                                   : std::string();
    if (!bGeneratingSeries) {
        platform::BoxStyle style;
        style.owner = platform::Owner::None;
        platform::messageBox("put synthetic distribution in " + path, "ATTENTION", style);
        bNormalizeLoadedDistribution =
            AskYesNo("is synthetic distribution normalized?", "ATTENTION", platform::Owner::None);
    }
    if (SyntheticDataHooks.distributionReadable && SyntheticDataHooks.distributionReadable(path)) {
        return true;
    }
    // Scans of noise alone would pass for a simulation of the model.
    SayNothingGenerated("the synthetic distribution " + path + " could not be read");
    return false;
}

// The model signal of every scan into ppFit, a continuous model's from the
// distribution file at path. False when that distribution could not be taken
// as the grid (said in a box).
bool Simulate(TXLAWindow* window, const std::string& path) {
    if (!bModelContinuous) {
        CallHook(SyntheticDataHooks.runDiscreteSed, window);
        return true;
    }
    bContiForwardSimulation = 1;
    const bool loaded = SyntheticDataHooks.loadDistributionAsGrid &&
                        SyntheticDataHooks.loadDistributionAsGrid(path);
    if (loaded) {
        // The forward simulation takes the earliest scan's radii as its grid.
        pGridRadius = ppRadius[piScanOrder[1]];
        nGridPoints = pnPoints[piScanOrder[1]];
        bAbsorbanceData = 0;
        CallHook(SyntheticDataHooks.runContiSed, window);
        pGridRadius = nullptr;
        nGridPoints = 0;
        bAbsorbanceData = 1;
    } else {
        SayNothingGenerated("the synthetic distribution " + path +
                            " could not be taken as the grid");
    }
    bContiForwardSimulation = 0;
    return loaded;
}

// The files of the n generated scans in folder.
std::vector<std::string> ScanFiles(const std::string& folder, int n) {
    std::vector<std::string> files;
    for (int i = 1; i <= n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ra0", i);
        files.push_back(folder + name);
    }
    return files;
}

// The switches of the linear part of a fit: the loadings, the baseline and
// the noise solved against the data. The simulation of a new set must run
// without them, or it would fit its signal to scans that hold no data yet;
// they are the user's fit settings, so they come back after it.
class LinearPartOff {
  public:
    LinearPartOff() {
        bLinearAmplitudes = 0;
        bLinearBaseline = 0;
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
    }
    ~LinearPartOff() {
        bLinearAmplitudes = amplitudes_;
        bLinearBaseline = baseline_;
        FitControl.bFitTINoise = tiNoise_;
        bFitRINoise = riNoise_;
    }
    LinearPartOff(const LinearPartOff&) = delete;
    LinearPartOff& operator=(const LinearPartOff&) = delete;

  private:
    std::uint8_t amplitudes_ = bLinearAmplitudes, baseline_ = bLinearBaseline;
    std::uint8_t tiNoise_ = FitControl.bFitTINoise, riNoise_ = bFitRINoise;
};

// The initial condition of the simulations, which a generated set makes
// constant; kept for a generation that fails.
struct InitialCondition {
    std::uint8_t expInitial = bExpInitialDist, constantInitial = bConstantInitialDist;
    void Restore() const {
        bExpInitialDist = expInitial;
        bConstantInitialDist = constantInitial;
    }
};

// Room the file of a scan of m points takes at most: the description and
// header lines and rows of three numbers.
constexpr std::size_t kHeaderBytes = 512;
constexpr std::size_t kRowBytes = 64;

// Writes every scan, in index order, into its reserved temporary and then
// puts them all in place of their targets. The first failure ends the
// writing (said in a box); the temporaries are then removed and every
// target is as it was.
bool WriteScans(ScanFileSet& set, const std::vector<std::string>& files, int m) {
    for (int i = 1; i <= nScans; ++i) {
        const std::string text =
            ScanFileText(m, ppRadius[i], ppData[i], nullptr, nullptr, 1, pScanHeaders[i]);
        if (!set.Write(files[i - 1], text)) {
            return false;
        }
    }
    return set.Commit();
}

// A set that failed gives way to the loaded one.
void GiveWay(const InitialCondition& initial, ParkedDataSet& loaded) {
    initial.Restore();
    loaded.PutBack();
}

// Unless the set was made, the window is painted again at once with the set
// it keeps: whatever the questions and the settings drew into it, or what
// was drawn while a new set was built, does not stay on the screen.
class RedrawUnlessMade {
  public:
    explicit RedrawUnlessMade(TXLAWindow* window) : window_(window) {}
    ~RedrawUnlessMade() {
        if (!made_ && window_) {
            CallHook(LoadHooks.requestRedraw, window_);
        }
    }
    RedrawUnlessMade(const RedrawUnlessMade&) = delete;
    RedrawUnlessMade& operator=(const RedrawUnlessMade&) = delete;
    void Made() { made_ = true; }

  private:
    TXLAWindow* window_;
    bool made_ = false;
};

}  // namespace

bool GenerateSyntheticData(TXLAWindow* window, float dr, float rpm, float acceleration, float noise,
                           float interval, float start, int n, const std::string& path) {
    RedrawUnlessMade redraw(window);
    if (n < 1) {
        SayNothingGenerated("the number of scans must be at least 1");
        return false;
    }
    if (Meniscus.fValue > Bottom.fValue) {
        char why[120];
        std::snprintf(why, sizeof why, "the meniscus at %g cm lies beyond the bottom at %g cm",
                      double(Meniscus.fValue), double(Bottom.fValue));
        SayNothingGenerated(why);
        return false;
    }
    // A negative or vanishing step, or one that does not move a radius, would
    // never reach the bottom.
    const std::vector<float> radii = dr > 0 ? SyntheticRadii(dr) : std::vector<float>();
    if (radii.size() < 2) {
        SayNothingGenerated("the radial step dr must be above 0 and move the radius");
        return false;
    }
    const int m = static_cast<int>(radii.size()) - 1;
    const std::string folder = FolderOfPath(path);
    const std::vector<std::string> files = ScanFiles(folder, n);
    // Whatever can refuse the set is settled while the loaded set and what
    // is shown of it are untouched.
    ScanFileSet set("GENERATE DATA");
    const std::vector<std::size_t> bytes(files.size(), kHeaderBytes + kRowBytes * m);
    if (!set.Reserve(files, bytes) || !set.AskBeforeReplacing(files)) {
        return false;
    }
    std::string distribution;
    if (bModelContinuous && !SyntheticDistributionReadable(distribution)) {
        return false;
    }
    const InitialCondition initial;
    bDataChanged = 1;
    bExpInitialDist = 0;
    bConstantInitialDist = 1;
    // The loaded set is given back as it was when the new one fails.
    ParkedDataSet loaded;
    szDataFolder = folder;
    SetInitialProfile(radii, rpm);

    bInterferenceData = 0;
    bIntensityData = 0;
    bFluorescenceData = 0;
    bAbsorbanceData = 1;
    bDlsData = 0;
    AllocateScanArrays(n);
    nScans = n;
    CallHook(LoadHooks.buildHistogramCurves);
    BuildScans(files, radii, rpm, acceleration, noise, interval, start);
    // The analysis files of the new set (temporary parameters, sdist vector,
    // notes) belong in its folder, as after loading it; the previous set's
    // paths would write into that set's folder.
    SetCompanionPaths();

    if (!bGeneratingSeries) {
        FitLeftLim = Meniscus.fValue + kSyntheticLimitMargin;
        FitRightLim = Bottom.fValue - kSyntheticLimitMargin;
    }
    for (int i = 1; i <= n; ++i) {
        piFitFirst[i] = 1;
        piFitLast[i] = m;
    }
    SolutionParams.fTemperature = pScanHeaders[n].fTemperature + 273.15f;
    fRT = SolutionParams.fTemperature * kGasConstant;

    // A key stops the simulation after the scan in progress (and a solver
    // that fails stops it too): the scans after that were never simulated.
    // A numerical failure of the simulation gives the loaded set back before
    // the window says it. The simulation is shown as it goes.
    bAbortComputation = 0;
    const bool simulated = [&] {
        const ScopedValue interactive(bInteractiveRun, std::uint8_t{1});
        const ScopedValue rampRotorSpeed(bRampRotorSpeed,
                                         static_cast<std::uint8_t>(acceleration >= 0));
        const ScopedValue timesFromW2t(bTimesFromW2t,
                                       acceleration >= 0 ? std::uint8_t{0} : bTimesFromW2t);
        const LinearPartOff linearPart;
        try {
            return Simulate(window, distribution);
        } catch (const NumericalFailure&) {
            GiveWay(initial, loaded);
            throw;
        }
    }();
    if (!simulated || bAbortComputation) {
        // A series says its own stop, with the sets it wrote.
        if (simulated && !bGeneratingSeries) {
            SayNothingGenerated("the simulation was stopped before its last scan");
        }
        GiveWay(initial, loaded);
        return false;
    }
    if (bTimesFromW2t) {
        const float omega = rpm * kSyntheticRadPerSecPerRpm;
        // At rest there is no w^2t time base: the recorded times stay.
        if (omega > 0) {
            for (int i = 1; i <= n; ++i) {
                pScanHeaders[i].dTime = static_cast<float>(pScanHeaders[i].dW2t) / (omega * omega);
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= m; ++k) {
            ppData[i][k] = ppFit[i][k] + ppResiduals[i][k];
        }
    }
    SortScansByTime();
    BuildCommonRadialGrid();
    // A set that is not on disk would pass for one that is.
    if (!WriteScans(set, files, m)) {
        GiveWay(initial, loaded);
        return false;
    }
    redraw.Made();
    // Like a loaded set, the new one has the meniscus and bottom ranges of a
    // fit set around its meniscus and bottom, inside its fitting limits.
    CallHook(LoadHooks.resetMeniscusBottomRanges);
    std::string meanDeviation;
    if (noise > 0 && SyntheticDataHooks.calculateRmsd) {
        char text[64];
        std::snprintf(text, sizeof text, "mean dev = %f  ", SyntheticDataHooks.calculateRmsd());
        meanDeviation = text;
    }
    CallHook(LoadHooks.clearFitCurves);
    CallHook(LoadHooks.buildDataPlots);
    CallHook(LoadHooks.redrawDataPlot);
    if (!bGeneratingSeries) {
        if (window) {
            CallHook(LoadHooks.requestRedraw, window);
        }
        if (!meanDeviation.empty()) {
            platform::mainWindow().clientCanvas()->textOut({10, 50}, meanDeviation);
        }
    }
    return true;
}
