// The settings a Cancel in Parameters (and a Generate that makes no set) puts
// back are checked against the headers of state/: every global declared
// there is put back or named below as no model setting the dialogs change,
// with the reason, so that a model setting declared later is named here
// until Cancel puts it back.
#include "app/commands/parked_model_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/extern_declarations.h"

namespace {

namespace fs = std::filesystem;

// The globals of state/ that Cancel deliberately leaves as they are.
const std::set<std::string_view> kNotModelSettings = {
    // Derived from the parameter vector, which is put back: Parameters
    // derives them from it again after putting it back.
    "bGridFromFile",
    "bContiFloatVbar",
    "bScalingKsFloated",
    "bScalingSecondFloated",
    "fWormCrossSection",
    "fWormPersistenceLength",
    "fWormMonomerMass",
    "fWormHydration",
    "bWormPersistenceFloated",
    "fDiscreteD",
    "fConformationalM",
    "fConformationalSMin",
    "fConformationalSMax",
    "fBimodalFf0",
    "fBimodalSMin",
    "fBimodalSMax",
    "fFf0Min",
    "fFf0Max",
    "fFf0Count",
    "nFf0Points",
    "n2DComponents",
    "fInvariantD",
    "bInvariantDFloated",
    "fLinearRodParam",
    "fCvD",
    "bCvDFloated",
    "fDlsTimeWindow",
    "nGsFractions",
    "nScansPerSubset",
    // Set by the continuous models' own commands and questions, never by the
    // parameter dialogs.
    "bContiFloatHydration",
    "dPowerLawA",
    "dPowerLawB",
    "dVbarOfMOffset",
    "dVbarOfMIncrement",
    "iVbarOfMScale",
    "bBimodalSMinFloated",
    "bFixFf0VbarFloated",
    "f2DRegularization",
    "bFMNoDiffusion",
    "bNormalizeLoadedDistribution",
    // What a run of a continuous model leaves or works with.
    "RegularizationShortfall",
    "bContiForwardSimulation",
    "ContiModelsLeft",
    // The model selection, which the model commands set (the switches of the
    // dialogs among the flags are put back).
    "bModelDiscreteSpecies",
    "bModelMonomerDimer",
    "bModelMonomerTrimer",
    "bModelSelfAssoc148",
    "bModelSelfAssoc124",
    "bModelHeteroAB",
    "bModelNonidealSingle",
    "bModelNonidealMultiple",
    "bModelZone",
    "bModelDlsStokesRadii",
    "bModelDlsCumulants",
    "bModelLinearGeometry",
    "bModelExternalLoading",
    "bModelGeometry282",
    "bModelElectrophoresis",
    "bModelContinuous",
    "bModelWormlike",
    "bModelFixFf0FloatVbar",
    "bModelScalingLaw",
    "bModelFMScaling",
    "bModelContiSInvariantD",
    "bModelLinearRods",
    "bModelConformational",
    "bModelCsFf0",
    "bModelCsFf0Discrete",
    "bModelBimodal",
    "bModelBimodalPlusDiscrete",
    "bModelContiSPlusDiscrete",
    "bDiscreteComponentByMass",
    "bModelContiSMsTable",
    "bModelHybrid",
    "bModelLsgStarPlusDiscrete",
    "bModelContiSDiscreteFromEst",
    "bModelContiV",
    "bModelDlsRhTime",
    "bLsgAreaExtrapolation",
    "bModelSedEq",
    "bSimulateToEquilibrium",
    "bModelContinuousInS",
    "bModelZoneContiS",
    "bModelZoneLsgStar",
    "bModelLsGStar",
    "bModelElectroLsgV",
    "bModelCMInvariantD",
    "bModelPowerLaw",
    "bModelVbarM",
    "bModelDlsRh",
    "bModelDlsD",
    "bSuppressDistributionPlot",
    "bModelVanHoldeWeischet",
    "bVhwFlotation",
    "bShowLsgExtrapolationPlot",
    "bExtrapolationPlotShown",
    "bAutoTimesFromW2t",
    "bContiGridSizeOverride",
    "bNonidealKsFromEntry",
    // The start time's offset, set by the start-time commands.
    "bStartTimeOffset",
    "bTimeOffset",
    "bFitT0",
    "fTimeOffset",
    // The initial distribution: intensity data have it constant whatever
    // the dialog's answer, the other data by the loading commands.
    "bConstantInitialDist",
    "bExpInitialDist",
    "bFirstScanIsInitialProfile",
    // What a simulation leaves: the loadings, the first scan simulated and a
    // species of constant signal.
    "fSpeciesLoading",
    "iFirstSimulatedScan",
    "bConstantSignalSpecies",
    // The solver's options, set in the Lamm options dialog (Parameters
    // shows some and reads none back), and the solver's own state.
    "fAutoAlgorithmS",
    "fAutoAlgorithmSOptimized",
    "bShutOffBackDiffusion",
    "dBackDiffusionLevel",
    "bAutoDynamicGridSize",
    "fPointsPerSigma",
    "nGridUpperLimit",
    "nGridLowerLimit",
    "bTimesFromW2t",
    "bRampRotorSpeed",
    "bCheckRotorAcceleration",
    "bAutoFEAlgorithm",
    "bFixedTimeStep",
    "bAutoSGrid",
    "dSGrid",
    "bOptimizeGridSpacing",
    "bTruncateGrid",
    "dTruncateThreshold",
    "bSimulateTimeResolution",
    "fScanVelocity",
    "bSimulateRadialResolution",
    "fConvolutionRange",
    "dDiffusionShutOffFactor",
    "LammSolverState",
    "LammGridShape",
    "bTrackTotalAmount",
    "bBackDiffusionOff",
    "fDepletionFraction",
    "bFullComputationalRange",
    "bFixNegativeMeniscusConc",
    "LammSolverArrays",
    // Settings of dialogs of their own: the buffer's sedimentation, the
    // fluorescence signal, the local and the gradient solvent, the nonlinear
    // detection and the reacting system.
    "BufferSedParams",
    "FluorescenceSignalOptions",
    "LocalSolventParams",
    "bInhomogeneousSolvent",
    "SolventGradientParams",
    "NonlinearDetectionState",
    "ReactingSystemParams",
    "bPlotComponents",
    "bReactingMonitorKeys",
    "bReactingMonitorWait",
    // The preferences (the fit control among them is put back).
    "fRadialResolution",
    "bUpdateBitmapDuringFit",
    "bUpdateResidPlotDuringFit",
    "bUpdateDataPlotDuringFit",
    "bUpdateDistPlotDuringFit",
    "bScanColorFromTime",
    "bWizardMessages",
    "bRegMaxEnt",
    "bRegTikhonov",
    "bRegShowBoth",
    "bIntegrRangesFromFile",
    "bUseMultipleThreads",
    "nNEQThreads",
    "bSuppressBaselineCorrMaxEnt",
    "nLammThreads",
    "fMaxUpdateInterval",
    "bAlwaysLoadG2",
    "bCheckTimeStamps",
    "dTimestampThreshold",
    "bErrorPropagationSw",
    "bOldFilenameConvention",
    "bDiagnosticsOutput",
    "bLammDiagnostics",
    "bThreadDiagnostics",
    "bExportMatrices",
    // The display, the run under way and its outcome, the series and the
    // program's scratch files.
    "bRealtimeUpdate",
    "bRealtimeStop",
    "bEqTestMode",
    "bKeepDistZoom",
    "fDistZoomMin",
    "fDistZoomMax",
    "bRunEndedWithoutResult",
    "bFitRefused",
    "bRunResultWithoutFits",
    "bAbortComputation",
    "bInteractiveRun",
    "bFitInfoPending",
    "bGeneratingSeries",
    "bBatchMode",
    "iFitErrorCode",
    "bFitStoppedByUser",
    "bSerialRestoreParams",
    "szBoundaryFractsScratch",
    "szNonIdCtotScratch",
    "szMLResultFile",
    "szMofsFile",
    "szWormChainMofsFile",
};

TEST(ParkedModelSettings, PutsBackEveryModelSettingTheStateHeadersDeclare) {
    const fs::path folder = fs::path(VELMOR_SOURCE_DIR) / "state";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::set<std::string_view> parked;
    for (std::string_view name : ParkedModelSettings::Names()) {
        EXPECT_TRUE(parked.insert(name).second) << name << " is put back twice";
        EXPECT_FALSE(kNotModelSettings.count(name))
            << name << " is put back and named as no model setting";
    }
    std::set<std::string> declared;
    for (const fs::path& header : externdecl::HeadersOf(folder)) {
        std::ifstream file(header);
        const externdecl::Reading reading = externdecl::ReadExternDeclarations(file);
        const std::string place = "state/" + header.filename().string() + ":";
        for (const externdecl::Declaration& d : reading.declared) {
            declared.insert(d.name);
            EXPECT_TRUE(parked.count(d.name) || kNotModelSettings.count(d.name))
                << place << d.line << " declares " << d.name
                << ", which Cancel in Parameters does not put back: add it to the settings of "
                << "app/commands/analysis_list.h (a C row), or to kNotModelSettings here with "
                << "the reason";
        }
        for (int line : reading.unreadable) {
            ADD_FAILURE() << place << line << " declares a global in a form this test does not "
                          << "read: declare it as `extern Type name;`";
        }
    }
    for (std::string_view name : kNotModelSettings) {
        EXPECT_TRUE(declared.count(std::string(name)))
            << name << " is named as no model setting, but no header of state/ declares it";
    }
}

}  // namespace
