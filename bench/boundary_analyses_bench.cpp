// The boundary-fraction analyses at the size of an analysis, 40 scans of 600
// radii (two species, 300 s apart): the van Holde-Weischet analysis at
// resolution 50; the ls-g*(s) area extrapolation with 3 scans per subset
// (13 subsets) on 100 grid points over 1-10 S, whole (one subset costs a
// thirteenth: its kernels, normal equations, regularization and fractions;
// the model's rmsd comes once); one rmsd of the fraction lines with
// N = 20 (the refinement's objective); one Monte-Carlo right-hand side of
// 100 unknowns on 1 and 8 workers (with the allocations per build); and a
// Monte-Carlo series of 100 iterations of c(s) with Tikhonov-Phillips
// regularization on 8 workers (the best fit, kernels included, once).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include <vector>

#include "bench/allocation_counter.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/fraction_arrays.h"
#include "distributions/gs_extrapolation.h"
#include "distributions/mc_right_hand_side.h"
#include "distributions/monte_carlo.h"
#include "distributions/van_holde_weischet.h"
#include "distributions/work_blocks.h"
#include "platform/headless/headless.h"
#include "plot/extrapolation_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

struct BoundaryAnalysesSession {
    BoundaryAnalysesSession() {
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

BoundaryAnalysesSession& boundaryAnalysesSession() {
    static BoundaryAnalysesSession s;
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
    boundaryAnalysesSession();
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
    boundaryAnalysesSession();
    for (auto _ : state) {
        SelectExtrapolation(100, 20, 3);
        benchmark::DoNotOptimize(RunGsExtrapolation(nullptr));
    }
    ClearDistribution(false);
}
BENCHMARK(BM_GsExtrapolation)->Unit(benchmark::kMillisecond);

void BM_GsExtrapolationRmsd(benchmark::State& state) {
    boundaryAnalysesSession();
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

void BM_MonteCarloRightHandSide(benchmark::State& state) {
    boundaryAnalysesSession();
    const int n = 100;
    const int workers = int(state.range(0));
    bModelContinuous = 1;
    bModelVanHoldeWeischet = bLsgAreaExtrapolation = 0;
    nKernelComponents = nRegComponents = n;
    AllocKernelArrays(n, nScans, nGridPoints);
    AllocNormalEquations(n, nScans, nGridPoints);
    for (int c = 1; c <= n; ++c) {
        for (int s = 1; s <= nScans; ++s) {
            for (int k = 1; k <= nGridPoints; ++k) {
                ContiKernel[c][s][k] = float(std::exp(-0.01 * c * (k % 50)));
            }
        }
    }
    {
        MCRightHandSide rhs(workers);
        const long before = AllocationCount();
        for (auto _ : state) {
            rhs.build(ppGridData);
            benchmark::DoNotOptimize(pNormalRhs[1]);
        }
        state.counters["allocations"] = double(AllocationCount() - before) / state.iterations();
    }
    FreeNormalEquations(n);
    FreeKernelArrays(n);
}
BENCHMARK(BM_MonteCarloRightHandSide)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_MonteCarloSeries(benchmark::State& state) {
    boundaryAnalysesSession();
    velocity_data::SelectCs(100, 15);
    bUseMultipleThreads = 1;
    nNEQThreads = 8;
    const auto folder = std::filesystem::temp_directory_path() / "velmor-mc-bench";
    std::filesystem::create_directories(folder);
    szSdistPath = (folder / "sdist.dat").string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MonteCarloForDistributions(nullptr, 100, 0.68f, (folder / "mc.dat").string(), false));
        EndMonteCarlo(nullptr);
    }
    ClearDistribution(false);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MonteCarloSeries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
