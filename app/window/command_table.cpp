/*
 * Maps command numbers to the TXLAWindow methods that carry them out, and finds the name under
 * which a command is shown. The rows of kCommands are constant, so CommandTable, FindCommand and
 * IsCommandBuilt read the same data and can be called in any order. CommandCaption does not use
 * those rows: it tries kKeyTwins, the main menu and kUnlistedNames in that order, and the first
 * that knows the number decides. A new command therefore needs a row here, and a name in one of
 * those three places if its caption is not to be empty.
 */
#include "app/window/command_table.h"

#include <algorithm>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/window/menu_resource.h"
#include "app/window/txla_window.h"

namespace {

// These two words stand for the second field of a row in kCommands, where a bare true or false
// would say nothing to the reader. The handler comes third and the need fourth. A row that ends
// after its handler leaves the need at its default, as 200 does, while 203 names kNeedsFit and is
// refused by WhyCommandCannotAct as long as UnmetNeed returns a reason for it.
constexpr bool kHelpTest = true;
constexpr bool kNoHelpTest = false;

// Each pending entry names, in its comment, the handler it will call.
constexpr CommandEntry kCommands[] = {
    {940, kHelpTest, nullptr},  // CmLoadToseParams
    {941, kHelpTest, nullptr},  // CmSaveToseParams
    {929, kHelpTest, nullptr},  // CmLoadRotorSpeedProfile
    {936, kHelpTest, nullptr},  // CmSaveToseResults
    {933, kHelpTest, nullptr},  // CmToseParameters
    {934, kHelpTest, nullptr},  // CmRunSpeedProfile
    {938, kHelpTest, nullptr},  // CmRunConstantSpeed
    {932, kHelpTest, nullptr},  // CmOptimizeSpeedProfile
    {935, kHelpTest, nullptr},  // CmPlotToseScans
    {877, kNoHelpTest, &TXLAWindow::CmToggleExportMatrices},
    {200, kHelpTest, &TXLAWindow::CmLoadNewFiles},
    {949, kNoHelpTest, &TXLAWindow::CmLoadRawMultiSpeedData},
    {226, kHelpTest, &TXLAWindow::CmAddMoreFiles},
    {577, kNoHelpTest, &TXLAWindow::CmExportDataToCorvane},
    {540, kHelpTest, &TXLAWindow::CmRealtimeUpdate},
    {645, kHelpTest, &TXLAWindow::CmTestApproachToEquilibrium},
    {541, kHelpTest, &TXLAWindow::CmStopRealtimeUpdate, kNeedsRealtimeUpdate},
    {542, kNoHelpTest, &TXLAWindow::CmInhomogeneousSolvent},
    {552, kHelpTest, &TXLAWindow::CmBufferSedCorrections},
    {201, kHelpTest, &TXLAWindow::CmEditDataFiles},
    {203, kHelpTest, &TXLAWindow::CmSaveFitData, kNeedsFit},
    {827, kNoHelpTest, &TXLAWindow::CmUpdateSavedFitParameters},
    {263, kHelpTest, &TXLAWindow::CmSaveRawDataSet},
    {927, kHelpTest, &TXLAWindow::CmUndoRotorStretch},
    {928, kHelpTest, &TXLAWindow::CmConvertSpeedStepsEqu},
    {535, kHelpTest, &TXLAWindow::CmInvertRawData},
    {896, kNoHelpTest, &TXLAWindow::CmTransformEquilibriumMStar},
    {579, kHelpTest, &TXLAWindow::CmSortEqData},
    {915, kHelpTest, &TXLAWindow::CmFloTools},
    {903, kHelpTest, &TXLAWindow::CmSortFluorescenceData},
    {905, kHelpTest, &TXLAWindow::CmSignalMagnificationGradient},
    {907, kHelpTest, &TXLAWindow::CmSignalMagnificationGradient},
    {906, kHelpTest, &TXLAWindow::CmNonlinearDetection},
    {908, kHelpTest, &TXLAWindow::CmNonlinearDetection},
    {909, kHelpTest, &TXLAWindow::CmSignalMagnificationDrift},
    {910, kHelpTest, &TXLAWindow::CmSignalMagnificationDrift},
    {911, kHelpTest, &TXLAWindow::CmSignalRadialConvolution},
    {912, kHelpTest, &TXLAWindow::CmSignalRadialConvolution},
    {913, kHelpTest, &TXLAWindow::CmExcitationShadow},
    {914, kHelpTest, &TXLAWindow::CmExcitationShadow},
    {925, kHelpTest, &TXLAWindow::CmJohnstonOgstonSignalDepletion},
    {611, kNoHelpTest, &TXLAWindow::CmLammEquationParameters},
    {225, kHelpTest, &TXLAWindow::CmSaveEquilibriumData},
    {252, kHelpTest, &TXLAWindow::CmSaveNoise},
    {253, kHelpTest, &TXLAWindow::CmSubtractNoiseFromEqData},
    {634, kHelpTest, &TXLAWindow::CmSubtractConstant},
    {576, kNoHelpTest, &TXLAWindow::CmSubtractBufferMismatch},
    {271, kHelpTest, &TXLAWindow::CmSaveContinuousDistribution},
    {234, kHelpTest, &TXLAWindow::CmPrint},
    {233, kHelpTest, &TXLAWindow::CmPrinterSetup},
    {230, kHelpTest, &TXLAWindow::CmExit},
    {231, kHelpTest, &TXLAWindow::CmSaveIntensityAsAbsorbance, kNeedsIntensityData},
    {289, kHelpTest, &TXLAWindow::CmSaveIntensityAsPseudoAbsorbance, kNeedsIntensityData},
    {204, kHelpTest, &TXLAWindow::CmCopyFitParameters, kNeedsFit},
    {205, kHelpTest, &TXLAWindow::CmCopyDataPlot},
    {206, kHelpTest, &TXLAWindow::CmCopyResidualsPlot},
    {273, kHelpTest, &TXLAWindow::CmCopyDistributionPlot},
    {258, kHelpTest, &TXLAWindow::CmCopyDataTable},
    {259, kHelpTest, &TXLAWindow::CmCopyFitDataTable, kNeedsFit},
    {260, kHelpTest, &TXLAWindow::CmCopyResidualsTable},
    {274, kHelpTest, &TXLAWindow::CmCopyDistribution},
    {632, kNoHelpTest, &TXLAWindow::CmCopyPriorKnowledgeTable},
    {261, kHelpTest, &TXLAWindow::CmCopyRiNoiseTable},
    {262, kHelpTest, &TXLAWindow::CmCopyTiNoiseTable},
    {918, kHelpTest, &TXLAWindow::CmCopyLncData, kNeedsMstarDisplay},
    {919, kHelpTest, &TXLAWindow::CmCopyMstarData, kNeedsMstarDisplay},
    {920, kHelpTest, &TXLAWindow::CmCopyMavgData, kNeedsMstarDisplay},
    {504, kHelpTest, &TXLAWindow::CmShowResidualsBitmap},
    {943, kNoHelpTest, &TXLAWindow::CmShowResidualsHistogram},
    {537, kNoHelpTest, &TXLAWindow::CmShowTemperaturePlot},
    {946, kNoHelpTest, &TXLAWindow::CmShowRotorSpeedPlot},
    {592, kNoHelpTest, &TXLAWindow::CmFitUpdatingPreferences},
    {505, kHelpTest, &TXLAWindow::CmBitmapBlackWhite},
    {506, kHelpTest, &TXLAWindow::CmBitmapContinuousShading},
    {507, kHelpTest, &TXLAWindow::CmCopyResidualsBitmap},
    {945, kNoHelpTest, &TXLAWindow::CmCopyResidualsHistogram},
    {517, kHelpTest, &TXLAWindow::CmShowLastFitInfo, kNeedsFit},
    {518, kHelpTest, &TXLAWindow::CmDataRange},
    {609, kNoHelpTest, &TXLAWindow::CmScanColorFromTime},
    {644, kNoHelpTest, &TXLAWindow::CmUseIntegrationRangesFile},
    {952, kNoHelpTest, &TXLAWindow::CmErrorPropagationToSw},
    {456, kNoHelpTest, &TXLAWindow::CmIntegrateDistribution, kNeedsDistribution},
    {457, kNoHelpTest, &TXLAWindow::CmRescaleDistributionPlot, kNeedsDistribution},
    {458, kNoHelpTest, &TXLAWindow::CmFullscaleDistributionPlot, kNeedsDistribution},
    {460, kNoHelpTest, &TXLAWindow::CmDifferentialToIntegral, kNeedsDistribution},
    {208, kHelpTest, &TXLAWindow::CmFullRange},
    {257, kHelpTest, &TXLAWindow::CmUpdateDisplay},
    {209, kHelpTest, &TXLAWindow::CmShowResiduals},
    {211, kNoHelpTest, &TXLAWindow::CmDataMarkSize},
    {210, kHelpTest, &TXLAWindow::CmToggleMouseReadout},
    {232, kHelpTest, &TXLAWindow::CmShowData},
    {207, kHelpTest, &TXLAWindow::CmSetRange},
    {608, kNoHelpTest, &TXLAWindow::CmShowPeakMw, kNeedsDistribution},
    {199, kNoHelpTest, &TXLAWindow::CmConvertSpeedStepsEqu},
    {202, kHelpTest, &TXLAWindow::CmSetInitialData},
    {212, kHelpTest, &TXLAWindow::CmParameters},
    {198, kHelpTest, &TXLAWindow::CmModelDiscreteSpecies},
    {893, kNoHelpTest, &TXLAWindow::CmModelNonidealMultiple},
    {227, kHelpTest, &TXLAWindow::CmModelNonidealSingle},
    {197, kHelpTest, &TXLAWindow::CmModelMonomerDimer},
    {229, kHelpTest, &TXLAWindow::CmModelMonomerTrimer},
    {520, kHelpTest, &TXLAWindow::CmModelSelfAssociation148},
    {228, kHelpTest, &TXLAWindow::CmModelSelfAssociation124},
    {246, kHelpTest, &TXLAWindow::CmModelZoneDiscreteSpecies},
    {511, kNoHelpTest, &TXLAWindow::CmModelZoneContiS},
    {510, kHelpTest, &TXLAWindow::CmModelZoneLsgStar},
    {513, kHelpTest, &TXLAWindow::CmModelElectrophoresisCv},
    {514, kHelpTest, &TXLAWindow::CmModelContiSConformationalChange},
    {548, kNoHelpTest, &TXLAWindow::CmModelContiSBimodalFf0},
    {870, kNoHelpTest, &TXLAWindow::CmModelContiSBimodalFf0PlusDiscrete},
    {531, kNoHelpTest, &TXLAWindow::CmModelContiSPlusDiscrete},
    {602, kNoHelpTest, &TXLAWindow::CmModelContiSFixFf0FloatVbar},
    {872, kNoHelpTest, &TXLAWindow::CmModelContiSScalingLaw},
    {887, kNoHelpTest, &TXLAWindow::CmModelFMScalingLaw},
    {603, kNoHelpTest, &TXLAWindow::CmModelContiSWormlikeChain},
    {595, kNoHelpTest, &TXLAWindow::CmModelContiSff0},
    {598, kNoHelpTest, &TXLAWindow::CmModelContiSff0PlusDiscrete},
    {585, kNoHelpTest, &TXLAWindow::CmModelContiSDiscreteFromEstimates},
    {521, kHelpTest, &TXLAWindow::CmModelContiSLinearRods},
    {587, kNoHelpTest, &TXLAWindow::CmModelContiSWithMsTable},
    {526, kHelpTest, &TXLAWindow::CmModelContiSInvariantD},
    {267, kHelpTest, &TXLAWindow::CmModelHeteroAssociation},
    {292, kHelpTest, &TXLAWindow::CmVanHoldeWeischet},
    {293, kHelpTest, &TXLAWindow::CmExtrapolateLsgAreas},
    {235, kHelpTest, &TXLAWindow::CmModelContiM},
    {275, kHelpTest, &TXLAWindow::CmModelContiS},
    {277, kHelpTest, &TXLAWindow::CmModelCMInvariantD},
    {278, kHelpTest, &TXLAWindow::CmModelPowerLawSM},
    {279, kHelpTest, &TXLAWindow::CmModelCMVbarPrior},
    {288, kHelpTest, &TXLAWindow::CmModelLsgStar},
    {539, kNoHelpTest, &TXLAWindow::CmModelLsgStarPlusDiscrete},
    {950, kNoHelpTest, &TXLAWindow::CmModelHybridCsLsg},
    {503, kHelpTest, &TXLAWindow::CmModelDlsRh},
    {522, kHelpTest, &TXLAWindow::CmModelDlsRhTimeCourse},
    {502, kHelpTest, &TXLAWindow::CmModelDlsD},
    {536, kNoHelpTest, &TXLAWindow::CmModelDlsStokesRadii},
    {890, kNoHelpTest, &TXLAWindow::CmModelDlsCumulants},
    {894, kNoHelpTest, &TXLAWindow::CmAlwaysLoadG2},
    {589, kNoHelpTest, &TXLAWindow::CmTransformCsToCM, kNeedsDistribution},
    {280, kHelpTest, &TXLAWindow::CmModelLinearLamm},
    {281, kHelpTest, &TXLAWindow::CmModelExternalLoadingCell},
    {291, kHelpTest, &TXLAWindow::CmModelElectrophoresisLamm},
    {501, kHelpTest, &TXLAWindow::CmModelElectrophoresisLsg},
    {282, kNoHelpTest, &TXLAWindow::CmModelGeometry282},
    {530, kNoHelpTest, &TXLAWindow::CmSimulateFaxen},
    {284, kNoHelpTest, &TXLAWindow::CmModelSedEqBuoyantMass},
    {523, kNoHelpTest, &TXLAWindow::CmModelSedEqFromSandD},
    {213, kNoHelpTest, &TXLAWindow::CmRun},
    {214, kHelpTest, &TXLAWindow::CmGenerateSingle},
    {647, kNoHelpTest, &TXLAWindow::CmGenerateSeries},
    {223, kNoHelpTest, &TXLAWindow::CmToggleSimulateEquilibrium},
    {215, kNoHelpTest, &TXLAWindow::CmFit},
    {216, kHelpTest, &TXLAWindow::CmOpenNotepad},
    {217, kHelpTest, &TXLAWindow::CmFitMandS},
    {290, kHelpTest, &TXLAWindow::CmLoadElectrophoresisData},
    {298, kHelpTest, &TXLAWindow::CmLoadDlsData},
    {515, kHelpTest, &TXLAWindow::CmLoadEquilibriumData},
    {299, kHelpTest, &TXLAWindow::CmMakeDlsPS99v52005},
    {527, kHelpTest, &TXLAWindow::CmMakeDlsBIC9kdlsw},
    {544, kHelpTest, &TXLAWindow::CmMakeDlsOldDosBIC},
    {543, kHelpTest, &TXLAWindow::CmMakeDlsPS99v52638},
    {583, kHelpTest, &TXLAWindow::CmMakeDlsPhotoCor},
    {584, kHelpTest, &TXLAWindow::CmMakeDlsDynamics6},
    {897, kHelpTest, &TXLAWindow::CmMakeDlsDynamics7},
    {601, kHelpTest, &TXLAWindow::CmMakeDlsDynamics4},
    {898, kNoHelpTest, &TXLAWindow::CmToggleG1G2},
    {534, kHelpTest, &TXLAWindow::CmMakeDlsALV},
    {532, kHelpTest, &TXLAWindow::CmMakeDlsAsciiG2},
    {600, kHelpTest, &TXLAWindow::CmMakeDlsAsciiG2Minus1},
    {528, kHelpTest, nullptr},  // CmFormatCdData
    {828, kNoHelpTest, &TXLAWindow::CmChangeCell},
    {500, kHelpTest, &TXLAWindow::CmSaveMeanDlsData},
    {247, kHelpTest, &TXLAWindow::CmDontLoadSpikes},
    {868, kNoHelpTest, &TXLAWindow::CmFlagStrongGradients},
    {524, kHelpTest, &TXLAWindow::CmSave6ChannelSubsets},
    {581, kHelpTest, &TXLAWindow::CmExcludeRegion},
    {287, kHelpTest, &TXLAWindow::CmRemoveFringeJumps},
    {265, kHelpTest, &TXLAWindow::CmSetNColumns},
    {283, kHelpTest, &TXLAWindow::CmSubtractBlankScan},
    {459, kHelpTest, &TXLAWindow::CmAddSubtractSimulatedData},
    {551, kHelpTest, &TXLAWindow::CmAddNoise},
    {240, kHelpTest, &TXLAWindow::CmSetMeniscusBottomFitLimits},
    {218, kNoHelpTest, &TXLAWindow::CmSetVRho},
    {219, kHelpTest, &TXLAWindow::CmSetPolynomOrder},
    {220, kHelpTest, &TXLAWindow::CmEliminateInterferenceOffset, kNeedsInterferenceData},
    {508, kHelpTest, &TXLAWindow::CmSubtractTiNoise},
    {509, kHelpTest, &TXLAWindow::CmSubtractRiNoise},
    {519, kHelpTest, &TXLAWindow::CmSubtractAllNoise},
    {607, kHelpTest, &TXLAWindow::CmRestoreTiNoise},
    {264, kHelpTest, &TXLAWindow::CmEliminateJitter},
    {826, kNoHelpTest, &TXLAWindow::CmSimplexAlgorithm},
    {825, kNoHelpTest, &TXLAWindow::CmSimulatedAnnealing},
    {824, kNoHelpTest, &TXLAWindow::CmMarquardtLevenberg},
    {255, kHelpTest, &TXLAWindow::CmFitT0},
    {266, kHelpTest, &TXLAWindow::CmFitTimeDependentSM},
    {256, kHelpTest, &TXLAWindow::CmSedimentationTimeOffset},
    {224, kNoHelpTest, &TXLAWindow::CmSimplexRandomization},
    {285, kHelpTest, &TXLAWindow::CmCalculateErrorInS, kNeedsFit},
    {286, kHelpTest, &TXLAWindow::CmCalculateErrorInM, kNeedsFit},
    {241, kHelpTest, &TXLAWindow::CmContourSM},
    {244, kHelpTest, &TXLAWindow::CmContourS1S2},
    {245, kHelpTest, &TXLAWindow::CmContourK},
    {296, kHelpTest, &TXLAWindow::CmMonteCarloForDistributions},
    // Explains its statistics first and then looks at the data itself.
    {546, kHelpTest, &TXLAWindow::CmMonteCarloIntegratedSw},
    {243, kHelpTest, &TXLAWindow::CmOldFilenameConvention},
    {922, kHelpTest, &TXLAWindow::CmRestoreTimeAndW2t},
    {947, kHelpTest, &TXLAWindow::CmCreateSpeedsteps},
    {294, kHelpTest, &TXLAWindow::CmRegularizationSecondDerivative},
    {295, kHelpTest, &TXLAWindow::CmRegularizationMaxEnt},
    {642, kNoHelpTest, &TXLAWindow::CmShowBothRegularizations},
    {533, kNoHelpTest, &TXLAWindow::CmGsStarToBoundaryModel},
    {529, kHelpTest, &TXLAWindow::CmUsePriorProbabilities},
    {633, kHelpTest, &TXLAWindow::CmPriorKnowledgeDiscreteSpecies, kNeedsDistribution},
    {525, kHelpTest, &TXLAWindow::CmTransformSToRDistribution, kNeedsDistribution},
    {836, kHelpTest, &TXLAWindow::CmTransformSToS20wDistribution, kNeedsDistribution},
    {270, kHelpTest, &TXLAWindow::CmCalcAxialFrictionalRatios},
    {876, kNoHelpTest, &TXLAWindow::CmStartHydroPro},
    {885, kHelpTest, &TXLAWindow::CmExtractSValueFromBemine},
    {578, kNoHelpTest, &TXLAWindow::CmCalcFrictionForce},
    {889, kNoHelpTest, &TXLAWindow::CmCalcDiffusionalSpreadRatio},
    {547, kNoHelpTest, &TXLAWindow::CmCalcShapesFromFf0},
    {582, kNoHelpTest, &TXLAWindow::CmCalcS20w},
    {874, kHelpTest, &TXLAWindow::CmMinimizeTimeToEq},
    {461, kNoHelpTest, &TXLAWindow::CmCalcRadialDilution},
    {463, kNoHelpTest, &TXLAWindow::CmCalcPressure},
    {606, kHelpTest, &TXLAWindow::CmCalcMofS},
    {462, kNoHelpTest, &TXLAWindow::CmCalcSwSecondMoment},
    {545, kNoHelpTest, &TXLAWindow::CmCalcSwDifferentialSecondMoment},
    {272, kHelpTest, &TXLAWindow::CmCalcVarianceRatio},
    {276, kHelpTest, &TXLAWindow::CmCalcSofMSphere},
    {895, kNoHelpTest, &TXLAWindow::CmCalcVbarFromSequence},
    {831, kNoHelpTest, &TXLAWindow::CmCalcRhOfSSphere},
    {830, kNoHelpTest, &TXLAWindow::CmCalcSofRhSphere},
    {875, kHelpTest, &TXLAWindow::CmEstimateEqRotorSpeeds},
    {886, kHelpTest, &TXLAWindow::CmMirrorImage},
    {549, kHelpTest, &TXLAWindow::CmCorrectRadialCalibration},
    {550, kHelpTest, &TXLAWindow::CmAddTimeOffset},
    {917, kHelpTest, &TXLAWindow::CmAverageScans},
    {590, kNoHelpTest, &TXLAWindow::CmSetRadialResolution},
    {591, kNoHelpTest, &TXLAWindow::CmExcludeWorstScan},
    {593, kHelpTest, &TXLAWindow::CmSerializeFitByCell},
    {923, kHelpTest, &TXLAWindow::CmSerializeFitWithPylixMonitoring},
    {904, kHelpTest, &TXLAWindow::CmSerializeFitByListFile},
    {594, kNoHelpTest, &TXLAWindow::CmSound},
    {597, kNoHelpTest, &TXLAWindow::CmPlaySound, kNeedsSounds},
    {648, kNoHelpTest, &TXLAWindow::CmMultipleThreads},
    {829, kNoHelpTest, &TXLAWindow::CmSuppressBaselineCorrelation},
    {646, kNoHelpTest, &TXLAWindow::CmCopyScreenshot},
    {837, kNoHelpTest, &TXLAWindow::CmMouseSliding},
    {249, kNoHelpTest, &TXLAWindow::CmShowHelp},
    {867, kNoHelpTest, &TXLAWindow::CmDiagnosticsOutput},
    {268, kHelpTest, &TXLAWindow::ShowHelpPrompt},
    {221, kNoHelpTest, &TXLAWindow::CmAbout},
    {610, kNoHelpTest, &TXLAWindow::CmWizardMessages},
    {869, kNoHelpTest, &TXLAWindow::CmKeyboardShortcuts},
    {902, kNoHelpTest, &TXLAWindow::CmCheckTimestamps},
    {878, kHelpTest, &TXLAWindow::CmPlotDataAs3d},
    {879, kHelpTest, &TXLAWindow::CmMakeSedimentationMovie},
    {880, kHelpTest, &TXLAWindow::CmPlotDataFitRes},
    {881, kHelpTest, &TXLAWindow::CmPlotDataFitResDist},
    {882, kHelpTest, &TXLAWindow::CmPlotSizeShapeDistribution},
    {883, kHelpTest, &TXLAWindow::CmPlotTriangulatedStructure},
    {899, kHelpTest, &TXLAWindow::CmPylixDistributionPlot},
    {900, kHelpTest, &TXLAWindow::CmPylixDataFitResidualsPlot},
    {901, kHelpTest, &TXLAWindow::CmPylixPlot},
};

// The names of the commands that have no item in the main menu: their
// refusals are captioned with these. The equilibrium copies are inserted
// into the menu while the M* transformation is shown, and FloTools while
// fluorescence data are loaded, under these names.
constexpr struct {
    // Compared only after the menu has been searched, so an entry whose number also has an item in
    // MainMenu() does not affect the caption. The entries are in no numeric order and are tried
    // from the top; if a number were entered twice, the first name would win.
    int id;
    // Must not be null, because CommandCaption builds a std::string from it. It is returned
    // exactly as written, without the removal of ampersands that menu texts go through, so no
    // mnemonic marks belong here.
    const char* name;
} kUnlistedNames[] = {
    {940, "Load Speed Profile Parameters"},
    {941, "Save Speed Profile Parameters"},
    {929, "Load Rotor Speed Profile"},
    {936, "Save Speed Profile Results"},
    {933, "Speed Profile Parameters"},
    {934, "Run Speed Profile"},
    {938, "Run Constant Speed"},
    {932, "Optimize Speed Profile"},
    {935, "Plot Speed Profile Scans"},
    {877, "Export Matrices"},
    {210, "Mouse Readout"},
    {223, "Simulate to Equilibrium"},
    {216, "Notepad"},
    {290, "Load Electrophoresis Data"},
    {528, "Format CD Data"},
    {224, "Simplex Randomization"},
    {837, "Mouse Sliding"},
    {249, "Help"},
    {901, "PYLIX plot"},
    {197, "monomer-dimer self-association"},
    {228, "self-association 1-2-4"},
    {229, "monomer-trimer self-association"},
    {267, "hetero-association A + B <-> AB"},
    {278, "c(M) with power-law s(M)"},
    {282, "third cell geometry"},
    {284, "sedimentation equilibrium with buoyant mass"},
    {520, "self-association 1-4-8"},
    {521, "c(s) of linear rods"},
    {523, "sedimentation equilibrium from s and D"},
    {585, "c(s) with discrete species from estimates"},
    {915, "FloTools"},
    {925, "Johnston-Ogston Signal Depletion"},
    {225, "save equilibrium data"},
    {241, "s and M Contour"},
    {244, "s1,s2 Contour"},
    {245, "K Contour"},
    {285, "calculate error in s"},
    {286, "calculate error in M"},
    {576, "subtract buffer mismatch"},
    {597, "Play Sound"},
    {918, "Copy Ln(c) Data"},
    {919, "Copy M* Data"},
    {920, "Copy Mavg Data"},
};

// Ids without a menu item that issue the command of one (the fluorescence
// options reached by their keys, the other id of the speed-step
// conversion): they take its name.
constexpr struct {
    // The number that borrows a name. CommandCaption calls itself with the item of the entry, so
    // entries must not lead round in a circle; as the table stands no item is also an id here, and
    // one step is enough.
    int id;
    // The number whose name is used. Both numbers of a pair have rows of their own in kCommands
    // with the same handler, for instance 905 and 907 with CmSignalMagnificationGradient, so a
    // change to one of the two rows has to be made in the other as well.
    int item;
} kKeyTwins[] = {{905, 907}, {906, 908}, {909, 910}, {911, 912}, {913, 914}, {199, 928}};

// Searches a menu depth first: an item is compared before its own popup, and that popup is
// finished before the next item is tried. The first match in this order wins. The result points
// into the vector that was passed in, so it is valid only while the caller keeps that vector alive
// and unchanged.
const platform::MenuItem* FindItem(const std::vector<platform::MenuItem>& items, int id) {
    for (const platform::MenuItem& item : items) {
        if (item.id == id) {
            return &item;
        }
        // An item without a popup passes an empty vector, for which the inner call runs no loop
        // and returns null; this ends the recursion, and the search goes on with the next item.
        if (const platform::MenuItem* inner = FindItem(item.popup, id)) {
            // Handed up unchanged through the outer levels, so the first caller gets the matching
            // item itself and not the popup that holds it.
            return inner;
        }
    }
    // Reached on each level where nothing matched. From an inner call null means only that this
    // one popup lacks the number; from the outermost call it means that the whole menu does.
    return nullptr;
}

}  // namespace

// Gives a view of the rows and not a copy. kCommands has static storage, so the span stays valid
// for the whole run and may be kept. The rows come in the order in which they are written, which
// is not numeric: the first three are 940, 941 and 929.
std::span<const CommandEntry> CommandTable() {
    return kCommands;
}

// Goes through the rows from the top, because they are not sorted by number and a binary search
// would miss some. The first row with the number wins, so a second row with the same id would
// never be returned. A number without a row gives null, which callers have to test for.
const CommandEntry* FindCommand(int id) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [id](const CommandEntry& entry) { return entry.id == id; });
    // The end position is not a row, so it is turned into null before anything is read through it.
    // Otherwise the address of the table's own row is returned; it stays valid for the whole run
    // and is not the caller's to free.
    return found == std::end(kCommands) ? nullptr : &*found;
}

// True when the number has a row and that row has a handler. For example, 200 gives true, 528 has
// a row but a null handler and gives false, and a number without a row gives false too. Neither
// the row's needs nor the loaded data are looked at, so true does not mean that the command can
// act at this moment.
bool IsCommandBuilt(int id) {
    const CommandEntry* entry = FindCommand(id);
    // The order of the two tests matters: entry is null for an unknown number, and && then stops
    // before the handler is read through it.
    return entry && entry->handler;
}

// Finds an item at any depth of the popups. False does not mean that the command is unknown or has
// no name: 197, for instance, is named in kUnlistedNames.
bool InMainMenu(int id) {
    // The pointer is compared with null inside this one statement and then dropped. It must not be
    // stored, since a menu returned by value is destroyed when the statement ends and the pointer
    // would be left dangling.
    return FindItem(MainMenu(), id) != nullptr;
}

// Finds the plain name of a command, without mnemonic marks or shortcut text. For example, 199 is
// a twin and is answered with the name of 928, while 197 is neither a twin nor in the menu and
// gets "monomer-dimer self-association" from kUnlistedNames. WhyCommandCannotAct uses the result
// to caption a refusal, unless the refusal brings a caption of its own.
std::string CommandCaption(int id) {
    // The twins are tried before the menu, so a number listed here takes the name of its partner
    // even if it should have an item or an unlisted name of its own.
    for (const auto& twin : kKeyTwins) {
        if (twin.id == id) {
            // Starts the whole search again with the other number, so the name may come from the
            // menu or from kUnlistedNames: 905 goes on as 907.
            return CommandCaption(twin.item);
        }
    }
    // Kept in a local variable because FindItem returns a pointer into it, and the item's text is
    // still read in the block below.
    const std::vector<platform::MenuItem> menu = MainMenu();
    // Once an item is found its text decides alone; kUnlistedNames is not consulted, even if the
    // text comes out empty. The part from the tab on, where a menu text holds its shortcut, is cut
    // off first. In a text without a tab, find returns npos and substr keeps all of it.
    if (const platform::MenuItem* item = FindItem(menu, id)) {
        // A mnemonic mark stands before the letter it marks; an ampersand
        // before a space is the text's own ("meniscus & bottom").
        const std::string text = item->text.substr(0, item->text.find('\t'));
        // Collects the characters that are kept. A text such as "Save &Fit\tCtrl+S" has become
        // "Save &Fit" by the cut at the tab, and the loop turns it into "Save Fit".
        std::string caption;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Drops an ampersand unless it is the last character or stands before a space. "A &&
            // B" thus gives "A & B": the first ampersand is followed by the second and is dropped,
            // the second is followed by a space and is kept. The test for the end is needed as
            // well, because past its last character a std::string reads as a null character, which
            // is not a space, and a closing ampersand would be lost.
            if (text[i] != '&' || i + 1 == text.size() || text[i + 1] == ' ') {
                caption += text[i];
            }
        }
        // Removes blanks at the end, such as those left between the words and the tab. For "Fit "
        // the last other character is at index 2, so three characters are kept. If the caption is
        // empty or all blanks, find_last_not_of returns npos, adding 1 wraps it to 0, and the
        // result is an empty string.
        return caption.substr(0, caption.find_last_not_of(' ') + 1);
    }
    // Reached only when the number is neither a twin nor in the menu.
    for (const auto& unlisted : kUnlistedNames) {
        if (unlisted.id == id) {
            return unlisted.name;
        }
    }
    // A number that none of the three places knows gets an empty caption and not an error, so a
    // caller that shows the caption has to allow for an empty one.
    return {};
}
