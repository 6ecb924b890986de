// Feeds arbitrary bytes to the files whose values become a distribution or
// act on one: the first byte chooses, the rest is the file. First byte mod 3
// = 0: a distribution file made into the grid of two scans of 30 points
// (normalized when first byte / 3 is odd); 1: a maximum-entropy prior file
// laid over a 20-point grid; 2: a power series the shown distribution of a
// 20-point grid is divided by. A value taken that is not finite stops the
// fuzzer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "distributions/loaded_distribution.h"
#include "distributions/maxent_prior.h"
#include "distributions/prior_settings.h"
#include "distributions/work_blocks.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"

namespace {

constexpr int kGridPoints = 20;

void Require(bool finite) {
    if (!finite) {
        __builtin_trap();
    }
}

void RequireFiniteValues(const float* values, int n) {
    for (int i = 1; i <= n; ++i) {
        Require(std::isfinite(values[i]));
    }
}

// A grid of s = 0.5 ... 10 S with a distribution of 1 over it.
void LayGrid() {
    AllocGridArrays(kGridPoints);
    nKernelComponents = kGridPoints;
    for (int i = 1; i <= kGridPoints; ++i) {
        ContiArrays[0][i] = pContiGridAux[i] = 0.5f * static_cast<float>(i);
        ContiArrays[1][i] = 1.0f;
        ContiArrays[2][i] = 0.5f;
    }
}

void DistributionAsGrid(const std::string& path, bool normalize) {
    nScans = 2;
    pnPoints.assign(3, 30);
    bNormalizeLoadedDistribution = normalize;
    if (LoadDistributionAsGrid(path)) {
        RequireFiniteValues(ContiArrays[0], nKernelComponents);
        RequireFiniteValues(ContiArrays[1], nKernelComponents);
        FreeNormalEquations(nKernelComponents);
        FreeKernelArrays(nKernelComponents);
    }
    // Nothing may stay allocated across inputs: the leak checker runs
    // between them.
    FreeGridArrays();
    pnPoints.clear();
    nScans = 0;
}

void MaxEntPrior(const std::string& path) {
    LayGrid();
    szPriorFileName = path;
    bPriorEnabled = 1;
    MakeMaxEntPrior();
    for (int i = 1; i <= kGridPoints; ++i) {
        Require(std::isfinite(pMaxEntPrior[i]));
    }
    bPriorEnabled = 0;
    szPriorFileName.clear();
    FreeGridArrays();
}

void DivisionByPowerSeries(const std::string& path) {
    LayGrid();
    DivideDistributionByPolynomial(path);
    RequireFiniteValues(ContiArrays[1], kGridPoints);
    RequireFiniteValues(ContiArrays[2], kGridPoints);
    FreeGridArrays();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    if (size < 1) {
        return 0;
    }
    bModelContinuous = bModelContinuousInS = 1;
    const std::string path = fuzz_scratch::pathFor("distribution_inputs_fuzz", ".dat");
    fuzz_scratch::write(path, data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            DistributionAsGrid(path, (data[0] / 3) % 2 == 1);
            break;
        case 1:
            MaxEntPrior(path);
            break;
        default:
            DivisionByPowerSeries(path);
            break;
    }
    return 0;
}
