/*
 * Checks the main window's command table, its menu and its accelerators against lists written out
 * by hand, then sends commands and messages through a window in a headless session. kAllCommands
 * gives the ids, kWithoutHelpTest those that act in help mode, and kBuilt the handler of each
 * command that has one. The dispatch tests queue the answers to message boxes before the command
 * that asks, then read the session's transcript and the state globals. Most of them clear the
 * transcript after making the window, so that only the effects of the command under test are
 * counted.
 */
#include "app/window/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "app/window/menu_resource.h"
#include "numerics/sound_cues.h"
#include "state/preference_settings.h"

namespace {

using platform::MenuItem;
using platform::headless::Event;

// Every command of the main window.
constexpr int kAllCommands[] = {
    940, 941, 929, 936, 933, 934, 938, 932, 935, 877, 200, 949, 226, 577, 540, 645, 541, 542, 552,
    201, 203, 827, 263, 927, 928, 535, 896, 579, 915, 903, 905, 907, 906, 908, 909, 910, 911, 912,
    913, 914, 925, 611, 225, 252, 253, 634, 576, 271, 234, 233, 230, 231, 289, 204, 205, 206, 273,
    258, 259, 260, 274, 632, 261, 262, 918, 919, 920, 504, 943, 537, 946, 592, 505, 506, 507, 945,
    517, 518, 609, 644, 952, 456, 457, 458, 460, 208, 257, 209, 211, 210, 232, 207, 608, 199, 202,
    212, 198, 893, 227, 197, 229, 520, 228, 246, 511, 510, 513, 514, 548, 870, 531, 602, 872, 887,
    603, 595, 598, 585, 521, 587, 526, 267, 292, 293, 235, 275, 277, 278, 279, 288, 539, 950, 503,
    522, 502, 536, 890, 894, 589, 280, 281, 291, 501, 282, 530, 284, 523, 213, 214, 647, 223, 215,
    216, 217, 290, 298, 515, 299, 527, 544, 543, 583, 584, 897, 601, 898, 534, 532, 600, 528, 828,
    500, 247, 868, 524, 581, 287, 265, 283, 459, 551, 240, 218, 219, 220, 508, 509, 519, 607, 264,
    826, 825, 824, 255, 266, 256, 224, 285, 286, 241, 244, 245, 296, 546, 243, 922, 947, 294, 295,
    642, 533, 529, 633, 525, 836, 270, 876, 885, 578, 889, 547, 582, 874, 461, 463, 606, 462, 545,
    272, 276, 895, 831, 830, 875, 886, 549, 550, 917, 590, 591, 593, 923, 904, 594, 597, 648, 829,
    646, 837, 249, 867, 268, 221, 610, 869, 902, 878, 879, 880, 881, 882, 883, 899, 900, 901,
};

// The commands whose handlers act in help mode instead of showing the help.
constexpr int kWithoutHelpTest[] = {
    877, 949, 577, 827, 896, 576, 632, 943, 537, 946, 592, 945, 609, 644, 952, 456, 457,
    458, 460, 211, 608, 199, 893, 548, 870, 531, 602, 872, 887, 603, 595, 598, 585, 587,
    539, 950, 511, 536, 890, 894, 589, 282, 530, 284, 523, 213, 647, 223, 215, 898, 828,
    868, 218, 826, 825, 824, 224, 642, 533, 876, 578, 889, 547, 582, 461, 463, 462, 545,
    895, 831, 830, 590, 591, 594, 597, 648, 829, 646, 837, 867, 221, 610, 869, 902,
    249,  // shows the help itself, leaving the mode alone
    611,  // the Lamm options open in help mode too
    542,  // the inhomogeneous solvent's dialog opens in help mode too
};

// The commands that can run now, with their handlers.
struct BuiltCommand {
    int id;
    // The tests compare this pointer with the one in the command's row and do not call through it.
    // Several ids may share a handler, as 905 and 907 do, or 199 and 928, so a handler does not
    // identify its command.
    void (TXLAWindow::*handler)();
};
// An id of kAllCommands that has no entry here, such as 528 or 940, is expected to have no
// handler: IsCommandBuilt must deny it, a menu item for it must be gray, and sending it must do
// nothing. Giving such a command a handler therefore means adding its pair here.
const BuiltCommand kBuilt[] = {
    {197, &TXLAWindow::CmModelMonomerDimer},
    {198, &TXLAWindow::CmModelDiscreteSpecies},
    {199, &TXLAWindow::CmConvertSpeedStepsEqu},
    {200, &TXLAWindow::CmLoadNewFiles},
    {201, &TXLAWindow::CmEditDataFiles},
    {202, &TXLAWindow::CmSetInitialData},
    {203, &TXLAWindow::CmSaveFitData},
    {204, &TXLAWindow::CmCopyFitParameters},
    {205, &TXLAWindow::CmCopyDataPlot},
    {206, &TXLAWindow::CmCopyResidualsPlot},
    {207, &TXLAWindow::CmSetRange},
    {208, &TXLAWindow::CmFullRange},
    {209, &TXLAWindow::CmShowResiduals},
    {210, &TXLAWindow::CmToggleMouseReadout},
    {211, &TXLAWindow::CmDataMarkSize},
    {212, &TXLAWindow::CmParameters},
    {213, &TXLAWindow::CmRun},
    {214, &TXLAWindow::CmGenerateSingle},
    {215, &TXLAWindow::CmFit},
    {216, &TXLAWindow::CmOpenNotepad},
    {217, &TXLAWindow::CmFitMandS},
    {218, &TXLAWindow::CmSetVRho},
    {219, &TXLAWindow::CmSetPolynomOrder},
    {220, &TXLAWindow::CmEliminateInterferenceOffset},
    {221, &TXLAWindow::CmAbout},
    {223, &TXLAWindow::CmToggleSimulateEquilibrium},
    {224, &TXLAWindow::CmSimplexRandomization},
    {225, &TXLAWindow::CmSaveEquilibriumData},
    {226, &TXLAWindow::CmAddMoreFiles},
    {227, &TXLAWindow::CmModelNonidealSingle},
    {893, &TXLAWindow::CmModelNonidealMultiple},
    {228, &TXLAWindow::CmModelSelfAssociation124},
    {229, &TXLAWindow::CmModelMonomerTrimer},
    {230, &TXLAWindow::CmExit},
    {231, &TXLAWindow::CmSaveIntensityAsAbsorbance},
    {232, &TXLAWindow::CmShowData},
    {233, &TXLAWindow::CmPrinterSetup},
    {234, &TXLAWindow::CmPrint},
    {235, &TXLAWindow::CmModelContiM},
    {240, &TXLAWindow::CmSetMeniscusBottomFitLimits},
    {241, &TXLAWindow::CmContourSM},
    {246, &TXLAWindow::CmModelZoneDiscreteSpecies},
    {243, &TXLAWindow::CmOldFilenameConvention},
    {244, &TXLAWindow::CmContourS1S2},
    {245, &TXLAWindow::CmContourK},
    {247, &TXLAWindow::CmDontLoadSpikes},
    {249, &TXLAWindow::CmShowHelp},
    {252, &TXLAWindow::CmSaveNoise},
    {253, &TXLAWindow::CmSubtractNoiseFromEqData},
    {255, &TXLAWindow::CmFitT0},
    {266, &TXLAWindow::CmFitTimeDependentSM},
    {256, &TXLAWindow::CmSedimentationTimeOffset},
    {257, &TXLAWindow::CmUpdateDisplay},
    {258, &TXLAWindow::CmCopyDataTable},
    {259, &TXLAWindow::CmCopyFitDataTable},
    {260, &TXLAWindow::CmCopyResidualsTable},
    {261, &TXLAWindow::CmCopyRiNoiseTable},
    {262, &TXLAWindow::CmCopyTiNoiseTable},
    {263, &TXLAWindow::CmSaveRawDataSet},
    {264, &TXLAWindow::CmEliminateJitter},
    {265, &TXLAWindow::CmSetNColumns},
    {267, &TXLAWindow::CmModelHeteroAssociation},
    {268, &TXLAWindow::ShowHelpPrompt},
    {270, &TXLAWindow::CmCalcAxialFrictionalRatios},
    {271, &TXLAWindow::CmSaveContinuousDistribution},
    {272, &TXLAWindow::CmCalcVarianceRatio},
    {273, &TXLAWindow::CmCopyDistributionPlot},
    {274, &TXLAWindow::CmCopyDistribution},
    {275, &TXLAWindow::CmModelContiS},
    {276, &TXLAWindow::CmCalcSofMSphere},
    {277, &TXLAWindow::CmModelCMInvariantD},
    {278, &TXLAWindow::CmModelPowerLawSM},
    {279, &TXLAWindow::CmModelCMVbarPrior},
    {280, &TXLAWindow::CmModelLinearLamm},
    {281, &TXLAWindow::CmModelExternalLoadingCell},
    {282, &TXLAWindow::CmModelGeometry282},
    {283, &TXLAWindow::CmSubtractBlankScan},
    {284, &TXLAWindow::CmModelSedEqBuoyantMass},
    {285, &TXLAWindow::CmCalculateErrorInS},
    {286, &TXLAWindow::CmCalculateErrorInM},
    {287, &TXLAWindow::CmRemoveFringeJumps},
    {288, &TXLAWindow::CmModelLsgStar},
    {289, &TXLAWindow::CmSaveIntensityAsPseudoAbsorbance},
    {290, &TXLAWindow::CmLoadElectrophoresisData},
    {291, &TXLAWindow::CmModelElectrophoresisLamm},
    {292, &TXLAWindow::CmVanHoldeWeischet},
    {293, &TXLAWindow::CmExtrapolateLsgAreas},
    {294, &TXLAWindow::CmRegularizationSecondDerivative},
    {295, &TXLAWindow::CmRegularizationMaxEnt},
    {296, &TXLAWindow::CmMonteCarloForDistributions},
    {298, &TXLAWindow::CmLoadDlsData},
    {299, &TXLAWindow::CmMakeDlsPS99v52005},
    {456, &TXLAWindow::CmIntegrateDistribution},
    {457, &TXLAWindow::CmRescaleDistributionPlot},
    {458, &TXLAWindow::CmFullscaleDistributionPlot},
    {459, &TXLAWindow::CmAddSubtractSimulatedData},
    {460, &TXLAWindow::CmDifferentialToIntegral},
    {461, &TXLAWindow::CmCalcRadialDilution},
    {462, &TXLAWindow::CmCalcSwSecondMoment},
    {463, &TXLAWindow::CmCalcPressure},
    {500, &TXLAWindow::CmSaveMeanDlsData},
    {501, &TXLAWindow::CmModelElectrophoresisLsg},
    {502, &TXLAWindow::CmModelDlsD},
    {503, &TXLAWindow::CmModelDlsRh},
    {522, &TXLAWindow::CmModelDlsRhTimeCourse},
    {504, &TXLAWindow::CmShowResidualsBitmap},
    {505, &TXLAWindow::CmBitmapBlackWhite},
    {506, &TXLAWindow::CmBitmapContinuousShading},
    {507, &TXLAWindow::CmCopyResidualsBitmap},
    {508, &TXLAWindow::CmSubtractTiNoise},
    {509, &TXLAWindow::CmSubtractRiNoise},
    {510, &TXLAWindow::CmModelZoneLsgStar},
    {511, &TXLAWindow::CmModelZoneContiS},
    {513, &TXLAWindow::CmModelElectrophoresisCv},
    {514, &TXLAWindow::CmModelContiSConformationalChange},
    {515, &TXLAWindow::CmLoadEquilibriumData},
    {517, &TXLAWindow::CmShowLastFitInfo},
    {518, &TXLAWindow::CmDataRange},
    {519, &TXLAWindow::CmSubtractAllNoise},
    {520, &TXLAWindow::CmModelSelfAssociation148},
    {521, &TXLAWindow::CmModelContiSLinearRods},
    {523, &TXLAWindow::CmModelSedEqFromSandD},
    {524, &TXLAWindow::CmSave6ChannelSubsets},
    {525, &TXLAWindow::CmTransformSToRDistribution},
    {526, &TXLAWindow::CmModelContiSInvariantD},
    {527, &TXLAWindow::CmMakeDlsBIC9kdlsw},
    {529, &TXLAWindow::CmUsePriorProbabilities},
    {530, &TXLAWindow::CmSimulateFaxen},
    {531, &TXLAWindow::CmModelContiSPlusDiscrete},
    {532, &TXLAWindow::CmMakeDlsAsciiG2},
    {533, &TXLAWindow::CmGsStarToBoundaryModel},
    {534, &TXLAWindow::CmMakeDlsALV},
    {535, &TXLAWindow::CmInvertRawData},
    {536, &TXLAWindow::CmModelDlsStokesRadii},
    {537, &TXLAWindow::CmShowTemperaturePlot},
    {539, &TXLAWindow::CmModelLsgStarPlusDiscrete},
    {540, &TXLAWindow::CmRealtimeUpdate},
    {541, &TXLAWindow::CmStopRealtimeUpdate},
    {542, &TXLAWindow::CmInhomogeneousSolvent},
    {543, &TXLAWindow::CmMakeDlsPS99v52638},
    {544, &TXLAWindow::CmMakeDlsOldDosBIC},
    {545, &TXLAWindow::CmCalcSwDifferentialSecondMoment},
    {546, &TXLAWindow::CmMonteCarloIntegratedSw},
    {593, &TXLAWindow::CmSerializeFitByCell},
    {904, &TXLAWindow::CmSerializeFitByListFile},
    {923, &TXLAWindow::CmSerializeFitWithPylixMonitoring},
    {547, &TXLAWindow::CmCalcShapesFromFf0},
    {548, &TXLAWindow::CmModelContiSBimodalFf0},
    {549, &TXLAWindow::CmCorrectRadialCalibration},
    {550, &TXLAWindow::CmAddTimeOffset},
    {551, &TXLAWindow::CmAddNoise},
    {552, &TXLAWindow::CmBufferSedCorrections},
    {576, &TXLAWindow::CmSubtractBufferMismatch},
    {577, &TXLAWindow::CmExportDataToCorvane},
    {578, &TXLAWindow::CmCalcFrictionForce},
    {579, &TXLAWindow::CmSortEqData},
    {581, &TXLAWindow::CmExcludeRegion},
    {582, &TXLAWindow::CmCalcS20w},
    {583, &TXLAWindow::CmMakeDlsPhotoCor},
    {584, &TXLAWindow::CmMakeDlsDynamics6},
    {585, &TXLAWindow::CmModelContiSDiscreteFromEstimates},
    {587, &TXLAWindow::CmModelContiSWithMsTable},
    {589, &TXLAWindow::CmTransformCsToCM},
    {590, &TXLAWindow::CmSetRadialResolution},
    {591, &TXLAWindow::CmExcludeWorstScan},
    {592, &TXLAWindow::CmFitUpdatingPreferences},
    {594, &TXLAWindow::CmSound},
    {595, &TXLAWindow::CmModelContiSff0},
    {597, &TXLAWindow::CmPlaySound},
    {598, &TXLAWindow::CmModelContiSff0PlusDiscrete},
    {600, &TXLAWindow::CmMakeDlsAsciiG2Minus1},
    {601, &TXLAWindow::CmMakeDlsDynamics4},
    {602, &TXLAWindow::CmModelContiSFixFf0FloatVbar},
    {603, &TXLAWindow::CmModelContiSWormlikeChain},
    {606, &TXLAWindow::CmCalcMofS},
    {607, &TXLAWindow::CmRestoreTiNoise},
    {608, &TXLAWindow::CmShowPeakMw},
    {609, &TXLAWindow::CmScanColorFromTime},
    {610, &TXLAWindow::CmWizardMessages},
    {632, &TXLAWindow::CmCopyPriorKnowledgeTable},
    {633, &TXLAWindow::CmPriorKnowledgeDiscreteSpecies},
    {634, &TXLAWindow::CmSubtractConstant},
    {642, &TXLAWindow::CmShowBothRegularizations},
    {644, &TXLAWindow::CmUseIntegrationRangesFile},
    {645, &TXLAWindow::CmTestApproachToEquilibrium},
    {646, &TXLAWindow::CmCopyScreenshot},
    {647, &TXLAWindow::CmGenerateSeries},
    {648, &TXLAWindow::CmMultipleThreads},
    {824, &TXLAWindow::CmMarquardtLevenberg},
    {825, &TXLAWindow::CmSimulatedAnnealing},
    {826, &TXLAWindow::CmSimplexAlgorithm},
    {827, &TXLAWindow::CmUpdateSavedFitParameters},
    {828, &TXLAWindow::CmChangeCell},
    {829, &TXLAWindow::CmSuppressBaselineCorrelation},
    {830, &TXLAWindow::CmCalcSofRhSphere},
    {831, &TXLAWindow::CmCalcRhOfSSphere},
    {836, &TXLAWindow::CmTransformSToS20wDistribution},
    {837, &TXLAWindow::CmMouseSliding},
    {867, &TXLAWindow::CmDiagnosticsOutput},
    {868, &TXLAWindow::CmFlagStrongGradients},
    {869, &TXLAWindow::CmKeyboardShortcuts},
    {870, &TXLAWindow::CmModelContiSBimodalFf0PlusDiscrete},
    {872, &TXLAWindow::CmModelContiSScalingLaw},
    {878, &TXLAWindow::CmPlotDataAs3d},
    {879, &TXLAWindow::CmMakeSedimentationMovie},
    {880, &TXLAWindow::CmPlotDataFitRes},
    {881, &TXLAWindow::CmPlotDataFitResDist},
    {882, &TXLAWindow::CmPlotSizeShapeDistribution},
    {883, &TXLAWindow::CmPlotTriangulatedStructure},
    {887, &TXLAWindow::CmModelFMScalingLaw},
    {890, &TXLAWindow::CmModelDlsCumulants},
    {874, &TXLAWindow::CmMinimizeTimeToEq},
    {875, &TXLAWindow::CmEstimateEqRotorSpeeds},
    {876, &TXLAWindow::CmStartHydroPro},
    {877, &TXLAWindow::CmToggleExportMatrices},
    {885, &TXLAWindow::CmExtractSValueFromBemine},
    {611, &TXLAWindow::CmLammEquationParameters},
    {886, &TXLAWindow::CmMirrorImage},
    {889, &TXLAWindow::CmCalcDiffusionalSpreadRatio},
    {894, &TXLAWindow::CmAlwaysLoadG2},
    {895, &TXLAWindow::CmCalcVbarFromSequence},
    {896, &TXLAWindow::CmTransformEquilibriumMStar},
    {897, &TXLAWindow::CmMakeDlsDynamics7},
    {898, &TXLAWindow::CmToggleG1G2},
    {899, &TXLAWindow::CmPylixDistributionPlot},
    {900, &TXLAWindow::CmPylixDataFitResidualsPlot},
    {901, &TXLAWindow::CmPylixPlot},
    {902, &TXLAWindow::CmCheckTimestamps},
    {903, &TXLAWindow::CmSortFluorescenceData},
    {905, &TXLAWindow::CmSignalMagnificationGradient},
    {906, &TXLAWindow::CmNonlinearDetection},
    {907, &TXLAWindow::CmSignalMagnificationGradient},
    {908, &TXLAWindow::CmNonlinearDetection},
    {909, &TXLAWindow::CmSignalMagnificationDrift},
    {910, &TXLAWindow::CmSignalMagnificationDrift},
    {911, &TXLAWindow::CmSignalRadialConvolution},
    {912, &TXLAWindow::CmSignalRadialConvolution},
    {913, &TXLAWindow::CmExcitationShadow},
    {914, &TXLAWindow::CmExcitationShadow},
    {915, &TXLAWindow::CmFloTools},
    {917, &TXLAWindow::CmAverageScans},
    {918, &TXLAWindow::CmCopyLncData},
    {919, &TXLAWindow::CmCopyMstarData},
    {920, &TXLAWindow::CmCopyMavgData},
    {922, &TXLAWindow::CmRestoreTimeAndW2t},
    {925, &TXLAWindow::CmJohnstonOgstonSignalDepletion},
    {927, &TXLAWindow::CmUndoRotorStretch},
    {928, &TXLAWindow::CmConvertSpeedStepsEqu},
    {943, &TXLAWindow::CmShowResidualsHistogram},
    {945, &TXLAWindow::CmCopyResidualsHistogram},
    {946, &TXLAWindow::CmShowRotorSpeedPlot},
    {947, &TXLAWindow::CmCreateSpeedsteps},
    {949, &TXLAWindow::CmLoadRawMultiSpeedData},
    {950, &TXLAWindow::CmModelHybridCsLsg},
    {952, &TXLAWindow::CmErrorPropagationToSw},
};

// Searches the list above and not the command table, so that comparing it with IsCommandBuilt sets
// two independent sources against each other.
bool IsBuilt(int id) {
    return std::any_of(std::begin(kBuilt), std::end(kBuilt),
                       [id](const BuiltCommand& b) { return b.id == id; });
}

// Visits an item before the items of its popup, to any depth; the recursion ends at items whose
// popup is empty. Entries that open a popup and entries with id 0 are visited too, so callers that
// want commands alone have to filter.
void ForEachItem(const std::vector<MenuItem>& items,
                 const std::function<void(const MenuItem&)>& f) {
    for (const MenuItem& item : items) {
        f(item);
        ForEachItem(item.popup, f);
    }
}

TEST(CommandTable, HoldsEveryCommandOnceWithItsHelpTest) {
    // A new command changes both counts and needs its id in kAllCommands. It needs one in
    // kWithoutHelpTest as well if it is to act while the help mode is on.
    EXPECT_EQ(std::size(kAllCommands), 265u);
    EXPECT_EQ(CommandTable().size(), 265u);
    std::set<int> seen;
    for (const CommandRow& entry : CommandTable()) {
        // insert() reports false in second for an id already seen, which catches a second row for
        // one command even when the total is still right.
        EXPECT_TRUE(seen.insert(entry.id).second) << "twice: " << entry.id;
    }
    const std::set<int> noHelp(std::begin(kWithoutHelpTest), std::end(kWithoutHelpTest));
    for (int id : kAllCommands) {
        const CommandRow* entry = FindCommand(id);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << id;
        // The help test is the rule and its absence the exception: a row outside kWithoutHelpTest
        // must have helpTest set. So 243 must have it and 594 must not.
        EXPECT_EQ(entry->helpTest, !noHelp.contains(id)) << id;
    }
    // An id outside the table gives a null pointer, which callers have to check before they use
    // the row.
    EXPECT_EQ(FindCommand(24310), nullptr);
}

TEST(CommandTable, BuiltCommandsReachTheirHandlersAndTheOthersHaveNone) {
    for (const BuiltCommand& built : kBuilt) {
        const CommandRow* entry = FindCommand(built.id);
        ASSERT_NE(entry, nullptr);
        // Comparing the pointers catches a row wired to the wrong handler, which a check for a
        // mere handler would let through.
        EXPECT_TRUE(entry->handler == built.handler) << built.id;
    }
    // This goes over the full list and not over kBuilt, so it also fails when a command gains a
    // handler in the table without an entry in kBuilt.
    for (int id : kAllCommands) {
        EXPECT_EQ(IsCommandBuilt(id), IsBuilt(id)) << id;
    }
}

TEST(MainMenu, HasTwelveEntriesEighteenSubPopupsAndAnItemForTheMenuCommands) {
    const std::vector<MenuItem> menu = MainMenu();
    std::vector<std::string> top;
    for (const MenuItem& item : menu) {
        top.push_back(item.text);
    }
    // The texts are compared in order and with their & marks, which set the underlined access
    // keys, so moving an entry or changing its access key fails here as well as renaming it.
    EXPECT_EQ(top, (std::vector<std::string>{"&Data", "&Copy", "D&isplay", "M&odel", "&Parameters",
                                             "&Run", "&Fit", "&Generate", "Statistics", "&Options",
                                             "Plot", "&Help"}));
    int subPopups = 0;
    // A multiset, because some commands have more than one item. A plain set would drop the
    // repeats and the total would not show them.
    std::multiset<int> items;
    for (const MenuItem& entry : menu) {
        // Starts from the entry's popup and not from the entry itself, so the twelve top entries
        // are not counted among the sub-popups.
        ForEachItem(entry.popup, [&](const MenuItem& item) {
            if (!item.popup.empty()) {
                ++subPopups;
            } else if (item.id != 0) {
                // Only items that open no popup and carry an id are counted; id 0 stands for no
                // command and is left out.
                items.insert(item.id);
            }
        });
        // A top entry with an id of its own is a command as well, and the walk over its popup has
        // not visited it.
        if (entry.id != 0) {
            items.insert(entry.id);
        }
    }
    EXPECT_EQ(subPopups, 18);
    // Items are counted here, not commands: each of the five ids checked below accounts for two of
    // the 221.
    EXPECT_EQ(items.size(), 221u);
    for (int twice : {904, 923, 927, 928, 272}) {
        EXPECT_EQ(items.count(twice), 2u) << twice;
    }
    for (int id : items) {
        // An item whose id has no row could be chosen but would lead to no command.
        EXPECT_NE(FindCommand(id), nullptr) << id;
    }
    // Inserted at run time only.
    for (int id : {915, 918, 919, 920}) {
        // The commands still have their rows, and 915 also has a key of its own, Alt+F, so their
        // absence from this menu does not make them unknown to the table.
        EXPECT_EQ(items.count(id), 0u) << id;
    }
}

TEST(MainMenu, TextsSplitAtSlashesAreWholeItems) {
    std::map<int, std::string> texts;
    // Items with the same id overwrite each other, and the last one visited stays. An id that is
    // not in the menu reads as an empty text below, which then fails the comparison.
    ForEachItem(MainMenu(), [&](const MenuItem& item) { texts[item.id] = item.text; });
    EXPECT_EQ(texts[548], "Continuous c(s) with bimodal f/f0");
    EXPECT_EQ(texts[870], "Continuous c(s) with bimodal f/f0 and 1 discrete component");
    EXPECT_EQ(texts[602], "Continuous c(s) with fix f/f0 and floating vbar");
    EXPECT_EQ(texts[293], "extrapolate area fractions of ls-g*(s) vs 1/sqrt(time)");
    EXPECT_EQ(texts[950], "hybrid c(s)/ls-g*(s)");
    // The part after the tab is the key shown beside the item. It is only text: the key works
    // through the accelerator list, where Ctrl+L maps to 200, so the two have to be changed
    // together.
    EXPECT_EQ(texts[200], "&Load New Files\t^L");
}

TEST(MainMenu, StartsWithItsCheckMarksAndOneGrayedItem) {
    const std::set<int> checked = {232, 209, 504, 943, 198, 217, 295,
                                   247, 868, 505, 506, 609, 594, 610};
    ForEachItem(MainMenu(), [&](const MenuItem& item) {
        // Tested in both directions: a listed item must be checked and an unlisted one must not
        // be. An item with id 0 is unlisted, so it has to be unchecked as well.
        EXPECT_EQ(item.checked, checked.contains(item.id)) << item.text;
        EXPECT_EQ(item.grayed, item.id == 231) << item.text;
    });
}

TEST(MainMenu, AcceleratorsMapTheirKeysToTheirCommands) {
    struct Key {
        char key;
        bool alt;
        int command;
    };
    const Key expected[] = {
        {'A', false, 226}, {'B', false, 552}, {'C', false, 646}, {'D', false, 518},
        {'E', false, 579}, {'F', false, 215}, {'G', false, 901}, {'I', false, 456},
        {'L', false, 200}, {'M', false, 608}, {'N', false, 519}, {'O', false, 517},
        {'P', false, 212}, {'R', false, 213}, {'S', false, 203}, {'U', false, 827},
        {'W', false, 529}, {'X', false, 633}, {'F', true, 915},  {'G', true, 611},
        {'I', true, 542},  {'M', true, 837},
    };
    const std::vector<platform::Accel> accelerators = MainAccelerators();
    // The key and modifier pairs in the list are all different, so equal sizes together with a
    // match for each pair leave no room for an extra accelerator.
    ASSERT_EQ(accelerators.size(), std::size(expected));
    for (const Key& k : expected) {
        const auto found = std::find_if(accelerators.begin(), accelerators.end(), [&](auto& a) {
            // An accelerator uses either Ctrl or Alt, not both, and no Shift. For Ctrl+A, alt is
            // false and ctrl has to be true.
            return a.key == k.key && a.alt == k.alt && a.ctrl == !k.alt && !a.shift;
        });
        ASSERT_NE(found, accelerators.end()) << k.key << (k.alt ? " alt" : " ctrl");
        EXPECT_EQ(found->command, k.command) << k.key;
        EXPECT_NE(FindCommand(found->command), nullptr);
    }
}

using CommandDispatch = ShellFixture;

TEST_F(CommandDispatch, TheWindowGraysTheItemsOfCommandsNotBuiltYet) {
    MakeWindow();
    // Save Intensity Data as Absorbance Data (231) starts grayed until
    // intensity data are loaded.
    constexpr int kGrayedUntilIntensityData = 231;
    ForEachItem(menu().menu(), [&](const MenuItem& item) {
        if (item.id != 0 && item.id != kGrayedUntilIntensityData) {
            // MainMenu() itself grays 231 alone, as the test of its check marks shows, so the
            // graying of items without a handler comes on top of it. An item must be enabled
            // exactly when kBuilt lists its command.
            EXPECT_EQ(!item.grayed, IsBuilt(item.id)) << item.id << " " << item.text;
        }
    });
    // 231 is in kBuilt, so the rule above would want it enabled; it is left out there and tested
    // here on its own.
    EXPECT_FALSE(menu().isEnabled(kGrayedUntilIntensityData));
    // The window's menu must carry as many accelerators as the list in the test above has keys.
    EXPECT_EQ(menu().accelerators().size(), 22u);
}

TEST_F(CommandDispatch, CommandsNotBuiltYetDoNothing) {
    MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    // Taken after the window is set up, since only the change from here on matters. An unchanged
    // count shows that the commands asked for no redraw, which the transcript is not asked about
    // here.
    const int invalidated = menu().invalidateCount();
    for (int id : kAllCommands) {
        if (!IsBuilt(id)) {
            Command(id);
        }
    }
    // An id without any row has to be ignored just like a row without a handler.
    Command(24310);
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
    EXPECT_EQ(menu().invalidateCount(), invalidated);
}

TEST_F(CommandDispatch, WindowMessagesReachTheirHandlers) {
    TXLAWindow& w = MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    const int invalidated = menu().invalidateCount();
    platform::Message size;
    size.kind = platform::Msg::Size;
    size.size = {800, 600};
    session.post(size);
    session.dispatchPending(w);
    // A change of size must ask for exactly one redraw. The message is dispatched on its own,
    // before the others are queued, so that the count belongs to it alone.
    EXPECT_EQ(menu().invalidateCount(), invalidated + 1);

    // Without data, the mouse and key messages and those whose handlers come
    // later pass without effect.
    for (platform::Msg kind :
         {platform::Msg::KeyDown, platform::Msg::Char, platform::Msg::LButtonDown,
          platform::Msg::LButtonUp, platform::Msg::RButtonDown, platform::Msg::RButtonUp,
          platform::Msg::MouseMove, platform::Msg::RButtonDblClk, platform::Msg::LButtonDblClk,
          platform::Msg::DropFiles, platform::Msg::Timer}) {
        // The same code goes into each message, though it means something only to the key
        // messages, so one loop can cover them and the mouse, drop and timer messages.
        platform::Message m;
        m.kind = kind;
        m.code = 'A';
        session.post(m);
    }
    session.dispatchPending(w);
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
    EXPECT_EQ(w.bHelpMode, 0);

    // F1 over the highlighted "Old Filename Convention": its help, not its action.
    platform::Message idle;
    idle.kind = platform::Msg::EnterIdle;
    idle.code = 243;
    idle.flags = platform::ModF1Held;
    session.post(idle);
    // The answer is queued before the dispatch because the box comes up while the message is
    // handled. Answering no ends the matter there, without opening the page.
    session.answer(platform::IdNo, "On-line help");
    session.dispatchPending(w);
    // The flag is what command 243 toggles. Still 0, it shows that the request brought up the help
    // and did not run the command.
    EXPECT_EQ(bOldFilenameConvention, 0);
    EXPECT_EQ(w.bHelpMode, 0);
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);

    // Idle without F1, or with no item highlighted, is no help request.
    idle.flags = 0;
    // Each of the two messages lacks one condition: the first has item 243 but no F1, the second
    // has F1 but item 0. The transcript is not cleared in between, so the count of one box below
    // is still the box from before.
    session.post(idle);
    idle.flags = platform::ModF1Held;
    idle.code = 0;
    session.post(idle);
    session.dispatchPending(w);
    EXPECT_EQ(w.bHelpMode, 0);
    EXPECT_EQ(bOldFilenameConvention, 0);
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
}

TEST_F(CommandDispatch, InHelpModeACommandWithTheHelpTestShowsTheHelpInstead) {
    TXLAWindow& w = MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    w.bHelpMode = 1;
    session.answer(platform::IdNo, "On-line help");
    // 243 has the help test, so with the mode on it must bring up the prompt and leave its own
    // setting alone.
    Command(243);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "HELP");
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
    // The folder and the page are joined without a separator, so szProgramFolder has to end with
    // one.
    EXPECT_EQ(boxes[0].text, "On-line help is available at file://" + szProgramFolder +
                                 "help/index.html\nConnect?");
    EXPECT_EQ(bOldFilenameConvention, 0);
    // The mode serves one command and is then off, even when the user declines the help. That is
    // why the same command acts when it is sent again below.
    EXPECT_EQ(w.bHelpMode, 0);

    // Without help mode the command acts.
    Command(243);
    EXPECT_EQ(bOldFilenameConvention, 1);
    EXPECT_TRUE(menu().isChecked(243));
}

TEST_F(CommandDispatch, InHelpModeACommandWithoutTheHelpTestActsAndKeepsTheMode) {
    TXLAWindow& w = MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    w.bHelpMode = 1;
    // The command asks two questions, and the answers are queued in the order in which it asks
    // them: first whether to play sounds, then whether to keep the choice as the default.
    session.answer(platform::IdYes, "Play Sounds?").answer(platform::IdNo, "save as default");
    Command(594);
    EXPECT_EQ(bPlaySounds, 1);
    EXPECT_EQ(w.bHelpMode, 1);

    // The next command with the help test shows the help.
    session.answer(platform::IdNo, "On-line help");
    // The mode left on by 594 is used up here. bRegTikhonov stays 0 because the prompt took the
    // place of the command's action.
    Command(294);
    EXPECT_EQ(bRegTikhonov, 0);
    EXPECT_EQ(w.bHelpMode, 0);
}

TEST_F(CommandDispatch, CommandsNotBuiltYetStillTakeTheHelpTest) {
    TXLAWindow& w = MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    w.bHelpMode = 1;
    Command(827);  // no help test: it acts (here: says no data are loaded), the mode stays
    EXPECT_TRUE(session.shownBox("no data are loaded"));
    EXPECT_EQ(w.bHelpMode, 1);
    // Drops the box about missing data, so that the count of one below stands for the help prompt
    // alone.
    session.clearTranscript();
    session.answer(platform::IdNo, "On-line help");
    // 201 is not in kWithoutHelpTest, so in the same mode that 827 left on it gives the prompt and
    // switches the mode off.
    Command(201);
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
    EXPECT_EQ(w.bHelpMode, 0);
}

TEST_F(CommandDispatch, HelpPromptOpensTheShippedPage) {
    TXLAWindow& w = MakeSetUpWindowWithoutStartup();
    std::filesystem::create_directory(szProgramFolder + "help");
    // The page has to exist before the command runs, because a missing one leads to a message
    // instead of an opened address. Its content does not matter here.
    WriteFile(szProgramFolder + "help/index.html", "<html></html>");
    session.clearTranscript();
    session.answer(platform::IdYes, "Connect?");
    // 268 is sent with the help mode off and asks the same question that a command with the help
    // test brings up in help mode.
    Command(268);
    const auto opened = session.events(Event::Kind::OpenUrl);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, "file://" + szProgramFolder + "help/index.html");

    // The help command leaves the help mode alone.
    w.bHelpMode = 1;
    session.answer(platform::IdNo, "Connect?");
    // 249 shows the prompt as its own action and has no help test. After it the mode is still on,
    // so the next command with the help test would show the help again.
    Command(249);
    EXPECT_EQ(w.bHelpMode, 1);
}

TEST_F(CommandDispatch, MissingHelpPageIsReported) {
    MakeSetUpWindowWithoutStartup();
    session.clearTranscript();
    session.answer(platform::IdYes, "Connect?");
    // This test writes no page, unlike the one before, and relies on the program folder having
    // none. After a yes, the user must get a message with the full path and no address may be
    // opened.
    Command(268);
    EXPECT_TRUE(session.events(Event::Kind::OpenUrl).empty());
    EXPECT_TRUE(session.shownBox("could not find " + szProgramFolder + "help/index.html"));
}

}  // namespace

TEST_F(CommandDispatch, TheHiddenSoundCommandPlaysTheBeerCue) {
    MakeSetUpWindowWithoutStartup();
    // Set directly, so that the test need not answer the questions of command 594, which sets the
    // same flag.
    bPlaySounds = 1;
    session.clearTranscript();
    Command(597);
    const auto sounds = session.events(platform::headless::Event::Kind::Sound);
    ASSERT_EQ(sounds.size(), 1u);
    // Only the end of the path is compared, since the folder before it depends on where the test
    // runs.
    EXPECT_TRUE(sounds[0].text.ends_with("/sounds/beer.wav")) << sounds[0].text;
    // The flag is a global that outlives the window, so it is switched off again for what runs
    // next.
    bPlaySounds = 0;
}
