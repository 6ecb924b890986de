/*
 * Takes in the settings of a Lamm equation solver, checks them and derives the values and flags
 * that the grid, convolution and output code work from. The setters build on each other: geometry
 * and species come first, because the solvent, the numerical control, the time offset and the
 * convolution kernel read s, D or the cell's ends. Separate flags record whether geometry, output
 * and discretization are usable. Output arrays, radii and scan headers stay the caller's, while a
 * default scan order, profiles, schedules, coefficients and the kernel belong to the object and
 * are freed with it. Arrays count from 1.
 */
#include "lamm/lamm_ideal.h"

#include <cmath>

#include "numerics/arrays.h"
#include "state/preference_settings.h"

namespace {

// The caller owns the copy and must free it with the same bounds, 1 to n.
double* CopyDoubles(const double* from, int n) {
    double* to = dvector(1, n);
    for (int i = 1; i <= n; ++i) {
        to[i] = from[i];
    }
    return to;
}

}  // namespace

CLammIdeal::CLammIdeal() {
    // Read once per object, so a later change of the preference does not reach a solver that
    // already exists.
    bDebugLog = bLammDiagnostics;
}

CLammIdeal::~CLammIdeal() {
    FreeGrid();
    FreeScanWork();
    // An order passed in by the caller is only borrowed. The object's own one is freed by nScans,
    // which must therefore still be the count it was allocated with.
    if (bOwnScanOrder) {
        free_ivector(piScanOrder, 1, nScans);
    }
    FreeInitialProfile();
    FreeSolventFactors();
    free_dvector(pViscosityCoeffs, 1, nViscosityCoeffs);
    free_dvector(pDensityCoeffs, 1, nDensityCoeffs);
    free_vector(pConvolutionKernel, 1, nConvolutionKernel);
    free_dvector(pSignalFactors, 1, nSignalFactors);
    FreeSchedule();
}

void CLammIdeal::SetIdealModel() {
    bIdealModel = 1;
    bModelSet = 1;
}

// The fitting limits may come in either order. Checks run from the mildest to the last word: a
// negative D replaces the code of a negative c0, which replaces that of a non-positive radius. A
// meniscus beyond the bottom, or a limit outside the cell, clears bGeometryValid but leaves
// iGeometryError at 0, so the flag has to be tested and not just the code.
void CLammIdeal::SetGeometryAndSpecies(double s, double D, double meniscus, double bottom,
                                       double c0, float fitLimitA, float fitLimitB) {
    fS = s;
    fD = D;
    fMeniscus = meniscus;
    fBottom = bottom;
    fC0 = c0;
    fFitRight = fitLimitA > fitLimitB ? fitLimitA : fitLimitB;
    fFitLeft = fitLimitA > fitLimitB ? fitLimitB : fitLimitA;
    iGeometryError = 0;
    const auto inside = [&](float r) { return r >= meniscus && r <= bottom; };
    bGeometryValid = !(meniscus > bottom || meniscus <= 0 || bottom <= 0 || !inside(fFitLeft) ||
                       !inside(fFitRight));
    bFitLimitsInside = inside(fFitRight);
    if (meniscus <= 0 || bottom <= 0) {
        iGeometryError = 1;
    }
    if (c0 < 0) {
        iGeometryError = 2;
        bGeometryValid = 0;
    }
    if (D < 0) {
        iGeometryError = 3;
        bGeometryValid = 0;
    }
}

void CLammIdeal::SetOutput(TXLAWindow* window, LivePlot* plot, ScanHeader* headers, float** out,
                           float* radii, int nPoints, float** scanRadii, int* scanPoints,
                           bool showProgress, int* order, int nScansIn, int solutionIndex,
                           bool noText, bool noText2, bool scanningDelay, float scanRate,
                           bool finiteAperture, float apertureWidth, bool signalOptions) {
    pWindow = window;
    pLivePlot = plot;
    pScanHeaders = headers;
    ppOutput = out;
    pOutputRadius = radii;
    nOutputPoints = nPoints;
    ppScanRadii = scanRadii;
    pnScanPoints = scanPoints;
    bPerScanRadii = scanRadii != nullptr && scanPoints != nullptr;
    bShowProgress = showProgress;
    // This must precede the new nScans, since the old count is the size of the array being freed.
    if (bOwnScanOrder) {
        free_ivector(piScanOrder, 1, nScans);
        bOwnScanOrder = 0;
    }
    nScans = nScansIn;
    piScanOrder = order;
    // Without a given order the scans are taken as they are numbered, through an identity list
    // that this object owns.
    if (order == nullptr && nScans > 0) {
        piScanOrder = ivector(1, nScans);
        for (int i = 1; i <= nScans; ++i) {
            piScanOrder[i] = i;
        }
        bOwnScanOrder = 1;
    }
    iSolutionIndex = solutionIndex;
    bNoProgressText = noText;
    bNoProgressText2 = noText2;
    bScanningDelay = scanningDelay;
    // A rate or aperture width of 0 or less keeps the earlier value; the matching effect is
    // switched off only if that is not positive either.
    if (scanRate > 0) {
        fScanRate = scanRate;
    }
    if (fScanRate <= 0) {
        bScanningDelay = 0;
    }
    bFiniteAperture = finiteAperture;
    if (apertureWidth > 0) {
        fApertureWidth = apertureWidth;
    }
    if (fApertureWidth <= 0) {
        bFiniteAperture = 0;
    }
    bSignalOptions = signalOptions;
    // Comes last, so that it overrides both effects whatever their own switches say.
    if (!signalOptions) {
        bScanningDelay = 0;
        bFiniteAperture = 0;
    }
    const bool commonRadii = radii != nullptr && nPoints > 0;
    bOutputSet =
        headers != nullptr && out != nullptr && nScans > 0 && (commonRadii || bPerScanRadii);
    // The kernel depends on the radii just stored. Building it here as well as in
    // SetRadialConvolution lets those two calls come in either order.
    if (bRadialConvolution) {
        CheckUniformRadii();
        BuildConvolutionKernel();
    }
}

// Moves the solver to another species and output without touching headers, scan order or signal
// options, which must already be in place. The frictional ratio is not derived again; SetSolvent
// does that from the new s and D.
void CLammIdeal::SetSpecies(double s, double D, float** out, float* radii, int nPoints,
                            float** scanRadii, int* scanPoints) {
    fS = s;
    fD = D;
    ppOutput = out;
    pOutputRadius = radii;
    nOutputPoints = nPoints;
    ppScanRadii = scanRadii;
    pnScanPoints = scanPoints;
    bPerScanRadii = scanRadii != nullptr && scanPoints != nullptr;
    bOutputSet = out != nullptr && ((radii != nullptr && nPoints > 0) || bPerScanRadii);
    if (bRadialConvolution) {
        CheckUniformRadii();
        BuildConvolutionKernel();
    }
}

void CLammIdeal::SetNumericalControl(
    int minPoints, int maxPoints, float gridFactor, bool forceSteep, double steepThreshold,
    bool steepTest, bool spreadingGrid, bool autoGrid, float frictionalRatio,
    bool rotorAcceleration, bool fixedStep, int showMass, double steadyTolerance, double frameS,
    bool frameFollowsSpecies, bool runPastLastScan, bool autoScheme, double tolerance, double low,
    double high, double toleranceSetting, int fixedPoints, int /*spare*/, bool altScheme,
    bool mainScheme, float stopLevel, double rangeThreshold, bool movingRange,
    double stepRelaxation, double stepFactor, double switchS, double switchSSpread) {
    // Sizes and factors that are not positive keep the earlier value, unlike the plain assignments
    // among them.
    if (minPoints > 0) {
        nGridMin = minPoints;
    }
    if (maxPoints > 0) {
        nGridMax = maxPoints;
    }
    if (gridFactor > 0) {
        fGridFactor = gridFactor;
    }
    bForceSteep = forceSteep;
    if (steepThreshold > 0) {
        fSteepThreshold = steepThreshold;
    }
    bSteepTest = steepTest;
    bSpreadingGrid = spreadingGrid;
    bAutoGrid = autoGrid;
    fFrictionalRatio = frictionalRatio;
    bRotorAcceleration = rotorAcceleration;
    bFixedStep = fixedStep;
    bShowMass = showMass;
    fSteadyTolerance = steadyTolerance;
    fFrameS = frameS;
    bFrameFollowsSpecies = frameFollowsSpecies;
    bRunPastLastScan = runPastLastScan;
    bAutoScheme = autoScheme;
    fStepControl = tolerance;
    fStepControlLow = low;
    fStepControlHigh = high;
    fStepControlSetting = toleranceSetting;
    nGridFixed = fixedPoints;
    bAltScheme = altScheme;
    bMainScheme = mainScheme;
    // The two layouts exclude each other and the main one wins. With neither set, LayOutGrid puts
    // the radii at the midpoints of equal cells.
    if (bAltScheme && bMainScheme) {
        bAltScheme = 0;
    }
    fStopLevel = stopLevel;
    fRangeThreshold = rangeThreshold;
    bMovingRange = movingRange;
    fStepRelaxation = stepRelaxation;
    fStepFactor = stepFactor;
    fSchemeSwitchS = switchS;
    fSchemeSwitchSSpread = switchSSpread;
    // Linear elements need at least three points; a smaller grid would be
    // laid out over too few slots.
    constexpr int kLeastGrid = 3;
    const bool gridSizesValid = nGridFixed >= kLeastGrid && nGridMin >= kLeastGrid;
    // Both sizes must be valid, whichever is used later: 2 fixed points fail even with a minimum
    // of 100. A diffusing species also needs a positive frictional ratio, so D has to be set
    // before this call.
    bDiscretizationSet = !(frictionalRatio <= 0 && fD > 0) && gridSizesValid;
}

// Derives the frictional ratio f/f0, with f0 the friction of a compact sphere of the same mass.
// For s = 4.3, D = 6e-7, 20 degrees, vbar 0.73, density 1 and viscosity 1, M is about 64700 g/mol,
// R0 2.66e-9 m and the ratio about 1.35. SetNumericalControl stores its own argument in the same
// field, so the later call wins.
void CLammIdeal::SetSolvent(double temperature, double vbar, double density, double viscosity) {
    fTemperature = static_cast<float>(temperature);
    fVbar = static_cast<float>(vbar);
    fDensity = static_cast<float>(density);
    fViscosity = static_cast<float>(viscosity);
    fVbarRho = static_cast<float>(vbar * density);
    constexpr double kGas = 8.31451e7;
    constexpr double kDalton = 1.6605392767355127e-24;  // g
    constexpr double kSixPiEta20 = 0.0188872550118;
    const double T = temperature + 273.15;
    const double M = fD > 0 ? fS * 1e-13 * kGas * T / ((1 - fVbarRho) * fD) : 0;
    // The ratio stays 0 without diffusion or sedimentation, or when s and the buoyancy term differ
    // in sign and M comes out negative. ChooseGridSize answers values below 0.5 with the fixed
    // grid when it sizes the grid automatically.
    fFrictionalRatio = 0;
    if (fD > 0 && fS != 0 && vbar > 0 && M > 0) {
        // The factor 1e-6 turns cm^3 into m^3, so R0 is in metres; the 1000 in f0 then turns kg/s
        // into g/s to match f.
        const double V = kDalton * M * vbar * 1e-6;
        const double R0 = std::cbrt(3 * V / (4 * M_PI));
        const double f0 = kSixPiEta20 * viscosity * R0 * 1000;
        const double f = (1 - fVbarRho) * M * kDalton / (fS * 1e-13);
        if (f0 > 0) {
            fFrictionalRatio = static_cast<float>(f / f0);
        }
    }
}

void CLammIdeal::SetStartTime(double t) {
    fStartTime = t;
}

void CLammIdeal::SetMaxTimeStep(double dt) {
    // Other values are ignored and leave an earlier limit in force.
    if (dt > 0) {
        bMaxDtGiven = 1;
        fMaxDtGiven = dt;
    }
}

void CLammIdeal::DisableAccelerationCheck() {
    bCheckAcceleration = 0;
}

// Call it after SetOutput, which decides the scan rate and the delay switch.
void CLammIdeal::SetTimeOffset(float firstRadius) {
    fTimeOffset = 0;
    if (bSignalOptions && fScanRate > 0 && bScanningDelay) {
        // Seconds the scanner, moving outward, takes from the first radius of a
        // scan to the meniscus.
        fTimeOffset = std::fmax(0.0, 60.0 * (fMeniscus - firstRadius) / fScanRate);
    }
}

void CLammIdeal::SetRadialMagnificationGradient(bool on, float value) {
    bMagnificationGradient = on;
    // Stored as the departure from 1: a value of 1.02 gives a slope of 0.02, and 1 means no
    // gradient.
    fMagnificationSlope = on ? value - 1.0 : 0.0;
}

void CLammIdeal::SetSignalTimeDrift(bool on, bool linear, float linearRatePerHour, bool exponential,
                                    float ratePerHour, float level) {
    // Switching off leaves the old rates in their fields, so they mean something only while
    // bSignalDrift is set.
    if (!on) {
        bSignalDrift = 0;
        return;
    }
    bSignalDrift = 1;
    bLinearDrift = linear;
    bSignalDecay = exponential;
    // Rates arrive per hour, while the solver's times are in seconds: 0.36 per hour becomes 0.0001
    // per second.
    fLinearDriftRate = linearRatePerHour / 3600.0;
    fDecayRate = ratePerHour / 3600.0;
    fDecayLevel = exponential ? level : 1.0;
}

void CLammIdeal::SetRadialConvolution(bool on, float width, float range) {
    // A width of 0.001 or less counts as no convolution. Without output there are no radii to
    // build a kernel for yet, and SetOutput or SetSpecies does it later.
    if (on && width > 0.001f) {
        bRadialConvolution = 1;
        fConvolutionWidth = width;
        fConvolutionRange = range;
        if (bOutputSet) {
            CheckUniformRadii();
            BuildConvolutionKernel();
        }
        return;
    }
    bRadialConvolution = 0;
    fConvolutionWidth = 0;
}

void CLammIdeal::SetExcitationShadow(bool on, float coneRadius) {
    bExcitationShadow = on;
    fShadowConeRadius = on ? coneRadius : 0.0;
}

// Replaces viscosity, density, vbar and their product from SetSolvent even when switched off, and
// takes vbarRho as given instead of multiplying. The frictional ratio is left as it was.
void CLammIdeal::SetInhomogeneousSolvent(bool on, bool /*spare*/, bool compressible,
                                         bool linearGradient, double compressibility,
                                         float vbarSolvated, float viscosity, float density,
                                         float vbar, float vbarRho, float bufferDensity,
                                         float /*second*/, float bufferViscosity, float /*fourth*/,
                                         double densityMeniscus, double densityBottom,
                                         double viscosityMeniscus, double viscosityBottom) {
    bInhomogeneousSolvent = on;
    bCompressibleSolvent = compressible;
    bLinearSolventGradient = linearGradient;
    fCompressibility = compressibility;
    fVbarSolvated = vbarSolvated;
    fViscosity = viscosity;
    fDensity = density;
    fVbar = vbar;
    fVbarRho = vbarRho;
    fBufferDensity = bufferDensity;
    fBufferViscosity = bufferViscosity;
    fDensityMeniscus = densityMeniscus;
    fDensityBottom = densityBottom;
    fViscosityMeniscus = viscosityMeniscus;
    fViscosityBottom = viscosityBottom;
}

// Expects a target that holds none of these arrays yet, because its pointers are overwritten, not
// freed. Each array is duplicated so that both objects can free their own.
void CLammIdeal::CopySettings(const CLammIdeal& tmpl) {
    static_cast<LammSettings&>(*this) = tmpl;
    static_cast<LammCosoluteSettings&>(*this) = tmpl;
    static_cast<LammNonidealSettings&>(*this) = tmpl;
    // With ownership cleared, the destructor leaves the scan order alone and an order owned by the
    // template is not freed twice. The copy still needs its own output from SetOutput or
    // SetSpecies.
    bOwnScanOrder = 0;
    bOutputSet = 0;
    if (tmpl.bInitialProfile) {
        nInitialProfile = tmpl.nInitialProfile;
        pInitialProfileRadius = CopyDoubles(tmpl.pInitialProfileRadius, nInitialProfile);
        pInitialProfileConc = CopyDoubles(tmpl.pInitialProfileConc, nInitialProfile);
        bInitialProfile = 1;
    }
    if (tmpl.nSpeedSteps >= 1 && tmpl.pStepStart != nullptr) {
        pStepStart = CopyDoubles(tmpl.pStepStart, nSpeedSteps);
        pStepRampEnd = CopyDoubles(tmpl.pStepRampEnd, nSpeedSteps);
        pStepRpm = CopyDoubles(tmpl.pStepRpm, nSpeedSteps);
        pStepAccel = CopyDoubles(tmpl.pStepAccel, nSpeedSteps);
    } else {
        // No steps to copy means no schedule, so the switch must not survive from the template.
        nSpeedSteps = 0;
        bSpeedSchedule = 0;
    }
    if (tmpl.pConvolutionKernel != nullptr) {
        nConvolutionKernel = tmpl.nConvolutionKernel;
        pConvolutionKernel = vector(1, nConvolutionKernel);
        for (int j = 1; j <= nConvolutionKernel; ++j) {
            pConvolutionKernel[j] = tmpl.pConvolutionKernel[j];
        }
    }
    if (tmpl.pViscosityCoeffs != nullptr) {
        nViscosityCoeffs = tmpl.nViscosityCoeffs;
        pViscosityCoeffs = CopyDoubles(tmpl.pViscosityCoeffs, nViscosityCoeffs);
    }
    if (tmpl.pDensityCoeffs != nullptr) {
        nDensityCoeffs = tmpl.nDensityCoeffs;
        pDensityCoeffs = CopyDoubles(tmpl.pDensityCoeffs, nDensityCoeffs);
    }
}

void CLammIdeal::FreeInitialProfile() {
    free_dvector(pInitialProfileRadius, 1, nInitialProfile);
    free_dvector(pInitialProfileConc, 1, nInitialProfile);
    pInitialProfileRadius = nullptr;
    pInitialProfileConc = nullptr;
    nInitialProfile = 0;
    bInitialProfile = 0;
}

// The step count is the arrays' size and must not change before this call. It is kept afterwards,
// which is why CopySettings tests the pointer as well as the count.
void CLammIdeal::FreeSchedule() {
    free_dvector(pStepStart, 1, nSpeedSteps);
    free_dvector(pStepRampEnd, 1, nSpeedSteps);
    free_dvector(pStepRpm, 1, nSpeedSteps);
    free_dvector(pStepAccel, 1, nSpeedSteps);
    pStepStart = pStepRampEnd = pStepRpm = pStepAccel = nullptr;
}
