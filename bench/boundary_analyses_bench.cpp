// The boundary-fraction analyses at the size of an analysis, 40 scans of 600
// radii (two species, 300 s apart): the van Holde-Weischet analysis at
// resolution 50; the ls-g*(s) area extrapolation with 3 scans per subset
// (13 subsets) on 100 grid points over 1-10 S, whole (one subset costs a
// thirteenth: its kernels, normal equations, regularization and fractions;
// the model's rmsd comes once); and one rmsd of the fraction lines with
// N = 20 (the refinement's objective).
#include <benchmark/benchmark.h>

#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/fraction_arrays.h"
#include "distributions/gs_extrapolation.h"
#include "distributions/van_holde_weischet.h"
#include "platform/headless/headless.h"
#include "plot/extrapolation_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

struct Session {
    Session() {
        fRadialResolution = 0.002f;
        velocity_data::Shape shape;  // 40 scans x 600 radii, 300 s apart
        velocity_data::Make(shape);
        bWizardMessages = 0;
        bGridLimitWarningAccepted = 1;
        bShowLsgExtrapolationPlot = 0;
        bRegMaxEnt = bRegShowBoth = 0;
    }
    platform::headless::Session session;
};

Session& session() {
    static Session s;
    return s;
}

void SelectExtrapolation(int grid, int fractions, int perSubset) {
    bModelContinuous = bModelVanHoldeWeischet = bLsgAreaExtrapolation = 1;
    float* slot = ModelParams.pValue;
    slot[1] = 1;
    slot[5] = 10;
    slot[9] = float(grid);
    slot[11] = float(fractions);
    slot[2] = 0.68f;
    slot[3] = float(perSubset);
}

void BM_VanHoldeWeischet(benchmark::State& state) {
    session();
    bModelContinuous = bLsgAreaExtrapolation = 0;
    bModelVanHoldeWeischet = 1;
    for (auto _ : state) {
        fContiResolution = 50;
        benchmark::DoNotOptimize(RunVanHoldeWeischet(nullptr));
    }
    ClearDistribution(false);
}
BENCHMARK(BM_VanHoldeWeischet)->Unit(benchmark::kMillisecond);

void BM_GsExtrapolation(benchmark::State& state) {
    session();
    for (auto _ : state) {
        SelectExtrapolation(100, 20, 3);
        benchmark::DoNotOptimize(RunGsExtrapolation(nullptr));
    }
    ClearDistribution(false);
}
BENCHMARK(BM_GsExtrapolation)->Unit(benchmark::kMillisecond);

void BM_GsExtrapolationRmsd(benchmark::State& state) {
    session();
    // One run leaves the rotor speed and the grid signals in place.
    SelectExtrapolation(50, 20, 3);
    RunGsExtrapolation(nullptr);
    AllocFractionArrays(20);
    std::vector<float> slopes(21, -40.0f), intercepts(21);
    for (int j = 1; j <= 20; ++j) {
        intercepts[j] = 3.0f + 0.2f * j;
    }
    fMeanLoading = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GsExtrapolationRmsd(slopes.data(), intercepts.data()));
    }
    FreeFractionArrays();
    ClearDistribution(false);
}
BENCHMARK(BM_GsExtrapolationRmsd)->Unit(benchmark::kMicrosecond);

}  // namespace
