// c(M) smoothing of the M* display (see app/commands/mstar_cofm_smoothing.h).
#include "app/commands/mstar_cofm_smoothing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/commands/model_selection.h"
#include "app/window/mstar_window.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_state.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/arrays.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/scoped_value.h"
#include "platform/file_as_before.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

constexpr const char* kMstarCofmSmoothingCaption = "M* transformation";
constexpr float kChiSquareRatio = 1.01f;
constexpr const char* kStoppedText =
    "c(M) smoothing stopped: the M* display, the model and its settings are as they were";

// The molar-mass range (Da) to offer: half the smallest and twice the largest
// Mwavg of the scans (kDa, rounded down), or the current grid when a scan has
// no positive Mwavg; the answers in order.
std::pair<float, float> AskMassRange() {
    float low = std::floor(0.5f * *std::min_element(pMstarMwavg.begin() + 1, pMstarMwavg.end()));
    float high = std::floor(2.0f * *std::max_element(pMstarMwavg.begin() + 1, pMstarMwavg.end()));
    const bool positive =
        std::all_of(pMstarMwavg.begin() + 1, pMstarMwavg.end(), [](float m) { return m > 0.0f; });
    if (!positive) {
        low = fContiMin / 1000.0f;
        high = fContiMax / 1000.0f;
    }
    platform::Window* window = &platform::mainWindow();
    constexpr NumberField lowField{
        .name = "min Mw", .low = kMolarMassRange.low / 1000, .high = kMolarMassRange.high / 1000};
    constexpr NumberField highField{
        .name = "max Mw", .low = kMolarMassRange.low / 1000, .high = kMolarMassRange.high / 1000};
    EnterCheckedFloat(window, lowField, &low, low, true, "min Mw (kDa)",
                      kMstarCofmSmoothingCaption);
    EnterCheckedFloat(window, highField, &high, high, true, "max Mw (kDa)",
                      kMstarCofmSmoothingCaption);
    if (low > high) {
        std::swap(low, high);
    }
    return {low * 1000.0f, high * 1000.0f};
}

// The baseline of the run: per-scan baselines fitted again, or the user's
// choice between a floated and a fixed common baseline (the display's
// per-scan baselines taken over as fixed values).
void ChooseBaseline() {
    if (nScans > 1 && bFitRINoise) {
        platform::messageBox("recalculating individual baselines from c(M)",
                             kMstarCofmSmoothingCaption);
        return;
    }
    const bool floated =
        platform::messageBox("determine Baseline from c(M)?", kMstarCofmSmoothingCaption,
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
    Baseline.bFloated = ModelParams.pFloated[kBaselineSlot] = floated ? 1 : 0;
    bLinearBaseline = floated ? 1 : 0;
    if (floated) {
        return;
    }
    ModelParams.pValue[kBaselineSlot] = Baseline.fValue;
    if (bFitRINoise) {
        for (int i = 1; i <= nScans && pRINoise; ++i) {
            pRINoise[i] = ppBaselineCurveY[i][1];
        }
        bFitRINoise = 0;
    }
}

void SelectSecondDerivativeRegularization(platform::Window& frame) {
    bRegTikhonov = 1;
    frame.checkItem(294, true);
    bRegMaxEnt = 0;
    frame.checkItem(295, false);
    bRegShowBoth = 0;
    frame.checkItem(642, false);
    fConfidenceLevel = fContiConfidenceLevel = kChiSquareRatio;
    ModelParams.pValue[2] = kChiSquareRatio;
    KeepModelSlots();
}

// The switches the smoothing may turn on its way to a result: the model
// flags, the choices of the Lamm solver and the continuous models that a
// model selection sets, the baseline and noise choices, the regularization,
// and the display's own smoothing flags.
std::vector<std::uint8_t*> SmoothingSwitches() {
    return {&bModelDiscreteSpecies,
            &bModelMonomerDimer,
            &bModelMonomerTrimer,
            &bModelSelfAssoc148,
            &bModelSelfAssoc124,
            &bModelHeteroAB,
            &bModelNonidealSingle,
            &bModelNonidealMultiple,
            &bModelZone,
            &bInvertedZoneLoading,
            &bModelDlsStokesRadii,
            &bModelDlsCumulants,
            &bNonidealComponent1,
            &bModelLinearGeometry,
            &bModelExternalLoading,
            &bModelGeometry282,
            &bModelElectrophoresis,
            &bModelContinuous,
            &bModelWormlike,
            &bModelFixFf0FloatVbar,
            &bModelScalingLaw,
            &bModelFMScaling,
            &bModelContiSInvariantD,
            &bModelLinearRods,
            &bModelConformational,
            &bModelCsFf0,
            &bModelCsFf0Discrete,
            &bModelBimodal,
            &bModelBimodalPlusDiscrete,
            &bModelContiSPlusDiscrete,
            &bDiscreteComponentByMass,
            &bModelContiSMsTable,
            &bModelHybrid,
            &bHybridDiscreteComponent,
            &bModelLsgStarPlusDiscrete,
            &bModelContiSDiscreteFromEst,
            &bModelContiV,
            &bModelDlsRhTime,
            &bLsgAreaExtrapolation,
            &bModelSedEq[0],
            &bModelSedEq[1],
            &bSimulateToEquilibrium,
            &bModelContinuousInS,
            &bModelZoneContiS,
            &bModelZoneLsgStar,
            &bModelLsGStar,
            &bModelElectroLsgV,
            &bModelCMInvariantD,
            &bModelPowerLaw,
            &bModelVbarM,
            &bModelDlsRh,
            &bModelDlsD,
            &bSuppressDistributionPlot,
            &bModelVanHoldeWeischet,
            &bVhwFlotation,
            &bShowLsgExtrapolationPlot,
            &bExtrapolationPlotShown,
            &bContiGridSizeOverride,
            &bNonidealKsFromEntry,
            &bAutoFEAlgorithm,
            &bClaverie,
            &bMovingHat,
            &bAutoSGrid,
            &bConstantInitialDist,
            &bExpInitialDist,
            &bContiFloatVbar,
            &bContiFloatHydration,
            &bLinearBaseline,
            &bFitRINoise,
            &bRegTikhonov,
            &bRegMaxEnt,
            &bRegShowBoth,
            &bCofMSmoothing,
            &bMstarEntered};
}

// The menu items of the models an equilibrium set is analysed with before
// its c(M) smoothing, by the flag that selects each: the discrete species and
// the two equilibrium exponential models.
struct ModelMark {
    std::uint8_t* flag;
    int item;
};
const ModelMark kEquilibriumModelMarks[] = {
    {&bModelDiscreteSpecies, 198}, {&bModelSedEq[0], 284}, {&bModelSedEq[1], 523}};

// What the display, the model and its settings were before the smoothing:
// the switches (and whether c(M) was selected), the parameters, the cell
// and baseline, the Lamm solver's grid size, the fit control (the
// time-invariant noise and the rmsd among it), the grid range and
// regularization level, the per-scan baselines, the fits of the loaded
// scans, the fitting limits with their points, and the files beside the
// data that a Fit and the paints on its way write (its best values, the
// rmsd of each scan). The smoothing computes on the live values; when it
// does not finish they all go back.
class ValuesBeforeSmoothing {
  public:
    ValuesBeforeSmoothing()
        : switches_(SmoothingSwitches()),
          params_(ModelParams),
          species_(DiscreteSpecies),
          meniscus_(Meniscus),
          bottom_(Bottom),
          baseline_(Baseline),
          fitControl_(FitControl),
          gridPoints_(LammSolverState.nGridPoints),
          contiMin_(fContiMin),
          contiMax_(fContiMax),
          confidence_(fConfidenceLevel),
          contiConfidence_(fContiConfidenceLevel),
          ff0_(fContiFf0),
          fitCurvesValid_(CurrentPlots.bFitCurvesValid),
          cofMSelected_(CofMModelSelected()),
          fitLimits_(FitLeftLim, FitRightLim),
          fitFirst_(piFitFirst),
          fitLast_(piFitLast),
          gridFit_(iGridFitFirst, iGridFitLast),
          paramsFile_(szTmpParamsPath),
          scanRmsFile_(szDataFolder.empty() ? "" : szDataFolder + "ScanRms.dat") {
        for (std::uint8_t* flag : switches_) {
            switchValues_.push_back(*flag);
        }
        for (int i = 1; i <= nScans; ++i) {
            riNoise_.push_back(pRINoise ? pRINoise[i] : 0.0f);
            fits_.emplace_back(ppFit[i]
                                   ? std::vector<float>(ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i])
                                   : std::vector<float>{});
        }
    }

    void PutBack() const {
        for (std::size_t k = 0; k < switches_.size(); ++k) {
            *switches_[k] = switchValues_[k];
        }
        // The menu marks the model selection changed: the regularization's
        // by its switches, and when c(M) was selected for the smoothing, its
        // mark taken off and the equilibrium model's mark given back.
        platform::Window& frame = platform::mainWindow();
        frame.checkItem(294, bRegTikhonov != 0);
        frame.checkItem(295, bRegMaxEnt != 0);
        frame.checkItem(642, bRegShowBoth != 0);
        if (!cofMSelected_) {
            frame.checkItem(235, false);
            for (const ModelMark& mark : kEquilibriumModelMarks) {
                if (*mark.flag) {
                    frame.checkItem(mark.item, true);
                }
            }
        }
        ModelParams = params_;
        DiscreteSpecies = species_;
        Meniscus = meniscus_;
        Bottom = bottom_;
        Baseline = baseline_;
        FitControl = fitControl_;
        LammSolverState.nGridPoints = gridPoints_;
        fContiMin = contiMin_;
        fContiMax = contiMax_;
        fConfidenceLevel = confidence_;
        fContiConfidenceLevel = contiConfidence_;
        fContiFf0 = ff0_;
        CurrentPlots.bFitCurvesValid = fitCurvesValid_;
        for (int i = 1; i <= nScans && i <= static_cast<int>(fits_.size()); ++i) {
            if (pRINoise) {
                pRINoise[i] = riNoise_[i - 1];
            }
            if (ppFit[i] && !fits_[i - 1].empty()) {
                std::copy(fits_[i - 1].begin(), fits_[i - 1].end(), ppFit[i] + 1);
            }
        }
        std::tie(FitLeftLim, FitRightLim) = fitLimits_;
        piFitFirst = fitFirst_;
        piFitLast = fitLast_;
        std::tie(iGridFitFirst, iGridFitLast) = gridFit_;
        ReallocateLammArrays();
        paramsFile_.PutBack();
        scanRmsFile_.PutBack();
    }

  private:
    std::vector<std::uint8_t*> switches_;
    std::vector<std::uint8_t> switchValues_;
    ModelParamsRecord params_;
    DiscreteSpeciesRecord species_;
    FitParam meniscus_, bottom_, baseline_;
    FitControlRecord fitControl_;
    int gridPoints_;
    float contiMin_, contiMax_, confidence_, contiConfidence_, ff0_;
    std::uint8_t fitCurvesValid_;
    bool cofMSelected_;
    std::pair<float, float> fitLimits_;
    std::vector<int> fitFirst_, fitLast_;
    std::pair<int, int> gridFit_;
    platform::FileAsBefore paramsFile_, scanRmsFile_;
    std::vector<float> riNoise_;
    std::vector<std::vector<float>> fits_;
};

// How the Run or Fit of the smoothing ended.
enum class Outcome { Finished, Stopped, NotComputed };

// Runs (one scan) or fits (several, the bottom floated) c(M) in batch mode,
// so that it asks nothing; a key stops it without a box of its own.
Outcome RunOrFit(TXLAWindow& window) {
    const ScopedValue batch(bBatchMode, std::uint8_t{1});
    const ScopedValue stoppedByUser(bFitStoppedByUser, std::uint8_t{0});
    const ScopedValue stoppedInKernels(bRealtimeStop, std::uint8_t{0});
    bAbortComputation = 0;
    FitControl.bFitStopped = 0;
    CurrentPlots.bFitCurvesValid = 0;
    if (nScans == 1) {
        window.CmRun();
    } else {
        Bottom.bFloated = ModelParams.pFloated[kBottomSlot] = 1;
        window.CmFit();
    }
    if (bFitStoppedByUser || bRealtimeStop || FitControl.bFitStopped) {
        return Outcome::Stopped;
    }
    if (!CurrentPlots.bFitCurvesValid || bRunEndedWithoutResult || bFitRefused) {
        return Outcome::NotComputed;
    }
    CalculateRmsd();
    return Outcome::Finished;
}

// Whether the data leave room for the cell's edges the fit moves: beyond the
// bottom, which several scans fit, and before a floated meniscus. An edge on
// a scan's end point (where the loader puts meniscus and bottom) would leave
// the data at the fit's first step outward.
bool ScansLeaveRoomForFittedEdges() {
    for (int i = 1; i <= nScans; ++i) {
        if (pnPoints[i] < 1) {
            return false;
        }
        if (nScans > 1 && !(ppRadius[i][pnPoints[i]] > Bottom.fValue)) {
            return false;
        }
        if (Meniscus.bFloated && !(ppRadius[i][1] < Meniscus.fValue)) {
            return false;
        }
    }
    return true;
}

// The display entered again as it was before the smoothing, without the
// question about smoothing that a first entry may ask.
void EnterAsBefore(TXLAWindow& window) {
    bMstarEntered = 0;
    EnterMstarDisplay(window);
}

}  // namespace

void RunCofMSmoothing(TXLAWindow& window) {
    // The smoothing carries the fit from the meniscus to the bottom through
    // the display: data that do not reach them, or leave the fit no room to
    // move them, are refused before anything is asked or computed.
    if (!MstarScansReachMeniscusAndBottom() || !ScansLeaveRoomForFittedEdges()) {
        SayMstarDataMissCell();
        return;
    }
    platform::Window& frame = platform::mainWindow();
    const ValuesBeforeSmoothing before;
    Outcome outcome = Outcome::NotComputed;
    try {
        const bool askRange = bAskCofMRange && static_cast<int>(pMstarMwavg.size()) == nScans + 1;
        const std::pair<float, float> range =
            askRange ? AskMassRange() : std::pair<float, float>{fContiMin, fContiMax};
        if (nScans == 1) {
            FitControl.bFitTINoise = 0;
        }
        // The per-scan baselines are solved for again after the run when
        // they were before, whatever the baseline's question fixed for it.
        const ScopedValue<std::uint8_t> riNoise(bFitRINoise);
        ChooseBaseline();
        LeaveMstarDisplay();
        window.CmModelContiM();
        fContiMin = range.first;
        fContiMax = range.second;
        CopyContiRangeToSlots();
        SelectSecondDerivativeRegularization(frame);
        frame.setCursor(platform::Cursor::Wait);
        outcome = RunOrFit(window);
        frame.setCursor(platform::Cursor::Arrow);
    } catch (const NumericalFailure&) {
        // The window says the failure.
        frame.setCursor(platform::Cursor::Arrow);
        before.PutBack();
        EnterAsBefore(window);
        throw;
    }
    // A floated bottom may have moved beyond the data.
    if (outcome != Outcome::Finished || !MstarScansReachMeniscusAndBottom()) {
        before.PutBack();
        // A Run or Fit that computed nothing has said why.
        if (outcome == Outcome::Stopped) {
            platform::messageBox(kStoppedText, kMstarCofmSmoothingCaption);
        } else if (outcome == Outcome::Finished) {
            SayMstarDataMissCell();
        }
        EnterAsBefore(window);
        return;
    }
    window.RequestRedraw();
    bMstarPointsChanged = 0;
    bCofMSmoothing = 1;
    bMstarEntered = 0;
    EnterMstarDisplay(window);
}
