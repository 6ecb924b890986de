/*
 * Holds the preference globals and the values they have until something writes them.
 */
#include "state/preference_settings.h"

float fRadialResolution = 0.001f;
std::uint8_t bUpdateBitmapDuringFit = 0;
std::uint8_t bUpdateResidPlotDuringFit = 0;
std::uint8_t bUpdateDataPlotDuringFit = 0;
std::uint8_t bUpdateDistPlotDuringFit = 0;
std::uint8_t bScanColorFromTime = 1;
std::uint8_t bWizardMessages = 1;
// Exactly one of these three may be set, so code that sets one must clear the other two.
std::uint8_t bRegMaxEnt = 1;
std::uint8_t bRegTikhonov = 0;
std::uint8_t bRegShowBoth = 0;
std::uint8_t bIntegrRangesFromFile = 0;
std::uint8_t bUseMultipleThreads = 1;
int nNEQThreads = 2;
FitControlRecord FitControl;
std::uint8_t bSuppressBaselineCorrMaxEnt = 1;
int nLammThreads = 2;
float fMaxUpdateInterval = 1.0f;
std::uint8_t bAlwaysLoadG2 = 0;
std::uint8_t bCheckTimeStamps = 1;
// As a factor, 1.001 tolerates 0.1 percent, for example 10 s in 10000 s.
double dTimestampThreshold = 1.001;
std::uint8_t bErrorPropagationSw = 0;

std::uint8_t bOldFilenameConvention = 0;
std::uint8_t bDiagnosticsOutput = 0;
std::uint8_t bLammDiagnostics = 0;
std::uint8_t bThreadDiagnostics = 0;
std::uint8_t bExportMatrices = 0;
