// The step-function signal of a non-diffusing species in an incompressible
// solvent.
#include "lamm/step_function_kernel.h"

#include <cmath>

#include "data/scan_file.h"
#include "lamm/detection_models.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"

double dStepRate = 0;

namespace {

// The scanner's speed (cm/s) while the scan-time correction applies, else 0.
double ScannerSpeed() {
    return bSimulateTimeResolution && fScanVelocity > 0 ? fScanVelocity / 60.0 : 0.0;
}

}  // namespace

void StepFunctionKernel(float a, double t, float* r, float* out, int n) {
    const double m = dStepRate;
    const double men = Meniscus.fValue;
    const double bot = Bottom.fValue;
    const double v = ScannerSpeed();
    const double start = m > 0 ? men : bot;
    double dt = 0;
    if (v > 0) {
        dt = (start * std::exp(m * t) - men) / v;
    }
    const double rb = start * std::exp(m * (t + dt));
    const double plateau = a * std::exp(-2 * m * (t + dt));
    double re = 0;
    if (bModelZone) {
        const double edge = men + LamellaWidth.fValue;
        const double dte = v > 0 ? (edge * std::exp(m * t) - men) / v : 0.0;
        re = edge * std::exp(m * (t + dte));
    }
    for (int k = 1; k <= n; ++k) {
        bool inside = false;
        if (bModelZone) {
            inside = r[k] >= rb && r[k] < re;
        } else if (m > 0) {
            inside = r[k] >= rb;
        } else {
            inside = r[k] <= rb;
        }
        const double f = v > 0 ? std::exp(-2 * m * (r[k] - men) / v) : 1.0;
        out[k] = inside ? static_cast<float>(plateau * f) : 0.0f;
    }
    if (bAbsorbanceData && !bIntensityData && bSimulateRadialResolution) {
        AverageAbsorbanceOverWindow(n, fConvolutionRange, r, out);
    }
}
