#include "app/commands/kind_analysis.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/kind_change.h"
#include "data/load_hooks.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/gs_extrapolation.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/meniscus_bottom_limits.h"
#include "platform/window.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

KindAnalysesRecord KindAnalyses;

namespace {

// The analysis, group by group:
// - The model chosen, with the switches its selection and its dialogs set: a
//   model is chosen for the data it runs on.
// - The cell and the fitting limits (for light-scattering records the lag
//   window, in log10 lag time), with the ranges meniscus and bottom may vary
//   in: typed or dragged for the data they were set on.
// - The parameter vector, the species and every value the models take beside
//   them: fitted to, or typed for, the data loaded.
// - The fit's switches (the parametrization, the noise fits, the algorithm),
//   the linear part of the fit and the baseline choices: the records are
//   fitted by D with a floated baseline and no noise, scans by M with the
//   noise their kind calls for.
// - The solvent and the signal: the records' load sets the solvent from their
//   headers, the user types it for scans.
// - The continuous models: their grids, regularization, frictional ratios and
//   the values their dialogs read, the 2-D grid and plot axes, and what the
//   user left in each continuous model together with the settings a model's
//   selection parked (ContiModelsLeft, taken by value).
// - The simulation's options: the time base, the grid, the radial and time
//   resolution and the solver's choices, set for the data simulated.
// X(global) for every global of the analysis.
#define VELMOR_KIND_ANALYSIS(X)              \
    /* The model chosen and its switches. */ \
    X(bModelDiscreteSpecies)                 \
    X(bModelMonomerDimer)                    \
    X(bModelMonomerTrimer)                   \
    X(bModelSelfAssoc124)                    \
    X(bModelSelfAssoc148)                    \
    X(bModelHeteroAB)                        \
    X(bModelNonidealSingle)                  \
    X(bModelNonidealMultiple)                \
    X(bModelSedEq)                           \
    X(bModelContinuous)                      \
    X(bModelContinuousInS)                   \
    X(bModelContiSPlusDiscrete)              \
    X(bModelContiSDiscreteFromEst)           \
    X(bModelContiSInvariantD)                \
    X(bModelContiSMsTable)                   \
    X(bModelContiV)                          \
    X(bModelCMInvariantD)                    \
    X(bModelCsFf0)                           \
    X(bModelCsFf0Discrete)                   \
    X(bModelBimodal)                         \
    X(bModelBimodalPlusDiscrete)             \
    X(bModelConformational)                  \
    X(bModelHybrid)                          \
    X(bModelLsGStar)                         \
    X(bModelLsgStarPlusDiscrete)             \
    X(bModelVanHoldeWeischet)                \
    X(bModelZone)                            \
    X(bModelZoneContiS)                      \
    X(bModelZoneLsgStar)                     \
    X(bModelExternalLoading)                 \
    X(bModelFMScaling)                       \
    X(bModelFixFf0FloatVbar)                 \
    X(bModelGeometry282)                     \
    X(bModelLinearGeometry)                  \
    X(bModelLinearRods)                      \
    X(bModelPowerLaw)                        \
    X(bModelScalingLaw)                      \
    X(bModelVbarM)                           \
    X(bModelWormlike)                        \
    X(bModelElectrophoresis)                 \
    X(bModelElectroLsgV)                     \
    X(bModelDlsCumulants)                    \
    X(bModelDlsD)                            \
    X(bModelDlsRh)                           \
    X(bModelDlsRhTime)                       \
    X(bModelDlsStokesRadii)                  \
    X(bAutoTimesFromW2t)                     \
    X(bContiGridSizeOverride)                \
    X(bDiscreteComponentByMass)              \
    X(bHybridDiscreteComponent)              \
    X(bInvertedZoneLoading)                  \
    X(bLsgAreaExtrapolation)                 \
    X(bNonidealComponent1)                   \
    X(bNonidealKsFromEntry)                  \
    X(bShowLsgExtrapolationPlot)             \
    X(bSimulateToEquilibrium)                \
    X(bSuppressDistributionPlot)             \
    X(bVhwFlotation)                         \
    /* The cell and the fitting limits. */   \
    X(Meniscus)                              \
    X(Bottom)                                \
    X(Baseline)                              \
    X(FitLeftLim)                            \
    X(FitRightLim)                           \
    X(bMeniscusBottomRangesUserSet)          \
    X(bMeniscusBottomLimitsKnown)            \
    /* The parameters and the species. */    \
    X(ModelParams)                           \
    X(DiscreteSpecies)                       \
    X(ExtraSlot20)                           \
    X(ExtraSlot21)                           \
    X(ExtraSlot22)                           \
    X(LamellaWidth)                          \
    X(ExtraParams)                           \
    X(pExtraValue)                           \
    X(pExtraFloated)                         \
    X(fSpeciesLoading)                       \
    X(fStartTime)                            \
    X(bFitStartTime)                         \
    X(bStartTimeOffset)                      \
    X(bTimeOffset)                           \
    X(fTimeOffset)                           \
    X(bFitT0)                                \
    X(iFirstSimulatedScan)                   \
    X(bFirstScanIsInitialProfile)            \
    X(bConstantInitialDist)                  \
    X(bExpInitialDist)                       \
    X(bConstantSignalSpecies)                \
    X(fExtinctionSpecies)                    \
    X(dSignalPerConc)                        \
    X(fElectrophoresisLength)                \
    X(AssocParams)                           \
    X(ReactingSystemParams)                  \
    X(BufferSedParams)                       \
    /* The fit's switches. */                \
    X(FitControl)                            \
    X(bFitRINoise)                           \
    X(bLinearAmplitudes)                     \
    X(bLinearBaseline)                       \
    X(bLocalConc)                            \
    X(bLocalBaseline)                        \
    X(bLocalBottom)                          \
    X(bLocalMeniscus)                        \
    X(bSyntheticBoundary)                    \
    /* The solvent and the signal. */        \
    X(SolutionParams)                        \
    X(fRT)                                   \
    X(LocalSolventParams)                    \
    X(bInhomogeneousSolvent)                 \
    X(SolventGradientParams)                 \
    X(FluorescenceSignalOptions)             \
    /* The continuous models. */             \
    X(fContiMin)                             \
    X(fContiMax)                             \
    X(fContiResolution)                      \
    X(fContiConfidenceLevel)                 \
    X(fConfidenceLevel)                      \
    X(fContiFf0)                             \
    X(bContiFf0Floated)                      \
    X(bContiFloatHydration)                  \
    X(bContiFloatVbar)                       \
    X(bContiForwardSimulation)               \
    X(bGridFromFile)                         \
    X(bLogGrid)                              \
    X(bNormalizeLoadedDistribution)          \
    X(fDiscreteD)                            \
    X(fDiscreteM)                            \
    X(fDiscreteS)                            \
    X(bDiscreteMFloated)                     \
    X(bDiscreteSFloated)                     \
    X(fScalingBs)                            \
    X(fScalingKs)                            \
    X(bScalingBsFloated)                     \
    X(bScalingKsFloated)                     \
    X(bScalingSecondFloated)                 \
    X(fBimodalFf0)                           \
    X(fBimodalSMax)                          \
    X(fBimodalSMin)                          \
    X(bBimodalSMinFloated)                   \
    X(fConformationalM)                      \
    X(fConformationalSMax)                   \
    X(fConformationalSMin)                   \
    X(fWormCrossSection)                     \
    X(fWormHydration)                        \
    X(fWormMonomerMass)                      \
    X(fWormPersistenceLength)                \
    X(bWormPersistenceFloated)               \
    X(fCvD)                                  \
    X(bCvDFloated)                           \
    X(fInvariantD)                           \
    X(bInvariantDFloated)                    \
    X(fLinearRodParam)                       \
    X(dPowerLawA)                            \
    X(dPowerLawB)                            \
    X(dVbarOfMIncrement)                     \
    X(dVbarOfMOffset)                        \
    X(iVbarOfMScale)                         \
    X(bFixFf0VbarFloated)                    \
    X(bFMNoDiffusion)                        \
    X(dHybridLsgThreshold)                   \
    X(f2DRegularization)                     \
    X(n2DComponents)                         \
    X(fFf0Count)                             \
    X(fFf0Max)                               \
    X(fFf0Min)                               \
    X(nFf0Points)                            \
    X(fDlsTimeWindow)                        \
    X(nGsFractions)                          \
    X(nScansPerSubset)                       \
    X(fRegWeight2D)                          \
    X(SavedGrid2DSettings)                   \
    X(bContiNonidUseCommonGrid)              \
    X(bDlsLinearDGrid)                       \
    X(bDlsLogDGrid)                          \
    X(bDlsLogRhGrid)                         \
    X(bDlsLinearDistribution)                \
    X(bConsecutiveSubsets)                   \
    X(bFitBoundaryFractions)                 \
    X(b2DPlotDvsS)                           \
    X(b2DPlotFf0vsM)                         \
    X(b2DPlotMvsS)                           \
    X(b2DPlotRhvsS)                          \
    X(ContiModelsLeft)                       \
    /* The simulation's options. */          \
    X(bAutoDynamicGridSize)                  \
    X(bAutoFEAlgorithm)                      \
    X(bAutoSGrid)                            \
    X(bCheckRotorAcceleration)               \
    X(bClaverie)                             \
    X(bFixedTimeStep)                        \
    X(bMovingHat)                            \
    X(bOptimizeGridSpacing)                  \
    X(bRampRotorSpeed)                       \
    X(bShutOffBackDiffusion)                 \
    X(bSimulateRadialResolution)             \
    X(bSimulateTimeResolution)               \
    X(bTimesFromW2t)                         \
    X(bTruncateGrid)                         \
    X(dBackDiffusionLevel)                   \
    X(dDiffusionShutOffFactor)               \
    X(dSGrid)                                \
    X(dTruncateThreshold)                    \
    X(fAutoAlgorithmS)                       \
    X(fAutoAlgorithmSOptimized)              \
    X(fConvolutionRange)                     \
    X(fPointsPerSigma)                       \
    X(fScanVelocity)                         \
    X(nGridLowerLimit)                       \
    X(nGridUpperLimit)

// What puts the global back as it is now: a value by its copy, an array
// element by element.
template <typename T>
std::function<void()> PutBackOf(T& global) {
    return [&global, saved = global] { global = saved; };
}
template <typename T, std::size_t N>
std::function<void()> PutBackOf(T (&global)[N]) {
    std::array<T, N> saved;
    std::copy(std::begin(global), std::end(global), saved.begin());
    return [&global, saved] { std::copy(saved.begin(), saved.end(), std::begin(global)); };
}

// The values inside the analysis's globals that are not the kind's own, so
// that no analysis given back over a load overwrites them:
// - F(value): what the loaded files say, which each load reads from the
//   files it loads, after the kind's analysis came back: the temperature and
//   RT, the signal per concentration (with the noise fits the optical system
//   and the equilibrium exponential model call for, which the load switches
//   on over the choice given back), and for light-scattering records their
//   solvent's viscosity and their measured lag window (the meniscus and
//   bottom, with their slots; the user's fitting limits come back inside
//   it). The data's mode and kind flags are no part of the analysis at all.
// - S(value): the sample's constants the user types (vbar, vbar at 20 C, the
//   buffer's density and their product), one set for every kind: the same
//   sample is measured by velocity and by equilibrium, and light scattering
//   reads its solvent from its records.
// Every other value of the analysis is the user's choice for the kind: its
// model and settings, its cell and limits, its noise, baseline and
// parametrization choices, and for scans the solvent's viscosity typed.
#define VELMOR_VALUES_NOT_THE_KINDS(F, S) \
    F(SolutionParams.fTemperature)        \
    F(fRT)                                \
    F(dSignalPerConc)                     \
    S(SolutionParams.fVbar)               \
    S(SolutionParams.fVbar20)             \
    S(SolutionParams.fBufferDensity)      \
    S(SolutionParams.fVRho)

// The values the kind does not own, held as they are now while an analysis
// is given back over them.
class ValuesNotTheKinds {
  public:
    ValuesNotTheKinds() {
#define VELMOR_HOLD_VALUE(value) putBack_.push_back(PutBackOf(value));
        VELMOR_VALUES_NOT_THE_KINDS(VELMOR_HOLD_VALUE, VELMOR_HOLD_VALUE)
#undef VELMOR_HOLD_VALUE
    }
    void PutBack() const {
        for (const std::function<void()>& putBack : putBack_) {
            putBack();
        }
    }

  private:
    std::vector<std::function<void()>> putBack_;
};

// One load's change of kind. The analysis as the load found it is taken
// first; where the new set is of another kind than the analysis belongs to,
// that analysis is parked under its kind once the load ends whole. With no
// data loaded the analysis is the one the user prepares for the data loaded
// next, as at start-up: it stays with them.
class LoadOfKind final : public KindChange {
  public:
    explicit LoadOfKind(TXLAWindow* window) : window_(window) {}
    ~LoadOfKind() override {
        if (!whole_ && changed_) {
            before_.PutBack(window_, KindAnalysis::Whole);
        }
    }

    void KindKnown() override {
        kind_ = LoadedDataKind();
        if (nothingLoaded_ || KindAnalyses.live == kNothingLoaded || kind_ == KindAnalyses.live) {
            return;
        }
        const auto parked = KindAnalyses.parked.find(kind_);
        if (parked != KindAnalyses.parked.end()) {
            comesBack_ = parked->second;
        } else if (KindAnalyses.startUp) {
            changed_ = true;
            KindAnalyses.startUp->PutBack(window_, KindAnalysis::KindsOwn);
        }
    }
    void DefaultsSet() override {
        if (comesBack_) {
            changed_ = true;
            comesBack_->PutBack(window_, KindAnalysis::KindsOwn);
        }
    }
    void Whole() override {
        whole_ = true;
        if (kind_ == kNothingLoaded) {
            return;
        }
        if (!nothingLoaded_ && KindAnalyses.live != kNothingLoaded && kind_ != KindAnalyses.live) {
            KindAnalyses.parked.insert_or_assign(KindAnalyses.live, std::move(before_));
        }
        KindAnalyses.parked.erase(kind_);
        KindAnalyses.live = kind_;
        if (comesBack_) {
            // The continuous model given back reads the sample's constants
            // and the solvent from its slots: they take the ones in use.
            PutSolutionConstantsInContinuousSlots();
        }
    }

  private:
    TXLAWindow* window_;
    const bool nothingLoaded_ = nScans < 1;
    KindAnalysis before_;
    DataKind kind_ = kNothingLoaded;
    std::optional<KindAnalysis> comesBack_;
    bool changed_ = false;  // the analysis was replaced by another
    bool whole_ = false;
};

}  // namespace

KindAnalysis::KindAnalysis() {
#define VELMOR_TAKE_GLOBAL(global) putBack_.push_back(PutBackOf(global));
    VELMOR_KIND_ANALYSIS(VELMOR_TAKE_GLOBAL)
#undef VELMOR_TAKE_GLOBAL
    // The menu marks the model chosen: they come back with it.
    platform::Window& menu = platform::mainWindow();
    for (int id : ModelMenuItems()) {
        if (menu.isChecked(id)) {
            checkedModelItems_.push_back(id);
        }
    }
}

std::vector<std::string_view> KindAnalysis::Names() {
#define VELMOR_GLOBAL_NAME(global) #global,
    return {VELMOR_KIND_ANALYSIS(VELMOR_GLOBAL_NAME)};
#undef VELMOR_GLOBAL_NAME
}

void KindAnalysis::PutBack(TXLAWindow* window, Part part) const {
    const ValuesNotTheKinds held;
    for (const std::function<void()>& putBack : putBack_) {
        putBack();
    }
    if (part == KindsOwn) {
        held.PutBack();
    }
    platform::Window& menu = platform::mainWindow();
    for (int id : ModelMenuItems()) {
        menu.checkItem(id, false);
    }
    for (int id : checkedModelItems_) {
        menu.checkItem(id, true);
    }
    if (nScans > 0) {
        PlaceFitLimits();
    }
    MarkParametrizationAndNoise(window);
}

// The name of a global as written (the list test checks that a header
// declares it).
#define VELMOR_GLOBAL_NAMED(global) #global

const std::vector<NotPartOfTheAnalysis>& GlobalsNotPartOfTheAnalysis() {
    static const std::vector<NotPartOfTheAnalysis> kNotPart = {
        {"state/preference_settings.h",
         "the program's preferences (FitControl aside), one for every kind of data, kept in "
         "the preference file"},
        {"state/run_state.h", "the command under way"},
        {"state/run_outcome.h", "how the last command ended"},
        {"state/serial_fit.h", "the state of a serial fit under way"},
        {"state/realtime_update.h", "modes of the window and the zoom of the distribution plot"},
        {"state/scratch_paths.h", "the paths of the program's scratch files"},
        {"state/lamm_solver_state.h", "the solvers' working state during a simulation"},
        {"state/nonlinear_detection.h",
         "the transform of the loaded scans, held with their own copies of the data"},
        {VELMOR_GLOBAL_NAMED(RegularizationShortfall),
         "what the last regularization reached, a result of a Run"},
        {VELMOR_GLOBAL_NAMED(bExtrapolationPlotShown),
         "whether the extrapolation plot is on screen now"},
        {VELMOR_GLOBAL_NAMED(bPlotComponents), "the reacting solver's drawing during a run"},
        {VELMOR_GLOBAL_NAMED(bReactingMonitorKeys),
         "the reacting solver's developer monitor during a run"},
        {VELMOR_GLOBAL_NAMED(bReactingMonitorWait),
         "the reacting solver's developer monitor during a run"},
        {VELMOR_GLOBAL_NAMED(KindAnalyses), "the analyses themselves, by kind"},
        {"data/data_set.h",
         "the loaded set itself (its scans, their order and fitting indexes, its paths and "
         "folder), which each load replaces; the fitting indexes follow the limits given back"},
        {"data/common_grid.h",
         "the common grid of the loaded scans and what it holds, built by each load (the "
         "fitting limits and the solvent's RT aside)"},
        {"data/file_list.h", "the list of the loaded set's files"},
        {"data/scan_file.h",
         "what the loaded data are (absorbance, interference, intensity, fluorescence, "
         "equilibrium, light scattering), which each load reads from its files"},
        {"data/scan_format.h", "the format of the loaded scans, which each load sets"},
        {VELMOR_GLOBAL_NAMED(szInitialDataFolder), "the folder the file dialogs open in"},
        {VELMOR_GLOBAL_NAMED(bParamsDialogAccepted), "how the last Parameters dialog ended"},
        {VELMOR_GLOBAL_NAMED(iWorstRmsScan), "the worst-fitted scan of the last Run, a result"},
        {VELMOR_GLOBAL_NAMED(nLinearFitSpecies),
         "the species the linear fits of a Run work on, set by each Run"},
        {VELMOR_GLOBAL_NAMED(piLinearFitSpecies),
         "the species the linear fits of a Run work on, set by each Run"},
        {VELMOR_GLOBAL_NAMED(FixedGridRange), "the solvers' working state during a simulation"},
        {VELMOR_GLOBAL_NAMED(MovingHatState), "the solvers' working state during a simulation"},
        {VELMOR_GLOBAL_NAMED(dStepRate), "the solvers' working state during a simulation"},
        {VELMOR_GLOBAL_NAMED(RetryGrids), "the solvers' working state during a simulation"},
    };
    return kNotPart;
}
#undef VELMOR_GLOBAL_NAMED

void BeginKindAnalyses() {
    KindAnalyses = KindAnalysesRecord{};
    KindAnalyses.startUp.emplace();
}

OwnAnalysisOfLoad::OwnAnalysisOfLoad(DataKind kind)
    : kind_(kind),
      parked_(nScans > 0 && KindAnalyses.live != kind && KindAnalyses.parked.count(kind) != 0) {}

bool OwnAnalysisOfLoad::CameBack() const {
    return parked_ && KindAnalyses.live == kind_;
}

std::unique_ptr<KindChange> BeginKindChange(TXLAWindow* window) {
    return std::make_unique<LoadOfKind>(window);
}
