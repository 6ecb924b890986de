/*
 * Turns the buffer settings into one or two solver passes and spreads their profiles over the
 * scans. SimulateBufferSignal checks the model, normalises the settings and calls RunPass for the
 * sample and then, if needed, the reference. RunPass fills the setup from the scan headers, and
 * the solver calls back into DeliverToScan at each scan time. The route is chosen anew from the
 * global flags for each pass, so these must not change between the two.
 */
#include "models/buffer_signal.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/kernel_columns.h"
#include "fitting/simulation_progress.h"
#include "lamm/lamm_ideal.h"
#include "models/buffer_sed_model.h"
#include "models/buffer_sed_solver.h"
#include "numerics/error_box.h"
#include "numerics/grid_interpolation.h"
#include "numerics/key_polling.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/buffer_sed_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

// Where the profile of a pass goes.
enum class Route { SubtractFromData, Kernel, SpeciesGrid, AddToFit };

// The order decides when several flags are set: subtraction from the data wins even for a
// continuous model, and the fits are the last resort.
Route ChosenRoute() {
    if (BufferSedParams.bSubtractBufferFromData) {
        return Route::SubtractFromData;
    }
    if (bModelContinuous) {
        return Route::Kernel;
    }
    if (bLinearAmplitudes || FitControl.bFitTINoise || bFitRINoise) {
        return Route::SpeciesGrid;
    }
    return Route::AddToFit;
}

// The profile times the pass's sign (the reference sector counts negative)
// onto scan k by the route.
void DeliverToScan(Route route, bool reference, int k, const double* r, const double* c, int n,
                   std::vector<double>& signed_) {
    const double sign = reference ? -BufferSedParams.dSignalSign : BufferSedParams.dSignalSign;
    signed_.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        signed_[i] = sign * c[i];
    }
    const double* y = signed_.data();
    switch (route) {
        case Route::SubtractFromData:
        case Route::AddToFit: {
            float* component = ppComponentSignal[k];
            InterpolateOntoGridFromDouble(pnPoints[k], ppRadius[k], component, n, r, y);
            float* target = route == Route::AddToFit ? ppFit[k] : ppData[k];
            const float direction = route == Route::AddToFit ? 1.0f : -1.0f;
            // Both sectors add up here, as their signs differ. Subtracting a sample value of 0.30
            // and a reference value of -0.28 takes data of 1.00 to 0.70 and then 0.98. The data
            // change in place, so a second run on the same data would subtract again.
            for (int j = 1; j <= pnPoints[k]; ++j) {
                target[j] += direction * component[j];
            }
            break;
        }
        case Route::Kernel:
            // The sample pass stores and the reference pass adds to what is stored, so the sample
            // pass has to come first.
            if (reference) {
                AddToKernelScan(k, r, y, n);
            } else {
                StoreKernelScan(k, r, y, n);
            }
            break;
        case Route::SpeciesGrid: {
            float** grid = ppSpeciesGridSignal[LammSolverState.iSpecies];
            if (grid == nullptr) {
                break;
            }
            if (reference) {
                AddInterpolatedOntoGrid(nGridPoints, pGridRadius, grid[k], n, r, y);
            } else {
                InterpolateOntoGridFromDouble(nGridPoints, pGridRadius, grid[k], n, r, y);
            }
            break;
        }
    }
}

// D, Mb and s made usable: Mb at least 10, D within (0, 1000], the quantity
// not entered derived from the other.
void NormaliseBufferParams() {
    BufferSedParamsRecord& b = BufferSedParams;
    const double RT = fRT;
    // Mb is bounded before D is derived from it, and the sample's s loses its sign only after that
    // derivation.
    if (FitControl.bParamsAsM) {
        b.dBufferMbSample = std::max(b.dBufferMbSample, 10.0);
        b.dBufferMbReference = std::max(b.dBufferMbReference, 10.0);
        b.dBufferDiffSample = BufferDFromMb(b.dBufferSedSample, b.dBufferMbSample, RT);
        b.dBufferDiffReference = BufferDFromMb(b.dBufferSedReference, b.dBufferMbReference, RT);
        b.dBufferSedSample = std::fabs(b.dBufferSedSample);
        return;
    }
    // A negative D becomes 0.01 and a large one 1000, but zero stays: Mb is then set to 10 without
    // using D, and PassDiffusion supplies the small value.
    for (double* D : {&b.dBufferDiffSample, &b.dBufferDiffReference}) {
        if (*D < 0) {
            *D = 0.01;
        }
        *D = std::min(*D, 1000.0);
    }
    b.dBufferMbSample =
        b.dBufferDiffSample > 0 ? BufferMbFromD(b.dBufferSedSample, b.dBufferDiffSample, RT) : 10;
    b.dBufferMbReference = b.dBufferDiffReference > 0
                               ? BufferMbFromD(b.dBufferSedReference, b.dBufferDiffReference, RT)
                               : 10;
    b.dBufferMbSample = std::max(b.dBufferMbSample, 10.0);
    b.dBufferMbReference = std::max(b.dBufferMbReference, 10.0);
}

// The pass's D in cm^2/s (1e-10 for a zero entry).
double PassDiffusion(double entry) {
    // Entries are in units of 1e-7 cm^2/s, so 50 becomes 5e-6.
    return entry == 0 ? 1e-10 : std::fabs(entry) * 1e-7;
}

// One solver serves both passes, so a delivery must not start another pass.
BufferSedSolver& Solver() {
    static BufferSedSolver solver;  // its vectors are kept between passes
    return solver;
}

// One pass; false when the simulation must stop (singular matrix, step
// control given up, key pressed).
bool RunPass(TXLAWindow* window, double loading, double D, double s, double meniscus,
             bool reference) {
    // Nothing to simulate is no reason to stop, hence true.
    if (loading == 0 || nScans < 1) {
        return true;
    }
    BufferPassSetup setup;
    setup.meniscus = meniscus;
    setup.bottom = Bottom.fValue;
    setup.D = D;
    setup.s = s;
    setup.loading = loading;
    setup.rotorSpeed = pScanHeaders[nScans].fRpm;
    // The ramp is described by the earliest scan in time order, while the speed above comes from
    // the scan with the highest index.
    const ScanHeader& first = pScanHeaders[piScanOrder[1]];
    setup.ramp = bRampRotorSpeed != 0;
    setup.rampEnd = first.dEstAccelDuration;
    setup.acceleration = first.dEstAcceleration;
    setup.rampTarget = first.fRpm;
    setup.scanTimes.assign(static_cast<std::size_t>(nScans) + 1, 0.0);
    for (int p = 1; p <= nScans; ++p) {
        setup.scanTimes[p] = SimulationScanTime(piScanOrder[p]);
    }
    const Route route = ChosenRoute();
    std::vector<double> signedProfile;
    // Cleared for each pass; a key press in the sample pass keeps the flag set, since the
    // reference pass is then not started.
    bAbortComputation = 0;
    const BufferPassResult result = Solver().Run(
        setup,
        [&](int position, const double* r, const double* c, int n) {
            // The solver counts positions in time order: with piScanOrder[1] = 3, the first
            // profile goes to scan 3.
            DeliverToScan(route, reference, piScanOrder[position], r, c, n, signedProfile);
        },
        [] { return KeyPressed(); });
    switch (result.end) {
        case BufferPassEnd::Singular:
            ErrorBox(result.singularPivot == 1 ? "Error 1 in tridag" : "Error 2 in tridag", 0);
            PlayErrorSound();
            platform::messageBox("singular tridiagonal matrix in buffer sedimentation!",
                                 "ERROR in simulation");
            return false;
        case BufferPassEnd::StepControlFailed:
            ReportSimulationError(window, kLammDiscretizationError);
            return false;
        case BufferPassEnd::KeyPressed:
            bAbortComputation = 1;
            return false;
        default:
            return true;
    }
}

}  // namespace

void SimulateBufferSignal(TXLAWindow* window) {
    if (!CheckBufferSedCompatibility(window)) {
        return;
    }
    NormaliseBufferParams();
    BufferSedParamsRecord& b = BufferSedParams;
    // Keeps the divisions below finite; the replacement stays in the settings.
    if (b.dRelativeConc == 0) {
        b.dRelativeConc = 1e-6;
    }
    const double meniscus = Meniscus.fValue;
    // A positive difference puts the reference meniscus at a smaller radius: 6.00 - 0.02 = 5.98
    // cm.
    const double referenceMeniscus = Meniscus.fValue - b.dMeniscusDifference;
    const double sampleD = PassDiffusion(b.dBufferDiffSample);
    if (!RunPass(window, b.dBufferSignal, sampleD, b.dBufferSedSample, meniscus, false)) {
        return;
    }
    if (b.bOwnReferenceBuffer) {
        RunPass(window, b.dBufferSignal / b.dRelativeConc, PassDiffusion(b.dBufferDiffReference),
                b.dBufferSedReference, referenceMeniscus, true);
        return;
    }
    // The same buffer at another loading: a signal of 0.1 at a relative concentration of 0.8 gives
    // 0.125. Without a meniscus mismatch the loading is 0 and RunPass returns at once, leaving the
    // sample signal alone.
    const double referenceLoading = b.bMeniscusMismatch ? b.dBufferSignal / b.dRelativeConc : 0;
    RunPass(window, referenceLoading, sampleD, b.dBufferSedSample, referenceMeniscus, true);
}
