// Differential conversion, running integral and integration of the shown
// distribution.
#include "distributions/distribution_integration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/hydrodynamics.h"
#include "plot/distribution_plot.h"
#include "state/distribution_plot_axes.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

// Both bounds start at 0, so until a caller sets them only points whose second coordinate is
// exactly 0 pass the range test.
float f2DRangeYMin = 0;
float f2DRangeYMax = 0;
float f2DMeanM = 0;
float f2DMeanRh = 0;
float f2DMeanFf0 = 0;
float f2DMassFromMeanSD = 0;
float f2DSdRh = 0;
float f2DSdM = 0;

namespace {

// Decimal exponent offsets of the light-scattering grids to the linear units
// of the distribution: Rh in nm, D in 1e-7 cm^2/s.
constexpr double kRhDecades = 9;
// A grid value of -6.5 becomes 10^(-6.5 + 7), about 3.16 in units of 1e-7 cm^2/s.
constexpr double kDDecades = 7;

// Looks at the D model flag alone and gives the Rh offset otherwise, so the result has a meaning
// only for light-scattering grids.
double lightScatteringDecades() {
    return bModelDlsD ? kDDecades : kRhDecades;
}

// The abscissa of the model kind as doubles [1..n]: light-scattering grids
// in linear units when the distribution is per linear unit.
std::vector<double> abscissaValues(int n) {
    std::vector<double> x(std::size_t(n) + 1, 0.0);
    const float* grid = DistributionAbscissa();
    // Both conditions are needed: a light-scattering distribution per decade keeps its log10
    // abscissa, and its integrals are then per decade.
    const bool linear = IsLightScatteringDistribution() && bDlsLinearDistribution;
    for (int i = 1; i <= n; ++i) {
        x[i] = linear ? std::pow(10.0, grid[i] + lightScatteringDecades()) : grid[i];
    }
    return x;
}

// Divides c[first..n] by the spacing each point stands for; a point without
// spacing (repeated abscissa) is left as it is.
void toDifferential(float* c, const std::vector<double>& x, int first, int n, bool signedSpacing) {
    // On an axis that runs downwards the signed width is negative and flips the sign of the
    // amplitude; the absolute width keeps it.
    const auto width = [&](double d) { return signedSpacing ? d : std::fabs(d); };
    const auto divide = [&](int i, double w) {
        if (w != 0) {
            c[i] = float(c[i] / w);
        }
    };
    // An end point stands for half of its one interval, which makes the trapezoid integral of the
    // result equal the sum of the amplitudes. Amplitudes 3, 3, 3 at x = 1, 2, 4 have widths 0.5,
    // 1.5, 1 and become 6, 2, 3, whose trapezoids 4 + 5 give 9 again. Reading x[first + 1]
    // requires at least two points.
    const double firstWidth = 0.5 * width(x[first + 1] - x[first]);
    const double lastWidth = 0.5 * width(x[n] - x[n - 1]);
    for (int i = first + 1; i <= n - 1; ++i) {
        divide(i, 0.5 * width(x[i + 1] - x[i - 1]));
    }
    divide(first, firstWidth);
    divide(n, lastWidth);
}

// Raw integrals of c, c x, c x^2 and c / x over the clipped range, not yet divided by the area;
// total alone covers the whole grid.
struct Moments {
    double area = 0, m1 = 0, m2 = 0, inverse = 0, total = 0;
};

// Integrates each segment exactly as the line c = k x + d, cut to [a, b]. The points (1, 2) and
// (3, 4) give k = 1 and d = 1: over [1, 3] the area is 6, m1 is 26/3 + 4 = 12.67 and the mean
// 2.11; over [2, 3] the left value is interpolated to 3 and the area is 3.5. The range tests
// expect ascending abscissas.
Moments integrate(const float* c, const std::vector<double>& x, int first, int n, double a,
                  double b, bool inverse) {
    Moments s;
    for (int i = first; i <= n - 1; ++i) {
        const double x0 = x[i], x1 = x[i + 1];
        // A repeated abscissa has no width and would make the slope divide by zero.
        if (x1 == x0) {
            continue;
        }
        const double k = (c[i + 1] - c[i]) / (x1 - x0);
        const double d = c[i] - k * x0;
        // Added before the range test, so that intervals outside [a, b] count in the total too.
        s.total += 0.5 * (c[i] + c[i + 1]) * (x1 - x0);
        if (x0 >= b || x1 <= a) {
            continue;
        }
        const double lo = std::max(x0, a), hi = std::min(x1, b);
        if (lo == hi) {
            continue;
        }
        const double cLo = lo == x0 ? c[i] : k * lo + d;
        const double cHi = hi == x1 ? c[i + 1] : k * hi + d;
        s.area += 0.5 * (cLo + cHi) * (hi - lo);
        s.m1 += k * (hi * hi * hi - lo * lo * lo) / 3 + d * (hi * hi - lo * lo) / 2;
        s.m2 += k * (std::pow(hi, 4) - std::pow(lo, 4)) / 4 + d * (hi * hi * hi - lo * lo * lo) / 3;
        if (inverse) {
            // The integral of (k x + d) / x; the logarithms need limits above 0, which the caller
            // ensures by asking for it only when a and b are positive.
            s.inverse += k * (hi - lo) + d * (std::log(hi) - std::log(lo));
        }
    }
    return s;
}

bool twoDimensionalArraysExist() {
    return ModelIsTwoDimensional() && p2DValues != nullptr && p2DS != nullptr &&
           p2DMass != nullptr && p2DFf0 != nullptr && p2DD != nullptr && p2DRh != nullptr &&
           n2DArrayPoints > 0;
}

// The two-dimensional means and spreads over the points inside the ranges.
void integrateTwoDimensional(float a, float b) {
    // Cleared before the early return below, so that a range without signal does not keep the
    // means of an earlier call.
    f2DMeanM = f2DMeanRh = f2DMeanFf0 = f2DMassFromMeanSD = f2DSdRh = f2DSdM = 0;
    // The discrete species of the model with one is not a point of the map.
    const int first = bModelCsFf0Discrete ? 2 : 1;
    std::vector<int> inside;
    for (int j = first; j <= n2DArrayPoints; ++j) {
        const float x = b2DPlotFf0vsM ? p2DMass[j] : p2DS[j];
        // The first flag set in this order decides the second coordinate, and f/f0 is taken when
        // none is.
        const float y = b2DPlotMvsS    ? p2DMass[j]
                        : b2DPlotRhvsS ? p2DRh[j]
                        : b2DPlotDvsS  ? p2DD[j]
                                       : p2DFf0[j];
        if (x >= a && x <= b && y >= f2DRangeYMin && y <= f2DRangeYMax) {
            inside.push_back(j);
        }
    }
    double w = 0, m = 0, rh = 0, ff0 = 0, s = 0, d = 0;
    for (int j : inside) {
        const double c = p2DValues[j];
        w += c;
        m += c * p2DMass[j];
        rh += c * p2DRh[j];
        ff0 += c * p2DFf0[j];
        s += c * p2DS[j];
        d += c * p2DD[j];
    }
    if (w <= 0) {
        return;
    }
    f2DMeanM = float(m / w);
    f2DMeanRh = float(rh / w);
    f2DMeanFf0 = float(ff0 / w);
    // The mean D has to be positive for a mass from s and D; otherwise this result stays 0.
    // Subtracting 273.15 passes the temperature in Celsius, 293.15 becoming 20.
    if (d > 0) {
        f2DMassFromMeanSD =
            MFromSandD(float(s / w), float(d / w), SolutionParams.fTemperature - 273.15f);
    }
    // The spreads need a second pass because they are taken about the means found in the first.
    double vrh = 0, vm = 0;
    for (int j : inside) {
        const double c = p2DValues[j];
        vrh += c * std::pow(p2DRh[j] - f2DMeanRh, 2);
        vm += c * std::pow(p2DMass[j] - f2DMeanM, 2);
    }
    f2DSdRh = float(std::sqrt(vrh / w));
    f2DSdM = float(std::sqrt(vm / w));
}

bool gridReady() {
    return nKernelComponents > 0 && ContiArrays[1] != nullptr && DistributionAbscissa() != nullptr;
}

}  // namespace

// Divides in place, so a second call on the same solution would divide by the spacings again.
void SolutionToDistribution() {
    const int n = nKernelComponents;
    if (!gridReady()) {
        return;
    }
    if (bModelLsGStar) {
        ComputeMaxObservableS();
        for (int i = 1; i <= n; ++i) {
            if (ContiArrays[0][i] > fMaxObservableS) {
                ContiArrays[1][i] = 0;
                if (ContiArrays[2] != nullptr) {
                    ContiArrays[2][i] = 0;
                }
            }
        }
    }
    // The exit needs both conditions: with a model over s selected, the conversion goes on even
    // when the flag is set.
    if (bModelVanHoldeWeischet && !IsSTypeGridModel()) {
        return;
    }
    // A discrete point 1 keeps its plain amplitude, and the spacing of point 2 is then taken from
    // point 3 alone.
    const int first = DiscretePointInDifferential() ? 2 : 1;
    if (n < first + 1) {
        return;
    }
    const std::vector<double> x = abscissaValues(n);
    const bool signedSpacing = !IsLightScatteringDistribution() && IsMolarMassGridModel();
    toDifferential(ContiArrays[1], x, first, n, signedSpacing);
    if (bRegShowBoth && ContiArrays[2] != nullptr) {
        toDifferential(ContiArrays[2], x, first, n, signedSpacing);
    }
}

void DifferentialToIntegralDistribution() {
    if (IsLightScatteringDistribution() || !gridReady()) {
        return;
    }
    const int n = nKernelComponents;
    const int first = FirstGridPointIsDiscrete() ? 2 : 1;
    if (n < first) {
        return;
    }
    const std::vector<double> x = abscissaValues(n);
    float* c = ContiArrays[1];
    // The loop overwrites c as it goes, so the original value of the left neighbour has to be
    // carried along. Values 6, 2, 3 at x = 1, 2, 4 become 0, 4, 9.
    double previous = c[first];
    double running = 0;
    c[first] = 0;
    for (int j = first + 1; j <= n; ++j) {
        const double value = c[j];
        running += 0.5 * (previous + value) * (x[j] - x[j - 1]);
        previous = value;
        c[j] = float(running);
    }
    RedrawDistributionPlot();
}

void IntegrateDistribution(float a, float b, float* pArea, float* pMean, float* pTotal, float* pSd,
                           float* pHarmonic, float* pZ) {
    if (twoDimensionalArraysExist()) {
        integrateTwoDimensional(a, b);
    }
    *pArea = *pMean = *pTotal = 0;
    if (!gridReady()) {
        return;
    }
    const int n = nKernelComponents;
    const bool lightScattering = IsLightScatteringDistribution();
    const int first = !lightScattering && FirstGridPointIsDiscrete() ? 2 : 1;
    const std::vector<double> x = abscissaValues(n);
    double lo = a, hi = b;
    // The abscissas were made linear above, so the log10 limits have to be converted with the same
    // offset.
    if (lightScattering && bDlsLinearDistribution) {
        lo = std::pow(10.0, a + lightScatteringDecades());
        hi = std::pow(10.0, b + lightScatteringDecades());
    }
    const bool moments = pSd != nullptr && pHarmonic != nullptr && pZ != nullptr;
    const bool inverse = moments && !lightScattering && a > 0 && b > 0;
    const Moments s = integrate(ContiArrays[1], x, first, n, lo, hi, inverse);
    *pTotal = float(s.total);
    if (s.area == 0) {
        return;
    }
    double mean = s.m1 / s.area;
    *pArea = float(s.area);
    *pMean = float(lightScattering && !bDlsLinearDistribution
                       ? std::pow(10.0, mean + lightScatteringDecades())
                       : mean);
    // Rounding can leave the variance of a very narrow peak slightly below 0; the absolute value
    // keeps the square root from giving NaN.
    if (pSd != nullptr) {
        *pSd = lightScattering ? 0.0f : float(std::sqrt(std::fabs(s.m2 / s.area - mean * mean)));
    }
    if (moments) {
        *pHarmonic = inverse && s.inverse != 0 ? float(s.area / s.inverse) : 0.0f;
        *pZ = inverse && s.m1 != 0 ? float(s.m2 / s.m1) : 0.0f;
    }
}
