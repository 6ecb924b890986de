// Keeps the model records, flags and settings that the simulations and fits read
// and write as a test found them and gives them back at its end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <tuple>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "lamm/global_solver_arrays.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/solution_params.h"

namespace modeltest {

// A saved copy of each global named, put back by the destructor.
template <typename... T>
class Keep {
  public:
    explicit Keep(T&... globals) : refs_(globals...), saved_(globals...) {}
    ~Keep() { refs_ = saved_; }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

  private:
    std::tuple<T&...> refs_;
    std::tuple<T...> saved_;
};

// The same for a global array.
template <typename T, std::size_t N>
class KeepArray {
  public:
    explicit KeepArray(T (&global)[N]) : ref_(global) { std::copy(global, global + N, saved_); }
    ~KeepArray() { std::copy(saved_, saved_ + N, ref_); }
    KeepArray(const KeepArray&) = delete;
    KeepArray& operator=(const KeepArray&) = delete;

  private:
    T (&ref_)[N];
    T saved_[N];
};

class ModelGlobalsGuard {
  private:
    // The global solvers' arrays a test allocated are released at its end.
    struct FreeArraysAtEnd {
        ~FreeArraysAtEnd() { FreeLammArrays(); }
    } freeArrays_;
    KeepArray<ExtraPair, 11> extraParams_{ExtraParams};
    KeepArray<float, 5> extraValue_{pExtraValue};
    KeepArray<std::int32_t, 5> extraFloated_{pExtraFloated};
    KeepArray<float, 5> loading_{fSpeciesLoading};
    Keep<ContiModelsLeftRecord> modelsLeft_{ContiModelsLeft};
    Keep<FitParam, FitParam, FitParam, ModelParamsRecord, DiscreteSpeciesRecord, ExtraPair,
         ExtraPair, ExtraPair, ExtraPair, float, std::uint8_t, std::uint8_t, std::uint8_t,
         std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, FitControlRecord,
         SolutionParamsRecord, LammSolverStateRecord, LammGridShapeRecord, float, float>
        model_{Meniscus,          Bottom,      Baseline,         ModelParams,
               DiscreteSpecies,   ExtraSlot20, ExtraSlot21,      ExtraSlot22,
               LamellaWidth,      fStartTime,  bStartTimeOffset, bLinearBaseline,
               bLinearAmplitudes, bFitRINoise, bExpInitialDist,  bConstantInitialDist,
               bLocalConc,        FitControl,  SolutionParams,   LammSolverState,
               LammGridShape,     FitLeftLim,  FitRightLim};
    Keep<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
         std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
         std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
         std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
         std::uint8_t>
        flags_{bModelDiscreteSpecies,
               bModelMonomerDimer,
               bModelMonomerTrimer,
               bModelSelfAssoc124,
               bModelSelfAssoc148,
               bModelNonidealSingle,
               bModelNonidealMultiple,
               bModelHeteroAB,
               bModelZone,
               bModelElectrophoresis,
               bModelContinuous,
               bModelContiSInvariantD,
               bLsgAreaExtrapolation,
               bNonidealComponent1,
               bSimulateToEquilibrium,
               bInteractiveRun,
               bDlsData,
               bEquilibriumData,
               bAbsorbanceData,
               bIntensityData,
               bModelContinuousInS,
               bModelCsFf0,
               bSuppressDistributionPlot,
               bTimesFromW2t,
               bAutoTimesFromW2t};
    Keep<float, float, float, float, float, float, int, float, std::uint8_t, std::uint8_t,
         std::uint8_t, std::uint8_t, std::uint8_t, double, std::uint8_t, std::uint8_t, std::uint8_t,
         int, std::uint8_t, std::uint8_t, float, std::uint8_t, float,
         FluorescenceSignalOptionsRecord, NonlinearDetectionStateRecord,
         RegularizationShortfallRecord>
        settings_{fContiMin,
                  fContiMax,
                  fContiResolution,
                  fConfidenceLevel,
                  fContiConfidenceLevel,
                  fContiFf0,
                  bContiFf0Floated,
                  fInvariantD,
                  bMovingHat,
                  bClaverie,
                  bAutoFEAlgorithm,
                  bRampRotorSpeed,
                  bShutOffBackDiffusion,
                  dBackDiffusionLevel,
                  bSimulateTimeResolution,
                  bSimulateRadialResolution,
                  bUseSpeedSteps,
                  bTrackTotalAmount,
                  bBackDiffusionOff,
                  bCheckRotorAcceleration,
                  fScanVelocity,
                  bAutoSGrid,
                  fConvolutionRange,
                  FluorescenceSignalOptions,
                  NonlinearDetectionState,
                  RegularizationShortfall};
    // The f/f0 grid of c(s,f/f0).
    Keep<float, float, float, int> ff0Grid_{fFf0Min, fFf0Max, fFf0Count, nFf0Points};
};

}  // namespace modeltest
