// The equilibrium signal of a species: the exponential in r^2 in a form that
// cannot overflow, then the detection corrections in their order.
#include "fitting/equilibrium_kernels.h"

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "lamm/detection_models.h"
#include "numerics/key_polling.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

// 2R in erg/(mol K).
constexpr double kTwoR = 1.662902e8;

bool NeedsGridSignals() {
    return bLinearAmplitudes || FitControl.bFitTINoise || bFitRINoise;
}

// The order matters: the gain and shadow change the signal point by point, and the radial
// smoothing then acts on the changed signal. At most one smoothing runs, with the absorbance
// window taking precedence over the Gaussian.
void Correct(int n, float* r, float* y) {
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (f.bMagnificationGradient) {
        const float m = Meniscus.fValue;
        for (int j = 1; j <= n; ++j) {
            // The gain is 1 at the meniscus; a factor of 1.1 gives 1.05 at 0.5 beyond it.
            y[j] *= 1 + (f.fMagnificationFactor - 1) * (r[j] - m);
        }
    }
    if (f.bExcitationShadow) {
        ApplyExcitationShadow(n, r, y);
    }
    if (bAbsorbanceData && !bIntensityData && bSimulateRadialResolution) {
        AverageAbsorbanceOverWindow(n, fConvolutionRange, r, y);
    } else if (f.bRadialConvolution) {
        ConvolveRadialGaussian(n, r, y);
    }
}

void Fill(int n, const float* r, float* y, double x, double c0) {
    const double m = Meniscus.fValue, b = Bottom.fValue;
    for (int j = 1; j <= n; ++j) {
        y[j] = static_cast<float>(EquilibriumProfile(r[j], x, c0, m, b));
    }
}

}  // namespace

// c0 is the mean of the profile over r^2 between m and b, so changing x redistributes the signal
// but keeps its total. For x * span = 1 the value is about 0.58 c0 at m and 1.58 c0 at b.
double EquilibriumProfile(double r, double x, double c0, double m, double b) {
    const double span = b * b - m * m;
    // At x = 0 the formula would be 0/0; its limit is the flat profile c0.
    if (x == 0 || span <= 0) {
        return c0;
    }
    // c0 x span e^((r^2 - 49) x) / (e^((b^2 - 49) x) - e^((m^2 - 49) x)),
    // divided through by the larger exponential.
    if (x > 0) {
        // Between m and b the exponent is at most 0, and expm1 keeps the denominator accurate when
        // span * x is tiny.
        return c0 * x * span * std::exp((r * r - b * b) * x) / -std::expm1(-span * x);
    }
    // For negative x the largest value lies at m; numerator and denominator are both negative, so
    // the result keeps the sign of c0.
    return c0 * x * span * std::exp((r * r - m * m) * x) / std::expm1(span * x);
}

void CalculateEqKernels(double Mb, double c0) {
    const bool grid = NeedsGridSignals();
    // The species index must be set in LammSolverState before the call.
    float** gridSignal = ppSpeciesGridSignal[LammSolverState.iSpecies];
    for (int p = 1; p <= nScans; ++p) {
        if (KeyPressed()) {
            // A key only raises the flag; the loop still fills the remaining scans.
            bAbortComputation = 1;
        }
        const int k = piScanOrder[p];
        const ScanHeader& h = pScanHeaders[k];
        const float w = static_cast<float>(h.fRpm * 2 * M_PI / 60);
        // This is w^2 / 2RT: 10000 rpm at 20 degrees gives about 2.25e-5, so Mb = 10000 yields x =
        // 0.225.
        const double kf = static_cast<double>(w * w) / ((h.fTemperature + 273.15) * kTwoR);
        const double x = Mb * kf;
        if (!grid) {
            Fill(pnPoints[k], ppRadius[k], ppComponentSignal[k], x, c0);
            Correct(pnPoints[k], ppRadius[k], ppComponentSignal[k]);
            for (int j = 1; j <= pnPoints[k]; ++j) {
                ppFit[k][j] += ppComponentSignal[k][j];
            }
        } else if (gridSignal != nullptr) {
            Fill(nGridPoints, pGridRadius, gridSignal[k], x, c0);
            Correct(nGridPoints, pGridRadius, gridSignal[k]);
        }
    }
}
