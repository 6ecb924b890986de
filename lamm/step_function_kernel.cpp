// The step-function signal of a species that does not diffuse, in an
// incompressible or a compressible solvent.
#include "lamm/step_function_kernel.h"

#include <cmath>
#include <vector>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "lamm/detection_models.h"
#include "lamm/solvent_gradient_factors.h"
#include "numerics/grid_interpolation.h"
#include "numerics/hydrodynamics.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"

double dStepRate = 0;
double dStepSpeciesS = 0;

namespace {

bool scanTimeCorrection() {
    return bSimulateTimeResolution && fScanVelocity > 0;
}

// The compressed solvent of the inhomogeneous-solvent model's static gradient
// moves the step; the dynamic gradient has no closed-form boundary.
bool staticSolventGradient() {
    return bInhomogeneousSolvent && StaticSolventGradient();
}

// Solves dx/dt = c x (A - q x^2) in closed form: the buoyancy 1 - phi falls by q (x^2 - x0^2) as
// pressure raises the density. Radii are in m inside and in cm outside.
void compressibleStep(float a, double t, const float* r, float* out, int n) {
    const double men = Meniscus.fValue;
    const double m = dStepRate;
    const double v = fScanVelocity / 60.0;
    // Time the optics need from the meniscus to the boundary, estimated with the boundary's
    // incompressible position at t.
    const double dt = scanTimeCorrection() ? (men * std::exp(m * t) - men) / v : 0;
    const double tc = t + dt;
    const double rpm =
        nScans >= 1 && std::size_t(nScans) < pScanHeaders.size() ? pScanHeaders[nScans].fRpm : 0;
    const double omega2 = std::pow(rpm * 2 * M_PI / 60, 2);
    const double vbar = SolutionParams.fVbar;
    const double rho = LocalSolventParams.fSolventDensity;
    const double sc = dStepSpeciesS * 1e-13 / LocalSolventParams.fRelativeViscosity *
                      (1 - vbar * rho) / (1 - vbar * double(STANDARDDENSITY));
    const double phi = vbar * rho;
    // From 1/MPa to 1/Pa, to match the pressure in SI units in q.
    const double kappa = LocalSolventParams.dCompressibility * 1e-6;
    const double q = 0.5 * phi * (1000 * rho) * omega2 * kappa;
    const double c = omega2 * sc / (1 - phi);
    const double x0 = 0.01 * men;
    const double A = (1 - phi) + q * x0 * x0;
    // Without compression q = 0 and A = 1 - phi, so the boundary below reduces to men exp(lambda /
    // 2): lambda = 0.2 moves it from 6.0 to 6.63 cm.
    const double lambda = 2 * c * tc * A;
    const double boundary =
        100 * x0 * std::sqrt(A) / std::sqrt(q * x0 * x0 + (1 - phi) * std::exp(-lambda));
    std::vector<float> position(std::size_t(n) + 1), value(std::size_t(n) + 1),
        table(std::size_t(n) + 1, 0.0f);
    int count = 0;
    for (int j = 1; j <= n; ++j) {
        const double x = 0.01 * r[j];
        // Each grid radius serves as a starting point: position is where its material has moved by
        // tc, and value is the loading diluted by the ratio of the annulus areas before and after.
        const double B = q * x * x * (std::exp(lambda) - 1) + A;
        position[j] = float(100 * x * std::sqrt(A) / std::sqrt(std::exp(-lambda) * B));
        value[j] = float(a * std::exp(-lambda) * B * B / (A * A));
        count = j;
        if (position[j] > r[n] + 0.001) {
            break;
        }
    }
    InterpolateOntoGrid(n, r, table.data(), count, position.data(), value.data());
    for (int k = 1; k <= n; ++k) {
        // Tracing starts at r[1], so the table has no traced values for radii the boundary has
        // left behind; these hold no material.
        out[k] = r[k] < boundary ? 0.0f : table[k];
    }
}

}  // namespace

void StepFunctionKernel(float a, double t, const float* r, float* out, int n) {
    if (n < 1) {
        return;
    }
    if (staticSolventGradient()) {
        compressibleStep(a, t, r, out, n);
        AverageAbsorbanceWhenSimulated(n, r, out);
        return;
    }
    const double m = dStepRate;
    const double men = Meniscus.fValue;
    const double bot = Bottom.fValue;
    const double w = LamellaWidth.fValue;
    const double v = fScanVelocity / 60.0;
    const bool corrected = scanTimeCorrection();
    double boundary, amplitude;
    if (bModelElectroLsgV) {
        const double dt = corrected ? m * t / v : 0;
        boundary = men + m * (t + dt);
        amplitude = a;
    } else {
        // A rate of exactly 0 counts as floating: outside zone models the boundary stays at the
        // bottom and the radii up to it show the full loading.
        const double start = m > 0 ? men : bot;
        const double dt = corrected ? (start * std::exp(m * t) - men) / v : 0;
        boundary = start * std::exp(m * (t + dt));
        // Amplitude times boundary radius squared stays constant: m t = 0.05 without the scan
        // correction moves 6.0 to 6.31 cm and lowers the amplitude to 0.905 a.
        amplitude = a * std::exp(-2 * m * (t + dt));
    }
    double trailing = 0;
    if (bModelZone) {
        // The optics pass the outer edge of the band at another moment than the inner one, so it
        // gets its own delay.
        const double dtEdge = corrected ? ((men + w) * std::exp(m * t) - men) / v : 0;
        trailing = (men + w) * std::exp(m * (t + dtEdge));
    }
    for (int k = 1; k <= n; ++k) {
        bool plateau;
        if (bModelZone) {
            plateau = r[k] >= boundary && r[k] < trailing;
        } else {
            plateau = m > 0 ? r[k] >= boundary : r[k] <= boundary;
        }
        const double dilution = corrected ? std::exp(-2 * m * (r[k] - men) / v) : 1;
        out[k] = plateau ? float(amplitude * dilution) : 0.0f;
    }
    AverageAbsorbanceWhenSimulated(n, r, out);
}
