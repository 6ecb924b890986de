// The user settings kept in the preference file "velmorparams.ini", with
// their built-in defaults, and the other switches of the main window's
// preference and diagnostics commands. The analyses of several subsystems
// read them; the preference file and the commands write them.
#pragma once

#include <cstdint>

// Radial resolution of the common grid in cm (entry 1).
extern float fRadialResolution;
// Refresh the residuals bitmap, residuals plot, data plot and distribution
// plot while a fit runs (entries 2 to 5).
extern std::uint8_t bUpdateBitmapDuringFit;
extern std::uint8_t bUpdateResidPlotDuringFit;
extern std::uint8_t bUpdateDataPlotDuringFit;
extern std::uint8_t bUpdateDistPlotDuringFit;
// Scan colours as a temperature ramp by time (entry 7).
extern std::uint8_t bScanColorFromTime;
// Wizard and information messages (entry 8).
extern std::uint8_t bWizardMessages;
// Regularization of the distributions: exactly one is set (entry 9).
extern std::uint8_t bRegMaxEnt;
extern std::uint8_t bRegTikhonov;
extern std::uint8_t bRegShowBoth;
// c(s) integration ranges taken from the integration-range file (entry 10).
extern std::uint8_t bIntegrRangesFromFile;
// Normal equations on several threads, and how many (entry 11).
extern std::uint8_t bUseMultipleThreads;
extern int nNEQThreads;
// The optimizer of the fits: exactly one is selected (entry 12).
struct FitControlRecord {
    std::uint8_t bAlgSimplex = 1;
    std::uint8_t bAlgAnnealing = 0;
    std::uint8_t bAlgML = 0;
    std::uint8_t bFitTINoise = 0;  // time-invariant noise is solved for in the fits
    // The ranges within which the fits may vary the meniscus and the bottom (cm).
    float fMeniscusMin = 5.8f;
    float fMeniscusMax = 6.6f;
    float fBottomMin = 7.1f;
    float fBottomMax = 7.3f;
};
extern FitControlRecord FitControl;
// Suppress the baseline correlation in maximum-entropy regularization (entry 13).
extern std::uint8_t bSuppressBaselineCorrMaxEnt;
// Threads of the Lamm-equation solutions (entry 14).
extern int nLammThreads;
// Least time in seconds between two plot refreshes during a fit (entry 15).
extern float fMaxUpdateInterval;
// Load light-scattering data as g(2)-1 (entry 16).
extern std::uint8_t bAlwaysLoadG2;
// Check recorded elapsed times against the files' time stamps, and the
// correction factor above which a time is corrected (entries 17 and 18).
extern std::uint8_t bCheckTimeStamps;
extern double dTimestampThreshold;
// Propagate the residuals' error to sw in the integration ranges (entry 19).
extern std::uint8_t bErrorPropagationSw;

// Temporary parameter and notes files are named after the data file.
extern std::uint8_t bOldFilenameConvention;
// Diagnostics written to log files, and the switches of the Lamm solver's
// own logs that follow it.
extern std::uint8_t bDiagnosticsOutput;
extern std::uint8_t bLammDiagnostics;
extern std::uint8_t bThreadDiagnostics;
// The distribution run writes its normal equations and solution to files.
extern std::uint8_t bExportMatrices;
