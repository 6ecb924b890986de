// The one list of the analysis: every global of the program's state that is
// part of what the user analyses the loaded data with, row by row with who
// owns it. The rows:
// - K(global): the kind's own choice, parked with the kind when data of
//   another kind are loaded and given back when its kind comes back
//   (app/commands/kind_analysis.h).
// - C(global): the same, and also copied by a command that changes the cell
//   and the parameters on its way and given back when it ends without its
//   result, or when the model whose selection wrote it is left
//   (app/commands/parked_model_settings.h).
// - F(value): a value inside such a global that the loaded files say (the
//   temperature and RT, the signal per concentration): each load reads it
//   from the files it loads, after the kind's analysis came back, and no
//   analysis given back over a load overwrites it. The load also sets the
//   noise fits the optical system and the equilibrium exponential model call
//   for over the choice given back, and for light-scattering records their
//   solvent's viscosity and measured lag window (the meniscus and bottom);
//   the data's mode and kind flags are no part of the analysis at all.
// - S(value): the sample's constants the user types (vbar, vbar at 20 C,
//   the buffer's density and their product): one set for every kind, as the
//   same sample is measured by velocity and by equilibrium; no analysis given
//   back over a load overwrites them. The buffer's viscosity is one too for
//   every kind of scans; light-scattering records take theirs from their
//   headers, and the scans' comes back when scans are loaded after them
//   (KindAnalyses' scansViscosity holds it meanwhile).
//
// Who may keep a copy of these globals: the analyses of the kinds
// (kind_analysis.cpp, K and C rows), the command's copy and the settings a
// model's selection parks (parked_model_settings.cpp, C rows), each taking
// its globals from this list, so that a global added here is parked, given
// back and copied everywhere at once; and a load under way
// (data/load_data.cpp, below this room), which keeps the cell, the
// parameters, the species and the noise choices it may change until it
// ends whole, where the analysis of the kind (taken by the load's change of
// kind) holds them too. No other code keeps a copy of them across a
// command. A global of the state that is no part of the analysis is named
// with its reason in kind_analysis.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/gs_extrapolation.h"
#include "fitting/meniscus_bottom_limits.h"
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

// The rows of the analysis, group by group:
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
// - The solvent and the signal: the user types the solvent for scans; the
//   records' load sets it from their headers.
// - The continuous models: their grids, regularization, frictional ratios and
//   the values their dialogs read, the 2-D grid and plot axes, and what the
//   user left in each continuous model together with the settings a model's
//   selection parked (ContiModelsLeft, taken by value).
// - The simulation's options: the time base, the grid, the radial and time
//   resolution and the solver's choices, set for the data simulated.
#define VELMOR_ANALYSIS(K, C, F, S)          \
    /* The model chosen and its switches. */ \
    K(bModelDiscreteSpecies)                 \
    K(bModelMonomerDimer)                    \
    K(bModelMonomerTrimer)                   \
    K(bModelSelfAssoc124)                    \
    K(bModelSelfAssoc148)                    \
    K(bModelHeteroAB)                        \
    K(bModelNonidealSingle)                  \
    K(bModelNonidealMultiple)                \
    K(bModelSedEq)                           \
    K(bModelContinuous)                      \
    K(bModelContinuousInS)                   \
    K(bModelContiSPlusDiscrete)              \
    K(bModelContiSDiscreteFromEst)           \
    K(bModelContiSInvariantD)                \
    K(bModelContiSMsTable)                   \
    K(bModelContiV)                          \
    K(bModelCMInvariantD)                    \
    K(bModelCsFf0)                           \
    K(bModelCsFf0Discrete)                   \
    K(bModelBimodal)                         \
    K(bModelBimodalPlusDiscrete)             \
    K(bModelConformational)                  \
    K(bModelHybrid)                          \
    K(bModelLsGStar)                         \
    K(bModelLsgStarPlusDiscrete)             \
    K(bModelVanHoldeWeischet)                \
    K(bModelZone)                            \
    K(bModelZoneContiS)                      \
    K(bModelZoneLsgStar)                     \
    K(bModelExternalLoading)                 \
    K(bModelFMScaling)                       \
    K(bModelFixFf0FloatVbar)                 \
    K(bModelGeometry282)                     \
    K(bModelLinearGeometry)                  \
    K(bModelLinearRods)                      \
    K(bModelPowerLaw)                        \
    K(bModelScalingLaw)                      \
    K(bModelVbarM)                           \
    K(bModelWormlike)                        \
    K(bModelElectrophoresis)                 \
    K(bModelElectroLsgV)                     \
    K(bModelDlsCumulants)                    \
    K(bModelDlsD)                            \
    K(bModelDlsRh)                           \
    K(bModelDlsRhTime)                       \
    K(bModelDlsStokesRadii)                  \
    K(bAutoTimesFromW2t)                     \
    K(bContiGridSizeOverride)                \
    K(bDiscreteComponentByMass)              \
    C(bHybridDiscreteComponent)              \
    C(bInvertedZoneLoading)                  \
    K(bLsgAreaExtrapolation)                 \
    C(bNonidealComponent1)                   \
    K(bNonidealKsFromEntry)                  \
    K(bShowLsgExtrapolationPlot)             \
    K(bSimulateToEquilibrium)                \
    K(bSuppressDistributionPlot)             \
    K(bVhwFlotation)                         \
    /* The cell and the fitting limits. */   \
    C(Meniscus)                              \
    C(Bottom)                                \
    C(Baseline)                              \
    C(FitLeftLim)                            \
    C(FitRightLim)                           \
    C(bMeniscusBottomRangesUserSet)          \
    C(bMeniscusBottomLimitsKnown)            \
    /* The parameters and the species. */    \
    C(ModelParams)                           \
    C(DiscreteSpecies)                       \
    C(ExtraSlot20)                           \
    C(ExtraSlot21)                           \
    C(ExtraSlot22)                           \
    C(LamellaWidth)                          \
    C(ExtraParams)                           \
    C(pExtraValue)                           \
    C(pExtraFloated)                         \
    K(fSpeciesLoading)                       \
    C(fStartTime)                            \
    C(bFitStartTime)                         \
    K(bStartTimeOffset)                      \
    K(bTimeOffset)                           \
    K(fTimeOffset)                           \
    K(bFitT0)                                \
    K(iFirstSimulatedScan)                   \
    K(bFirstScanIsInitialProfile)            \
    K(bConstantInitialDist)                  \
    K(bExpInitialDist)                       \
    K(bConstantSignalSpecies)                \
    C(fExtinctionSpecies)                    \
    C(dSignalPerConc)                        \
    F(dSignalPerConc)                        \
    C(fElectrophoresisLength)                \
    C(AssocParams)                           \
    K(ReactingSystemParams)                  \
    K(BufferSedParams)                       \
    /* The fit's switches. */                \
    C(FitControl)                            \
    C(bFitRINoise)                           \
    C(bLinearAmplitudes)                     \
    C(bLinearBaseline)                       \
    C(bLocalConc)                            \
    C(bLocalBaseline)                        \
    C(bLocalBottom)                          \
    C(bLocalMeniscus)                        \
    C(bSyntheticBoundary)                    \
    /* The solvent and the signal. */        \
    C(SolutionParams)                        \
    F(SolutionParams.fTemperature)           \
    S(SolutionParams.fVbar)                  \
    S(SolutionParams.fVbar20)                \
    S(SolutionParams.fBufferDensity)         \
    S(SolutionParams.fVRho)                  \
    S(SolutionParams.fRelViscosity)          \
    K(fRT)                                   \
    F(fRT)                                   \
    K(LocalSolventParams)                    \
    K(bInhomogeneousSolvent)                 \
    K(SolventGradientParams)                 \
    K(FluorescenceSignalOptions)             \
    /* The continuous models. */             \
    C(fContiMin)                             \
    C(fContiMax)                             \
    C(fContiResolution)                      \
    C(fContiConfidenceLevel)                 \
    C(fConfidenceLevel)                      \
    C(fContiFf0)                             \
    C(bContiFf0Floated)                      \
    K(bContiFloatHydration)                  \
    K(bContiFloatVbar)                       \
    K(bContiForwardSimulation)               \
    K(bGridFromFile)                         \
    C(bLogGrid)                              \
    K(bNormalizeLoadedDistribution)          \
    K(fDiscreteD)                            \
    C(fDiscreteM)                            \
    C(fDiscreteS)                            \
    C(bDiscreteMFloated)                     \
    C(bDiscreteSFloated)                     \
    C(fScalingBs)                            \
    C(fScalingKs)                            \
    C(bScalingBsFloated)                     \
    K(bScalingKsFloated)                     \
    K(bScalingSecondFloated)                 \
    K(fBimodalFf0)                           \
    K(fBimodalSMax)                          \
    K(fBimodalSMin)                          \
    K(bBimodalSMinFloated)                   \
    K(fConformationalM)                      \
    K(fConformationalSMax)                   \
    K(fConformationalSMin)                   \
    K(fWormCrossSection)                     \
    K(fWormHydration)                        \
    K(fWormMonomerMass)                      \
    K(fWormPersistenceLength)                \
    K(bWormPersistenceFloated)               \
    K(fCvD)                                  \
    K(bCvDFloated)                           \
    K(fInvariantD)                           \
    K(bInvariantDFloated)                    \
    K(fLinearRodParam)                       \
    K(dPowerLawA)                            \
    K(dPowerLawB)                            \
    K(dVbarOfMIncrement)                     \
    K(dVbarOfMOffset)                        \
    K(iVbarOfMScale)                         \
    K(bFixFf0VbarFloated)                    \
    K(bFMNoDiffusion)                        \
    C(dHybridLsgThreshold)                   \
    K(f2DRegularization)                     \
    K(n2DComponents)                         \
    K(fFf0Count)                             \
    K(fFf0Max)                               \
    K(fFf0Min)                               \
    K(nFf0Points)                            \
    K(fDlsTimeWindow)                        \
    K(nGsFractions)                          \
    K(nScansPerSubset)                       \
    C(fRegWeight2D)                          \
    K(SavedGrid2DSettings)                   \
    C(bContiNonidUseCommonGrid)              \
    C(bDlsLinearDGrid)                       \
    C(bDlsLogDGrid)                          \
    C(bDlsLogRhGrid)                         \
    C(bDlsLinearDistribution)                \
    C(bConsecutiveSubsets)                   \
    C(bFitBoundaryFractions)                 \
    C(b2DPlotDvsS)                           \
    C(b2DPlotFf0vsM)                         \
    C(b2DPlotMvsS)                           \
    C(b2DPlotRhvsS)                          \
    K(ContiModelsLeft)                       \
    /* The simulation's options. */          \
    K(bAutoDynamicGridSize)                  \
    K(bAutoFEAlgorithm)                      \
    K(bAutoSGrid)                            \
    K(bCheckRotorAcceleration)               \
    C(bClaverie)                             \
    K(bFixedTimeStep)                        \
    C(bMovingHat)                            \
    K(bOptimizeGridSpacing)                  \
    K(bRampRotorSpeed)                       \
    K(bShutOffBackDiffusion)                 \
    K(bSimulateRadialResolution)             \
    K(bSimulateTimeResolution)               \
    K(bTimesFromW2t)                         \
    K(bTruncateGrid)                         \
    K(dBackDiffusionLevel)                   \
    K(dDiffusionShutOffFactor)               \
    K(dSGrid)                                \
    K(dTruncateThreshold)                    \
    K(fAutoAlgorithmS)                       \
    K(fAutoAlgorithmSOptimized)              \
    K(fConvolutionRange)                     \
    K(fPointsPerSigma)                       \
    K(fScanVelocity)                         \
    K(nGridLowerLimit)                       \
    K(nGridUpperLimit)

// A row of the list left out where it is used.
#define VELMOR_ANALYSIS_NO_ROW(global)

namespace analysis_list {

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

}  // namespace analysis_list
