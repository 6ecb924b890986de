// Keeps the program's settings, paths and menu flags as a test found them
// and gives them back at its end, so that tests which read preference files
// or run commands leave no trace for the next test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "app/window/integrate_button.h"
#include "app/window/menu_changes.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_transforms.h"
#include "equilibrium/planner_params.h"
#include "numerics/sound_cues.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

class AppGlobalsGuard {
  public:
    AppGlobalsGuard() = default;
    ~AppGlobalsGuard() {
        fRadialResolution = radialResolution_;
        bUpdateBitmapDuringFit = updateBitmap_;
        bUpdateResidPlotDuringFit = updateResid_;
        bUpdateDataPlotDuringFit = updateData_;
        bUpdateDistPlotDuringFit = updateDist_;
        bPlaySounds = playSounds_;
        bScanColorFromTime = scanColor_;
        bWizardMessages = wizard_;
        bRegMaxEnt = regMaxEnt_;
        bRegTikhonov = regTikhonov_;
        bRegShowBoth = regBoth_;
        bIntegrRangesFromFile = integrRanges_;
        bUseMultipleThreads = multipleThreads_;
        nNEQThreads = neqThreads_;
        FitControl = fitControl_;
        bSuppressBaselineCorrMaxEnt = suppressBaseline_;
        nLammThreads = lammThreads_;
        fMaxUpdateInterval = updateInterval_;
        bAlwaysLoadG2 = loadG2_;
        bCheckTimeStamps = checkTimeStamps_;
        bSiblingMissingNoted = siblingNoted_;
        dTimestampThreshold = threshold_;
        bErrorPropagationSw = errorPropagation_;
        bOldFilenameConvention = oldFilenames_;
        bDiagnosticsOutput = diagnostics_;
        bLammDiagnostics = lammDiagnostics_;
        bThreadDiagnostics = threadDiagnostics_;
        bExportMatrices = exportMatrices_;
        bWriteScanRms = writeScanRms_;
        szProgramFolder = programFolder_;
        szShippedFolder = shippedFolder_;
        szSettingsFolder = settingsFolder_;
        szPrefsFile = prefsFile_;
        szLammPrefsFile = lammPrefsFile_;
        szPlannerPrefsFile = plannerPrefsFile_;
        TimeToEqParams = timeToEqParams_;
        bPlannerParamsSaved = plannerParamsSaved_;
        szLastFolderFile = lastFolderFile_;
        szViscosityFile = viscosityFile_;
        szDensityFile = densityFile_;
        szIntegrRangeFile = integrRangeFile_;
        szIntegrRangeFile2 = integrRangeFile2_;
        szCorvaneExe = corvaneExe_;
        szTempFolder = tempFolder_;
        szDistribScratch = distribScratch_;
        szInitialDataFolder = initialDataFolder_;
        // A folder a test loaded from goes with the test's session; the next
        // test's files would be written there.
        szDataFolder = dataFolder_;
        bEqCopyItemsInserted = eqCopyItems_;
        bFloToolsItemInserted = floTools_;
        nScans = scans_;
        // The step of the last load, which the next load's prompt offers.
        nLoadEveryNth = loadStep_;
        bFluorescenceData = fluorescence_;
        bIntensityData = intensity_;
        bAbsorbanceData = absorbance_;
        bInterferenceData = interference_;
        szSoundVariantPath = soundVariantPath_;
        std::copy(std::begin(soundFiles_), std::end(soundFiles_), szSoundFiles);
        // A rectangle armed in the distribution plot (Integrate or a zoom
        // that no drag ended) would turn the next test's Integrate into the
        // press that disarms it.
        bDistRectangleMode = distRectangle_;
        bZoomDistOnRelease = zoomDist_;
        bIntegrationRangeRequested = integrationRange_;
        bRubberBandActive = rubberBand_;
        bRubberBandInDataPlot = rubberBandInData_;
        bRubberBandInDistPlot = rubberBandInDist_;
        // A distribution a test left transformed would have the next test's
        // Integrate and peak labels refused.
        bDistributionTransformed = distributionTransformed_;
        bDistributionInStokesRadii = distributionInStokesRadii_;
        // The data marks a test chose would draw the next test's scans.
        nCurrentSymbolSize = symbolSize_;
        bDataLinesMode = dataLines_;
        // The result plots a planner run leaves over the data plot would take
        // the next test's clicks there; start-up shows none.
        FreeAuxiliaryDisplay();
    }
    AppGlobalsGuard(const AppGlobalsGuard&) = delete;
    AppGlobalsGuard& operator=(const AppGlobalsGuard&) = delete;

  private:
    float radialResolution_ = fRadialResolution;
    std::uint8_t updateBitmap_ = bUpdateBitmapDuringFit;
    std::uint8_t updateResid_ = bUpdateResidPlotDuringFit;
    std::uint8_t updateData_ = bUpdateDataPlotDuringFit;
    std::uint8_t updateDist_ = bUpdateDistPlotDuringFit;
    std::uint8_t playSounds_ = bPlaySounds;
    std::uint8_t scanColor_ = bScanColorFromTime;
    std::uint8_t wizard_ = bWizardMessages;
    std::uint8_t regMaxEnt_ = bRegMaxEnt;
    std::uint8_t regTikhonov_ = bRegTikhonov;
    std::uint8_t regBoth_ = bRegShowBoth;
    std::uint8_t integrRanges_ = bIntegrRangesFromFile;
    std::uint8_t multipleThreads_ = bUseMultipleThreads;
    int neqThreads_ = nNEQThreads;
    FitControlRecord fitControl_ = FitControl;
    std::uint8_t suppressBaseline_ = bSuppressBaselineCorrMaxEnt;
    int lammThreads_ = nLammThreads;
    float updateInterval_ = fMaxUpdateInterval;
    std::uint8_t loadG2_ = bAlwaysLoadG2;
    std::uint8_t checkTimeStamps_ = bCheckTimeStamps;
    std::uint8_t siblingNoted_ = bSiblingMissingNoted;
    double threshold_ = dTimestampThreshold;
    std::uint8_t errorPropagation_ = bErrorPropagationSw;
    std::uint8_t oldFilenames_ = bOldFilenameConvention;
    std::uint8_t diagnostics_ = bDiagnosticsOutput;
    std::uint8_t lammDiagnostics_ = bLammDiagnostics;
    std::uint8_t threadDiagnostics_ = bThreadDiagnostics;
    std::uint8_t exportMatrices_ = bExportMatrices;
    std::uint8_t writeScanRms_ = bWriteScanRms;
    std::string programFolder_ = szProgramFolder;
    std::string shippedFolder_ = szShippedFolder;
    std::string settingsFolder_ = szSettingsFolder;
    std::string prefsFile_ = szPrefsFile;
    std::string lammPrefsFile_ = szLammPrefsFile;
    std::string plannerPrefsFile_ = szPlannerPrefsFile;
    TimeToEqParamsRecord timeToEqParams_ = TimeToEqParams;
    std::uint8_t plannerParamsSaved_ = bPlannerParamsSaved;
    std::string lastFolderFile_ = szLastFolderFile;
    std::string viscosityFile_ = szViscosityFile;
    std::string densityFile_ = szDensityFile;
    std::string integrRangeFile_ = szIntegrRangeFile;
    std::string integrRangeFile2_ = szIntegrRangeFile2;
    std::string corvaneExe_ = szCorvaneExe;
    std::string tempFolder_ = szTempFolder;
    std::string distribScratch_ = szDistribScratch;
    std::string initialDataFolder_ = szInitialDataFolder;
    std::string dataFolder_ = szDataFolder;
    bool eqCopyItems_ = bEqCopyItemsInserted;
    bool floTools_ = bFloToolsItemInserted;
    int scans_ = nScans;
    int loadStep_ = nLoadEveryNth;
    std::uint8_t fluorescence_ = bFluorescenceData;
    std::uint8_t intensity_ = bIntensityData;
    std::uint8_t absorbance_ = bAbsorbanceData;
    std::uint8_t interference_ = bInterferenceData;
    bool distRectangle_ = bDistRectangleMode;
    bool zoomDist_ = bZoomDistOnRelease;
    bool integrationRange_ = bIntegrationRangeRequested;
    bool rubberBand_ = bRubberBandActive;
    bool rubberBandInData_ = bRubberBandInDataPlot;
    bool rubberBandInDist_ = bRubberBandInDistPlot;
    std::uint8_t distributionTransformed_ = bDistributionTransformed;
    std::uint8_t distributionInStokesRadii_ = bDistributionInStokesRadii;
    int symbolSize_ = nCurrentSymbolSize;
    std::uint8_t dataLines_ = bDataLinesMode;
    std::optional<std::string> soundVariantPath_ = szSoundVariantPath;
    std::string soundFiles_[kSoundCueCount] = {szSoundFiles[0], szSoundFiles[1], szSoundFiles[2],
                                               szSoundFiles[3], szSoundFiles[4], szSoundFiles[5],
                                               szSoundFiles[6], szSoundFiles[7]};
};
