// Every global that the headers of state/ declare, by name, header by header:
// what StateGlobalsKept (tests/app/state_globals_kept.h) keeps and gives back
// at the end of each test. A test reads the headers and names any global
// they declare that is missing here, so that a new one is kept from the day
// it is declared. LammSolverArrays alone is left out of the list: it holds
// the global solvers' arrays, which the guard releases at a test's end
// (FreeLammArrays) rather than putting back pointers that may have been freed.
#pragma once

#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/conti_models_left.h"
#include "state/continuous_model_settings.h"
#include "state/distribution_plot_axes.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/light_scattering_kept.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/reacting_system_params.h"
#include "state/realtime_update.h"
#include "state/run_outcome.h"
#include "state/run_state.h"
#include "state/scratch_paths.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

// X(name) for each global.
#define VELMOR_STATE_GLOBALS(X)       \
    /* association_params.h */        \
    X(AssocParams)                    \
    /* buffer_sed_params.h */         \
    X(BufferSedParams)                \
    /* conti_models_left.h */         \
    X(ContiModelsLeft)                \
    /* continuous_model_settings.h */ \
    X(fContiMin)                      \
    X(fContiMax)                      \
    X(fContiResolution)               \
    X(bGridFromFile)                  \
    X(bLogGrid)                       \
    X(fContiConfidenceLevel)          \
    X(fConfidenceLevel)               \
    X(RegularizationShortfall)        \
    X(fContiFf0)                      \
    X(bContiFf0Floated)               \
    X(bContiFloatVbar)                \
    X(bContiFloatHydration)           \
    X(fScalingKs)                     \
    X(fScalingBs)                     \
    X(bScalingKsFloated)              \
    X(bScalingSecondFloated)          \
    X(dPowerLawA)                     \
    X(dPowerLawB)                     \
    X(dVbarOfMOffset)                 \
    X(dVbarOfMIncrement)              \
    X(iVbarOfMScale)                  \
    X(fWormCrossSection)              \
    X(fWormPersistenceLength)         \
    X(fWormMonomerMass)               \
    X(fWormHydration)                 \
    X(bWormPersistenceFloated)        \
    X(fDiscreteM)                     \
    X(fDiscreteD)                     \
    X(fDiscreteS)                     \
    X(fConformationalM)               \
    X(fConformationalSMin)            \
    X(fConformationalSMax)            \
    X(fBimodalFf0)                    \
    X(fBimodalSMin)                   \
    X(fBimodalSMax)                   \
    X(bBimodalSMinFloated)            \
    X(bDiscreteMFloated)              \
    X(bDiscreteSFloated)              \
    X(bFixFf0VbarFloated)             \
    X(bScalingBsFloated)              \
    X(fFf0Min)                        \
    X(fFf0Max)                        \
    X(fFf0Count)                      \
    X(f2DRegularization)              \
    X(nFf0Points)                     \
    X(n2DComponents)                  \
    X(fInvariantD)                    \
    X(bInvariantDFloated)             \
    X(fLinearRodParam)                \
    X(bFMNoDiffusion)                 \
    X(dHybridLsgThreshold)            \
    X(fCvD)                           \
    X(bCvDFloated)                    \
    X(fDlsTimeWindow)                 \
    X(nGsFractions)                   \
    X(nScansPerSubset)                \
    X(bContiForwardSimulation)        \
    X(bNormalizeLoadedDistribution)   \
    /* distribution_plot_axes.h */    \
    X(b2DPlotMvsS)                    \
    X(b2DPlotRhvsS)                   \
    X(b2DPlotDvsS)                    \
    X(b2DPlotFf0vsM)                  \
    /* fluorescence_options.h */      \
    X(FluorescenceSignalOptions)      \
    /* lamm_option_settings.h */      \
    X(fAutoAlgorithmS)                \
    X(fAutoAlgorithmSOptimized)       \
    X(bShutOffBackDiffusion)          \
    X(dBackDiffusionLevel)            \
    X(bAutoDynamicGridSize)           \
    X(fPointsPerSigma)                \
    X(nGridUpperLimit)                \
    X(nGridLowerLimit)                \
    X(bTimesFromW2t)                  \
    X(bRampRotorSpeed)                \
    X(bCheckRotorAcceleration)        \
    X(bAutoFEAlgorithm)               \
    X(bClaverie)                      \
    X(bMovingHat)                     \
    X(bFixedTimeStep)                 \
    X(bAutoSGrid)                     \
    X(dSGrid)                         \
    X(bOptimizeGridSpacing)           \
    X(bTruncateGrid)                  \
    X(dTruncateThreshold)             \
    X(bSimulateTimeResolution)        \
    X(fScanVelocity)                  \
    X(bSimulateRadialResolution)      \
    X(fConvolutionRange)              \
    X(dDiffusionShutOffFactor)        \
    /* lamm_solver_state.h */         \
    X(LammSolverState)                \
    X(LammGridShape)                  \
    X(bTrackTotalAmount)              \
    X(bBackDiffusionOff)              \
    X(fDepletionFraction)             \
    X(bFullComputationalRange)        \
    X(bFixNegativeMeniscusConc)       \
    /* local_solvent_params.h */      \
    X(LocalSolventParams)             \
    X(bInhomogeneousSolvent)          \
    /* model_flags.h */               \
    X(bModelDiscreteSpecies)          \
    X(bModelMonomerDimer)             \
    X(bModelMonomerTrimer)            \
    X(bModelSelfAssoc148)             \
    X(bModelSelfAssoc124)             \
    X(bModelHeteroAB)                 \
    X(bModelNonidealSingle)           \
    X(bModelNonidealMultiple)         \
    X(bModelZone)                     \
    X(bInvertedZoneLoading)           \
    X(bModelDlsStokesRadii)           \
    X(bModelDlsCumulants)             \
    X(bNonidealComponent1)            \
    X(bModelLinearGeometry)           \
    X(bModelExternalLoading)          \
    X(bModelGeometry282)              \
    X(bModelElectrophoresis)          \
    X(bModelContinuous)               \
    X(bModelWormlike)                 \
    X(bModelFixFf0FloatVbar)          \
    X(bModelScalingLaw)               \
    X(bModelFMScaling)                \
    X(bModelContiSInvariantD)         \
    X(bModelLinearRods)               \
    X(bModelConformational)           \
    X(bModelCsFf0)                    \
    X(bModelCsFf0Discrete)            \
    X(bModelBimodal)                  \
    X(bModelBimodalPlusDiscrete)      \
    X(bModelContiSPlusDiscrete)       \
    X(bDiscreteComponentByMass)       \
    X(bModelContiSMsTable)            \
    X(bModelHybrid)                   \
    X(bHybridDiscreteComponent)       \
    X(bModelLsgStarPlusDiscrete)      \
    X(bModelContiSDiscreteFromEst)    \
    X(bModelContiV)                   \
    X(bModelDlsRhTime)                \
    X(bLsgAreaExtrapolation)          \
    X(bModelSedEq)                    \
    X(bSimulateToEquilibrium)         \
    X(bModelContinuousInS)            \
    X(bModelZoneContiS)               \
    X(bModelZoneLsgStar)              \
    X(bModelLsGStar)                  \
    X(bModelElectroLsgV)              \
    X(bModelCMInvariantD)             \
    X(bModelPowerLaw)                 \
    X(bModelVbarM)                    \
    X(bModelDlsRh)                    \
    X(bModelDlsD)                     \
    X(bSuppressDistributionPlot)      \
    X(bModelVanHoldeWeischet)         \
    X(bVhwFlotation)                  \
    X(bShowLsgExtrapolationPlot)      \
    X(bExtrapolationPlotShown)        \
    X(bAutoTimesFromW2t)              \
    X(bContiGridSizeOverride)         \
    X(bNonidealKsFromEntry)           \
    /* model_params.h */              \
    X(Meniscus)                       \
    X(Bottom)                         \
    X(Baseline)                       \
    X(ModelParams)                    \
    X(DiscreteSpecies)                \
    X(pExtraValue)                    \
    X(pExtraFloated)                  \
    X(ExtraSlot20)                    \
    X(ExtraSlot21)                    \
    X(ExtraSlot22)                    \
    X(LamellaWidth)                   \
    X(fStartTime)                     \
    X(bFitStartTime)                  \
    X(bStartTimeOffset)               \
    X(ExtraParams)                    \
    X(bSyntheticBoundary)             \
    X(fExtinctionSpecies)             \
    X(bLinearBaseline)                \
    X(bLinearAmplitudes)              \
    X(bFitRINoise)                    \
    X(bMeniscusBottomLimitsKnown)     \
    X(bConstantInitialDist)           \
    X(bExpInitialDist)                \
    X(bFirstScanIsInitialProfile)     \
    X(fElectrophoresisLength)         \
    X(bLocalBaseline)                 \
    X(bLocalBottom)                   \
    X(bLocalMeniscus)                 \
    X(bLocalConc)                     \
    X(fSpeciesLoading)                \
    X(iFirstSimulatedScan)            \
    X(bConstantSignalSpecies)         \
    X(bTimeOffset)                    \
    X(bFitT0)                         \
    X(fTimeOffset)                    \
    /* nonlinear_detection.h */       \
    X(NonlinearDetectionState)        \
    /* preference_settings.h */       \
    X(fRadialResolution)              \
    X(bUpdateBitmapDuringFit)         \
    X(bUpdateResidPlotDuringFit)      \
    X(bUpdateDataPlotDuringFit)       \
    X(bUpdateDistPlotDuringFit)       \
    X(bScanColorFromTime)             \
    X(bWizardMessages)                \
    X(bRegMaxEnt)                     \
    X(bRegTikhonov)                   \
    X(bRegShowBoth)                   \
    X(bIntegrRangesFromFile)          \
    X(bUseMultipleThreads)            \
    X(nNEQThreads)                    \
    X(FitControl)                     \
    X(bSuppressBaselineCorrMaxEnt)    \
    X(nLammThreads)                   \
    X(fMaxUpdateInterval)             \
    X(bAlwaysLoadG2)                  \
    X(bCheckTimeStamps)               \
    X(dTimestampThreshold)            \
    X(bErrorPropagationSw)            \
    X(bOldFilenameConvention)         \
    X(bDiagnosticsOutput)             \
    X(bLammDiagnostics)               \
    X(bThreadDiagnostics)             \
    X(bExportMatrices)                \
    /* reacting_system_params.h */    \
    X(ReactingSystemParams)           \
    X(bPlotComponents)                \
    X(bReactingMonitorKeys)           \
    X(bReactingMonitorWait)           \
    /* realtime_update.h */           \
    X(bRealtimeUpdate)                \
    X(bRealtimeStop)                  \
    X(bEqTestMode)                    \
    X(bKeepDistZoom)                  \
    X(fDistZoomMin)                   \
    X(fDistZoomMax)                   \
    /* run_outcome.h */               \
    X(bRunEndedWithoutResult)         \
    X(bFitRefused)                    \
    X(bRunResultWithoutFits)          \
    /* run_state.h */                 \
    X(bAbortComputation)              \
    X(bInteractiveRun)                \
    X(bFitInfoPending)                \
    X(bGeneratingSeries)              \
    /* scratch_paths.h */             \
    X(szBoundaryFractsScratch)        \
    X(szNonIdCtotScratch)             \
    X(szMLResultFile)                 \
    X(szMofsFile)                     \
    X(szWormChainMofsFile)            \
    /* serial_fit.h */                \
    X(bBatchMode)                     \
    X(iFitErrorCode)                  \
    X(bFitStoppedByUser)              \
    X(bSerialRestoreParams)           \
    /* light_scattering_kept.h */     \
    X(SettingsBeforeLightScattering)  \
    /* solution_params.h */           \
    X(SolutionParams)                 \
    /* solvent_gradient_params.h */   \
    X(SolventGradientParams)

// The one global of state/ given back otherwise (above).
inline constexpr const char* kStateGlobalReleasedNotKept = "LammSolverArrays";
