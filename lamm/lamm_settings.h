// The settings of one per-species Lamm solver: every value its settings
// operations store, with the defaults of a new solver. They are plain values
// (and pointers the caller keeps alive), so a template's settings are copied
// into a worker's solver by one assignment; the arrays the solver owns are
// kept outside this record and copied deeply.
//
// Units: radii in cm, times in s, s in S, D in cm^2/s, rotor speeds in rpm,
// rates entered per hour and stored per second.
#pragma once

#include <cstdint>

class TXLAWindow;
class LivePlot;
struct ScanHeader;

struct LammSettings {
    // --- species and cell -----------------------------------------------------
    double fC0 = 0;        // loading concentration (signal units)
    double fBottom = 0;    // cell bottom
    double fMeniscus = 0;  // meniscus
    double fS = 0;         // sedimentation coefficient; negative means flotation
    double fD = 0;         // diffusion coefficient
    float fFitRight = 0;   // fitting limits, right >= left
    float fFitLeft = 0;
    std::uint8_t bGeometryValid = 0;    // result of the last SetGeometryAndSpecies
    std::uint8_t bFitLimitsInside = 0;  // the right fitting limit lies in meniscus..bottom
    int iGeometryError = 0;             // 0 none, 1 meniscus or bottom <= 0, 2 c0 < 0, 3 D < 0
    std::uint8_t bModelSet = 0;
    std::uint8_t bIdealModel = 0;
    std::uint8_t bDiscretizationSet = 0;

    // Concentration-dependent model: chosen and accepted by its own settings.
    std::uint8_t bNonidealScheme = 0;
    std::uint8_t bNonidealModel = 0;
    std::uint8_t bNonidealLoaded = 1;
    std::uint8_t bMultiComponent = 0;

    // --- output description (borrowed from the caller) ------------------------
    TXLAWindow* pWindow = nullptr;
    LivePlot* pLivePlot = nullptr;
    ScanHeader* pScanHeaders = nullptr;  // [1..nScans]
    int nScans = 0;
    int* piScanOrder = nullptr;  // [1..nScans], scan indexes by increasing time
    int iSolutionIndex = 1;
    int iThreadNumber = 0;
    float** ppOutput = nullptr;      // [1..nScans][1..points]
    float* pOutputRadius = nullptr;  // common radii [1..nOutputPoints]
    int nOutputPoints = 0;
    std::uint8_t bPerScanRadii = 0;  // output at each scan's own radii
    float** ppScanRadii = nullptr;   // [1..nScans][1..pnScanPoints[i]]
    int* pnScanPoints = nullptr;     // [1..nScans]
    std::uint8_t bShowProgress = 0;
    std::uint8_t bNoProgressText = 1;
    std::uint8_t bNoProgressText2 = 1;
    // A key pressed on the window thread interrupts the solve. Off for a
    // caller that polls the keyboard itself between solves and needs every
    // solve whole (an interrupted list leaves species unsolved).
    std::uint8_t bKeyInterrupts = 1;

    // --- detection options --------------------------------------------------------
    std::uint8_t bSignalOptions = 0;  // master switch of scanning delay, aperture, time offset
    std::uint8_t bScanningDelay = 0;
    float fScanRate = 2.43f;  // cm/min
    std::uint8_t bFiniteAperture = 0;
    float fApertureWidth = 0.008f;  // cm
    double fTimeOffset = 0;
    std::uint8_t bMagnificationGradient = 0;
    double fMagnificationSlope = 0;  // 1/cm
    std::uint8_t bSignalDrift = 0;
    std::uint8_t bSignalDecay = 0;
    double fDecayRate = 0;  // 1/s
    double fDecayLevel = 1.0;
    std::uint8_t bLinearDrift = 0;
    double fLinearDriftRate = 0;  // 1/s
    std::uint8_t bRadialConvolution = 0;
    double fConvolutionWidth = 0;    // cm
    double fConvolutionRange = 2.0;  // kernel half-range in widths
    std::uint8_t bExcitationShadow = 0;
    double fShadowConeRadius = 0;  // cm

    // --- loading --------------------------------------------------------------------
    std::uint8_t bZoneLoading = 0;
    float fLamellaWidth = 0.1f;
    std::uint8_t bInvertedLoading = 0;

    // --- solvent ----------------------------------------------------------------------
    float fTemperature = 20;  // degrees Celsius
    float fViscosity = 1.0f;  // relative to water at 20 C
    float fDensity = 1.0f;
    float fVbar = 0.73f;
    float fVbarRho = 0.73f;
    float fFrictionalRatio = 1.0f;
    std::uint8_t bInhomogeneousSolvent = 0;
    std::uint8_t bCompressibleSolvent = 0;
    std::uint8_t bLinearSolventGradient = 0;
    std::uint8_t bSedimentingCosolute = 0;
    std::uint8_t bAddWaterCompressibility = 0;
    std::uint8_t bCoComponent = 0;
    double fCompressibility = 0;  // per MPa
    float fVbarSolvated = 0.73f;
    float fBufferDensity = 0.99823f;  // 1 atm
    float fBufferViscosity = 1.0f;    // relative to the standard viscosity
    double fDensityMeniscus = 1.0;
    double fDensityBottom = 1.0;
    double fViscosityMeniscus = 1.0;
    double fViscosityBottom = 1.0;
    double fCosoluteLoading = 0;  // M

    // --- rotor ------------------------------------------------------------------------
    std::uint8_t bRotorAcceleration = 1;
    std::uint8_t bCheckAcceleration = 1;
    double fFinalRpm = 10000;
    std::uint8_t bSpeedSchedule = 0;
    std::uint8_t bScheduleRefused = 0;  // the last schedule offered was invalid
    int nSpeedSteps = 0;
    std::uint8_t bMaxDtGiven = 0;
    double fMaxDtGiven = 0;
    double fStartTime = 0;
    double fInitialDt = 1.0;

    // --- numerical controls ---------------------------------------------------------
    int nGridMin = 100;
    int nGridMax = 2000;
    float fGridFactor = 5.0f;  // grid points per diffusion spread
    std::uint8_t bForceSteep = 0;
    double fSteepThreshold = 1e-4;
    std::uint8_t bSteepTest = 1;
    std::uint8_t bSpreadingGrid = 1;
    std::uint8_t bAutoGrid = 1;
    std::uint8_t bFixedStep = 0;
    int bShowMass = 0;
    double fSteadyTolerance = 1e-6;
    double fFrameS = 1.0;
    std::uint8_t bFrameFollowsSpecies = 1;
    std::uint8_t bRunPastLastScan = 0;
    // Keep diffusion under a speed schedule even where the boundary leaves
    // the fitting window early (the approach to equilibrium needs it).
    std::uint8_t bKeepSmallDiffusion = 0;
    std::uint8_t bAutoScheme = 1;
    double fStepControl = 1.0;
    double fStepControlLow = 0.1;
    double fStepControlHigh = 0.3;
    double fStepControlSetting = 1.0;
    int nGridFixed = 1000;
    std::uint8_t bAltScheme = 0;
    std::uint8_t bMainScheme = 1;
    float fStopLevel = 1e-4f;
    double fRangeThreshold = 1e-6;
    std::uint8_t bMovingRange = 1;
    double fStepRelaxation = 1.0;
    double fStepFactor = 2.0;
    double fSchemeSwitchS = 5.0;
    double fSchemeSwitchSSpread = 60.0;
    std::uint8_t bDebugLog = 0;  // write the diagnostics log; starts as bLammDiagnostics

    // --- radial convolution kernel state (for the common radii) ------------------
    int iRadiiUniformity = -1;  // -1 not yet determined, 1 uniform, 2 not uniform
    int iFirstInside = 0;       // first output index at or beyond the meniscus, 0 none
    int iLastInside = 0;        // last output index at or inside the bottom, 0 none
};
