// The layout of the distribution grid by model kind, the fitting-window
// warnings and the blocks of the run.
#include "distributions/distribution_grid.h"

#include <cmath>
#include <cstdio>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/rotor_speed_profile.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/floating_species.h"
#include "distributions/grid_arrays.h"
#include "distributions/maxent_prior.h"
#include "distributions/mofs_table.h"
#include "distributions/work_blocks.h"
#include "fitting/conti_param_slots.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/hydrodynamics.h"
#include "platform/ui.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"

// Builds the distribution grid and prepares the run. SetupContiGrid clears the old distribution
// and its blocks, checks the settings, fills the grid for light scattering, molar mass or s, and
// then plots it and allocates the kernel and normal equations. The order matters: the companion
// values and the prior need a filled grid, and the block sizes need the final point count, which a
// grid file can change. AutoAdjustDistributionRange works on a finished distribution and only
// changes the upper limit setting, without rebuilding the grid. Arrays count from 1.
std::uint8_t bGridLimitWarningAccepted = 0;
std::uint8_t bDlsLogRhGrid = 1;
std::uint8_t bDlsLogDGrid = 0;
std::uint8_t bDlsLinearDGrid = 0;
Grid2DSettings SavedGrid2DSettings;

namespace {

// The mass grid is evenly spaced in M to this power; kMassPowerBack is the inverse power that
// leads back to M.
constexpr float kMassPower = 0.66666666f;
constexpr float kMassPowerBack = 1.5f;
constexpr double kLogGridFloor = 0.01;  // S, the start of a log grid from 0
constexpr float kRadiusScale = 1e-9f;   // Stokes radius setting to m
constexpr float kDScale = 1e-7f;        // D setting to cm^2/s
// Upper-limit and resolution slots of the continuous models.
constexpr int kLowerSlot = 1;
constexpr int kUpperSlot = 5;
constexpr int kResolutionSlot = 9;
// Resolutions from here on cannot be counted in an int of grid points.
constexpr float kMaxResolution = 1e9f;

double kelvinToCelsius(double t) {
    return t - 273.15;
}

// Evenly spaced values x[1] = a, x[n] = b, x[j] = a + (j - 1)(b - a)/(n - 1).
void evenly(float* x, int n, double a, double b) {
    x[1] = float(a);
    for (int j = 2; j <= n; ++j) {
        x[j] = float(a + (j - 1) * (b - a) / (n - 1));
    }
}

void molarMassGrid(int n) {
    float* m = pContiGridAux;
    const double a = std::pow(fContiMin, kMassPower);
    const double b = std::pow(fContiMax, kMassPower);
    // The two ends are copied, not computed, so that rounding in the powers cannot move the
    // limits. In between, 1000 to 8000 with three points becomes 100, 250, 400 in M^(2/3), which
    // puts the middle mass at about 3953 instead of 4500.
    m[1] = fContiMin;
    m[n] = fContiMax;
    for (int j = 2; j <= n - 1; ++j) {
        m[j] = float(std::pow(a + (j - 1) * (b - a) / (n - 1), double(kMassPowerBack)));
    }
    // The masses live in pContiGridAux, so the s column is zeroed along with the two distribution
    // columns.
    for (int k = 0; k < 3; ++k) {
        for (int j = 1; j <= n; ++j) {
            ContiArrays[k][j] = 0;
        }
    }
}

// The s grid from the sdist file; false when none was read.
bool sGridFromFile(int& n) {
    int count = 0;
    float* values = LoadSdistVector(&count);
    if (values == nullptr) {
        return false;
    }
    // The file dictates spacing and range, so the log spacing is switched off and the float marks
    // of the upper limit and of the discrete species' s are cleared.
    bLogGrid = 0;
    ModelParams.pFloated[kUpperSlot] = 0;
    DiscreteSpecies.pSFloated[1] = 0;
    // Allocates again because the arrays made by SetupContiGrid have the size of the resolution
    // setting, not that of the file.
    AllocGridArrays(count);
    for (int j = 1; j <= count; ++j) {
        ContiArrays[0][j] = values[j];
    }
    free_vector(values, 1, count);
    n = count;
    nKernelComponents = n;
    // Resolution and limits now follow the file, both in the globals and in the parameter slots.
    // The two must agree, as later code may read either.
    fContiResolution = float(n);
    ModelParams.pValue[kResolutionSlot] = float(n);
    fContiMin = ModelParams.pValue[kLowerSlot] = ContiArrays[0][1];
    fContiMax = ModelParams.pValue[kUpperSlot] = ContiArrays[0][n];
    KeepModelSlots();
    return true;
}

void sGridFromSettings(int n) {
    float* s = ContiArrays[0];
    if (bLogGrid && fContiMax > 0 && fContiMin >= 0) {
        // Zero has no logarithm, so a range from 0 starts at the floor: 0 to 10 S with four points
        // gives 0.01, 0.1, 1 and 10.
        const double low = std::log(fContiMin > 0 ? double(fContiMin) : kLogGridFloor);
        const double high = std::log(double(fContiMax));
        for (int j = 1; j <= n; ++j) {
            s[j] = float(std::exp(low + (j - 1) * (high - low) / (n - 1)));
        }
    } else {
        // A range that cannot be logarithmic falls back to even spacing, and the flag is cleared
        // so that it matches the grid made.
        bLogGrid = 0;
        evenly(s, n, fContiMin, fContiMax);
    }
    SaveSdistVector(s, n);
}

void companionMass(int n) {
    // Without a usable mass conversion the companion column repeats s.
    const bool noMass =
        bModelElectroLsgV || bModelZoneLsgStar || bModelContiV || SolutionParams.fVbar == 0;
    // When vbar times density exceeds 1 the buoyancy term is negative, so s keeps its sign and a
    // negative s goes with a positive mass. Otherwise the magnitude is used, so that negative s
    // values also get a mass.
    const bool floating = SolutionParams.fVbar * SolutionParams.fBufferDensity > 1;
    for (int j = 1; j <= n; ++j) {
        ContiArrays[1][j] = ContiArrays[2][j] = 0;
        const float s = ContiArrays[0][j];
        pContiGridAux[j] = noMass ? s : CalculateM(floating ? s : std::fabs(s));
    }
}

// The two-dimensional arrays of n s values by the f/f0 values: every s value
// at every f/f0 value, whatever the settings counted (a resolution with a
// fraction, or a grid file of another size, would leave points without s).
void allocateTwoDimensional(int n) {
    // The count is truncated before multiplying: 100 s values with a setting of 5.7 give 500
    // points, not 570.
    n2DComponents = n * int(fFf0Count);
    Alloc2DArrays(n2DComponents, int(fFf0Count));
}

void twoDimensionalGrid(int n) {
    const int count = int(fFf0Count);
    const double t = kelvinToCelsius(SolutionParams.fTemperature);
    for (int m = 1; m <= count; ++m) {
        const double f = fFf0Min + (m - 1) * double(fFf0Max - fFf0Min) / (fFf0Count - 1);
        p2DFf0Axis[m] = float(f);
        for (int j = 1; j <= n; ++j) {
            // The s index runs fastest: with 100 s values, the fifth s at the third f/f0 value is
            // element 205. Code that reads these arrays by s and f/f0 must use the same order.
            const int k = (m - 1) * n + j;
            p2DS[k] = ContiArrays[0][j];
            p2DFf0[k] = float(f);
        }
    }
    for (int k = 1; k <= n2DComponents; ++k) {
        // Each line needs the one before: mass from s and f/f0, D from mass and s, radius from D,
        // the last scaled from m to nm.
        p2DMass[k] = CalculateMff02(p2DS[k], p2DFf0[k]);
        p2DD[k] = DFromSandM(p2DMass[k], p2DS[k], float(t));
        p2DRh[k] = StokesRadiusFromD(p2DD[k], float(t)) * 1e9f;
    }
}

// The light-scattering grids: log10 Rh in the grid, log10 D beside it.
void lightScatteringGrid(int n) {
    // One temperature, that of the first data set, converts between radius and D for the whole
    // grid; 20 degrees is used when no header is loaded.
    const float t = pDlsHeaders.size() > 1 ? pDlsHeaders[1].fTemperature : 20.0f;
    float* rh = ContiArrays[0];
    float* d = pContiGridAux;
    // One array is spaced evenly and the other is converted from it point by point, so that index
    // j means the same species in both.
    const auto rhFromD = [&] {
        for (int j = 1; j <= n; ++j) {
            rh[j] = std::log10(StokesRadiusFromD(std::pow(10.0f, d[j]), t));
        }
    };
    const auto dFromRh = [&] {
        for (int j = 1; j <= n; ++j) {
            d[j] = std::log10(DFromStokesRadius(std::pow(10.0f, rh[j]), t));
        }
    };
    const auto logEvenly = [&](float* x, double a, double b) {
        evenly(x, n, std::log10(a), std::log10(b));
    };
    // Equal steps in the value itself, stored as logarithms: 1e-7 to 3e-7 with three points gives
    // about -7, -6.70 and -6.52.
    const auto linearEvenly = [&](float* x, double a, double b) {
        evenly(x, n, a, b);
        for (int j = 1; j <= n; ++j) {
            x[j] = std::log10(x[j]);
        }
    };
    const float rMin = fContiMin * kRadiusScale, rMax = fContiMax * kRadiusScale;
    // Here the limits are D values in units of 1e-7 cm^2/s, while for the other models they are
    // radii in nm. The order of the tests decides when several spacing flags are set: log D comes
    // first here, log Rh below.
    if (bModelDlsD) {
        const float dMin = fContiMin * kDScale, dMax = fContiMax * kDScale;
        if (bDlsLogDGrid) {
            logEvenly(d, dMin, dMax);
            rhFromD();
        } else if (bDlsLinearDGrid) {
            linearEvenly(d, dMin, dMax);
            rhFromD();
        } else if (bDlsLogRhGrid) {
            // Radius falls as D rises, so this radius grid runs downwards while the D values shown
            // still ascend from the minimum. The D grids below are reversed in the same way to
            // keep the radii ascending.
            logEvenly(rh, StokesRadiusFromD(dMin, t), StokesRadiusFromD(dMax, t));
            dFromRh();
        }
        return;
    }
    if (bDlsLogRhGrid) {
        logEvenly(rh, rMin, rMax);
        dFromRh();
    } else if (bDlsLogDGrid) {
        logEvenly(d, DFromStokesRadius(rMin, t), DFromStokesRadius(rMax, t));
        rhFromD();
    } else if (bDlsLinearDGrid) {
        linearEvenly(d, DFromStokesRadius(rMin, t), DFromStokesRadius(rMax, t));
        rhFromD();
    }
}

// The scans in time order: first and last.
const ScanHeader& scanInTimeOrder(int position) {
    return pScanHeaders[piScanOrder[position]];
}

// False when the user declined a warning.
bool fittingWindowWarnings(int n) {
    // The estimates below assume a constant rotor speed, so runs with a varying speed are not
    // checked. Once a warning has been accepted, no further one is shown until
    // ReleaseContinuousAnalysis resets the flag.
    if (bGridLimitWarningAccepted || nScans < 1 ||
        IsVariableRotorSpeed(nScans, pScanHeaders.data())) {
        return true;
    }
    const double rpm = scanInTimeOrder(nScans).fRpm;
    // Squared angular speed times 1e-13, so that s can be given in S. At 50000 rpm it is about
    // 2.74e-6, and 5 S after 3600 s moves a boundary from 6.0 to about 6.30 cm.
    const double omega2 = std::pow(rpm * 2 * M_PI / 60, 2) * 1e-13;
    const double tFirst = scanInTimeOrder(1).dTime;
    const double tLast = scanInTimeOrder(nScans).dTime;
    const double meniscus = Meniscus.fValue;
    // The slowest s that still reaches the left limit by the last scan; the next line gives the
    // fastest s that has not passed the right limit in the first scan.
    const double sLeft = std::log(FitLeftLim / meniscus) / (omega2 * tLast);
    const double sRight = std::log(FitRightLim / meniscus) / (omega2 * tFirst);
    const platform::BoxStyle question{platform::Buttons::YesNo, platform::Icon::None,
                                      platform::Owner::None};
    char text[400];
    if (ContiArrays[0][1] > sRight) {
        std::snprintf(text, sizeof text,
                      "smin %.2f too low - boundary would be beyond right fit limit in last "
                      "scan!\nnote: fit limits correspond to s-values of %.2f-%.2f\ncontinue "
                      "anyway (may cause crash)?",
                      ContiArrays[0][1], sLeft, sRight);
        if (platform::messageBox(text, "ERROR", question) != platform::IdYes) {
            return false;
        }
        bGridLimitWarningAccepted = 1;
        return true;
    }
    const double x = ContiArrays[0][n] * omega2 * tLast;
    // Beyond x = 2 the boundary would lie more than seven times the meniscus radius out, so a
    // fixed 10 cm is used and the exponential cannot overflow.
    const double boundary = x > 2 ? 10.0 : meniscus * std::exp(x);
    if (boundary < FitLeftLim) {
        std::snprintf(text, sizeof text,
                      "smax %.2f too low - boundary does not reach left fit limit in last "
                      "scan!\nnote: fit limits correspond to s-values of %.2f-%.2f\ncontinue "
                      "anyway? (maybe looking at flotation?)",
                      ContiArrays[0][n], sLeft, sRight);
        if (platform::messageBox(text, "ERROR", question) != platform::IdYes) {
            return false;
        }
        bGridLimitWarningAccepted = 1;
    }
    return true;
}

// Settings that cannot make a grid: the box, and false.
bool refuseSettings(int n) {
    // A discrete component takes point 1, so three points are needed to leave two for the
    // continuous part. The first test that applies picks the message. Several comparisons are
    // negated so that a NaN is refused too.
    const int least = FirstGridPointIsDiscrete() ? 3 : 2;
    char text[200];
    if (fContiResolution < 0) {
        std::snprintf(text, sizeof text,
                      "the resolution of the distribution must not be negative (%g)",
                      fContiResolution);
    } else if (!(fContiResolution < kMaxResolution)) {
        std::snprintf(text, sizeof text,
                      "the resolution of the distribution (%g) is not a usable number of grid "
                      "points",
                      fContiResolution);
    } else if (!(n >= least)) {
        std::snprintf(text, sizeof text,
                      "the distribution needs a resolution of at least %d grid points", least);
    } else if (!bGridFromFile && !(fContiMin != fContiMax)) {
        std::snprintf(text, sizeof text,
                      "the distribution range is empty: minimum and maximum are both %g",
                      fContiMin);
    } else if (!bGridFromFile && !(std::isfinite(fContiMin) && std::isfinite(fContiMax))) {
        std::snprintf(text, sizeof text, "the distribution range %g to %g is not a number range",
                      fContiMin, fContiMax);
    } else if (bDlsData && !(fContiMin > 0 && fContiMax > 0)) {
        // Every light-scattering grid holds logarithms of radii and D.
        std::snprintf(text, sizeof text,
                      "the light-scattering range %g to %g of the distribution must be positive",
                      fContiMin, fContiMax);
    } else if (!bDlsData && IsMolarMassGridModel() && (fContiMin < 0 || fContiMax < 0)) {
        // The grid is even in M^(2/3), which a negative mass does not have.
        std::snprintf(text, sizeof text,
                      "the molar mass range %g to %g of the distribution must not be negative",
                      fContiMin, fContiMax);
    } else {
        return false;
    }
    ErrorBox(text, 0);
    return true;
}

}  // namespace

bool FirstGridPointIsDiscrete() {
    // The buffer component takes grid point 1 as a discrete species does.
    return DiscreteComponentModel() || BufferSedParams.bBufferMismatchOn;
}

bool IsSTypeGridModel() {
    // Every model with a discrete point 1 has its distribution over s.
    return FirstGridPointIsDiscrete() || bModelLsGStar || bModelHybrid || bModelContiV ||
           bModelContinuousInS || bModelConformational || bModelCsFf0 || bModelFixFf0FloatVbar ||
           bModelScalingLaw || bModelWormlike || bModelBimodal || bModelContiSInvariantD ||
           bModelLinearRods;
}

bool IsMolarMassGridModel() {
    // Whatever is neither an s model nor van Holde-Weischet counts as molar mass. A new s model
    // must therefore be added to IsSTypeGridModel, or it gets a mass grid.
    return !IsSTypeGridModel() && !bModelVanHoldeWeischet;
}

bool SetupContiGrid() {
    // Clears the plot before its arrays are freed. The data plots are not redrawn, since a new
    // distribution plot follows.
    ClearDistribution(false);
    FreeNormalEquations(0);
    FreeKernelArrays(0);
    // Taken before a grid file can overwrite the resolution and range, and before the
    // two-dimensional point count is computed anew.
    SavedGrid2DSettings = {fContiResolution, n2DComponents, fFf0Count, fContiMin,
                           fContiMax,        fFf0Min,       fFf0Max};
    const bool fromFile = bGridFromFile && !bDlsData && !IsMolarMassGridModel();
    // The range is tested before the conversion because a float too large for an int has no
    // defined result. A setting of 99.7 gives 99 points; negative, huge or NaN settings give -1,
    // which is refused next.
    int n = fContiResolution >= 0 && fContiResolution < kMaxResolution
                ? int(std::floor(fContiResolution))
                : -1;
    // The size of a file grid is not known yet, so the least allowed count is passed to get past
    // that test. The check is repeated with the real count once the file is read.
    if (refuseSettings(fromFile ? FirstGridPointIsDiscrete() ? 3 : 2 : n)) {
        FreeGridArrays();
        return false;
    }
    nKernelComponents = n;
    AllocGridArrays(n);
    if (ModelIsTwoDimensional()) {
        allocateTwoDimensional(n);
    }
    if (bDlsData) {
        lightScatteringGrid(n);
    } else if (IsMolarMassGridModel()) {
        molarMassGrid(n);
        NoteFloatingMasses(pContiGridAux, n);
        MakeMaxEntPrior();
    } else {
        if (fromFile) {
            if (!sGridFromFile(n)) {
                return false;
            }
            if (refuseSettings(n)) {
                FreeGridArrays();
                return false;
            }
            if (ModelIsTwoDimensional()) {
                // Sized a second time, as n is now the number of s values in the file.
                allocateTwoDimensional(n);
            }
        } else {
            sGridFromSettings(n);
        }
        companionMass(n);
        if (ModelIsTwoDimensional()) {
            twoDimensionalGrid(n);
        }
        MakeMaxEntPrior();
        // The warnings speak of sedimenting boundaries: the drifting fronts
        // of ls-g*(v) have none.
        if ((bModelLsGStar || bModelHybrid) && !bModelElectroLsgV && !fittingWindowWarnings(n)) {
            return false;
        }
    }
    ShowDistributionPlot();
    // The two-dimensional model has one unknown for each pair of s and f/f0: 100 s values at 5
    // ratios make 500.
    const int unknowns = ModelIsTwoDimensional() ? n2DComponents : n;
    if (!AllocKernelArrays(unknowns, nScans, nGridPoints)) {
        return false;
    }
    if (!AllocNormalEquations(unknowns, nScans, nGridPoints)) {
        FreeKernelArrays(unknowns);
        return false;
    }
    // A failure from here on releases the blocks obtained above, so that a failed set-up leaves
    // none of them behind.
    if (bModelContiSMsTable && !LoadMofSTable()) {
        FreeNormalEquations(unknowns);
        FreeKernelArrays(unknowns);
        return false;
    }
    if (bModelContiSDiscreteFromEst) {
        BuildContiNonidTables();
    }
    return true;
}

bool AutoAdjustDistributionRange() {
    constexpr float kTooLittle = 0.001f;
    constexpr float kTooMuch = 0.03f;
    const float* x = DistributionAbscissa();
    const int n = nKernelComponents;
    // The total starts at point 3 when point 1 is a discrete species, otherwise at point 2. The
    // check below needs a later point, so that there is an interval to integrate.
    const int from = FirstGridPointIsDiscrete() ? 3 : 2;
    if (!x || n <= from) {
        return false;
    }
    float total = 0.0f, tail = 0.0f, mean = 0.0f, all = 0.0f;
    IntegrateDistribution(x[from], x[n], &total, &mean, &all);
    IntegrateDistribution(x[n - 1], x[n], &tail, &mean, &all);
    // An empty distribution has no tail share, and dividing by its total would fail.
    if (total == 0.0f) {
        return false;
    }
    // The last grid interval's share of the total decides: with a limit of 20, a share of 0.05
    // raises it to 30, 0.0005 lowers it to 18, and 0.01 leaves it alone.
    const float share = tail / total;
    const bool grow = share > kTooMuch;
    if (share < kTooLittle || grow) {
        fContiMax = ModelParams.pValue[kUpperSlot] = fContiMax * (grow ? 1.5f : 0.9f);
        KeepModelSlots();
    }
    // True only when the range grew. A reduced limit is stored as well but returns false, so the
    // result does not tell whether the settings changed.
    return grow;
}
