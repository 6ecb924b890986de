// Feeds arbitrary bytes to the reader of the Lamm-equation preference file
// "velmorlammparams.ini", writes the options it left and reads them again:
// every option stays finite and in range, and the second reading takes back
// what was written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/window/lamm_preference_file.h"
#include "app/window/program_paths.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/preference_settings.h"

namespace {

bool InRange() {
    const double values[] = {fAutoAlgorithmS,
                             dBackDiffusionLevel,
                             fPointsPerSigma,
                             dSGrid,
                             FitControl.fRestartTolerance,
                             LammSolverState.dMaxDcOverC,
                             fAutoAlgorithmSOptimized,
                             dTruncateThreshold,
                             fScanVelocity,
                             fConvolutionRange,
                             dDiffusionShutOffFactor};
    for (const double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    const int counts[] = {LammSolverState.nGridSize, nGridUpperLimit, nGridLowerLimit};
    for (const int n : counts) {
        if (n < 0 || n > kLargestLammGridSize) {
            return false;
        }
    }
    return dTruncateThreshold > 0 && bRampRotorSpeed == !bTimesFromW2t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const std::string path = fuzz_scratch::pathFor("lamm_preferences_fuzz", ".ini");
    if (!fuzz_scratch::write(path, data, size)) {
        return 0;
    }
    session.clearTranscript();
    szLammPrefsFile = path;
    ReadLammEqParameterPreferences();
    if (!InRange()) {
        std::abort();
    }
    const auto written = LammPreferenceValues();
    if (!SaveLammEqParameterPreferences() || !ReadLammEqParameterPreferences() || !InRange()) {
        std::abort();
    }
    // Line 22 passes through 10^x and back, which may move its last digit.
    const auto read = LammPreferenceValues();
    for (std::size_t i = 0; i < written.size(); ++i) {
        const double tolerance = i == 21 ? 1e-6 * (1 + std::fabs(written[i])) : 0.0;
        if (!(std::fabs(read[i] - written[i]) <= tolerance)) {
            std::abort();
        }
    }
    return 0;
}
