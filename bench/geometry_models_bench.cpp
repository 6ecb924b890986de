// One species (4.4 S, 6e-7 cm^2/s) solved by the fixed-grid solver over a 3 h
// run at 50000 rpm (meniscus 6.0 cm, bottom 7.2 cm, 40 scans) on 1000 points
// with a 1 % change per step: in the sector, in the linear cell, and in the
// external loading cell without oil (its taper's Romberg integrals assembled
// once per solve) and with 0.005 ml of oil. Counters: the time steps of a
// solve and the grid size.
#include <benchmark/benchmark.h>

#include "bench/scan_run_stepping.h"

#include <cstdint>

#include "data/common_grid.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using scanrun::gLastValue;
using scanrun::StepHook;

constexpr int kGrid = 1000;

// One solve of a unit loading; the step count, or -1 when it failed.
int Solve() {
    scanrun::StartFromUnitLoading(0.01);
    LammSolverState.dSedimentation = 4.4;
    LammSolverState.dDiffusion = 6e-7;
    RunLammFE();
    return scanrun::StepsOrFailure();
}

void FixedGridIn(benchmark::State& state, std::uint8_t* geometry, float oil) {
    platform::headless::Session session;
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.1f;
    FitRightLim = 7.1f;
    bClaverie = 1;
    bMovingHat = 0;
    bFixedTimeStep = 0;
    bTruncateGrid = 0;
    bRampRotorSpeed = 0;
    bTrackTotalAmount = 0;
    const float keptOil = fOilVolume;
    fOilVolume = oil;
    if (geometry != nullptr) {
        *geometry = 1;
    }
    FreeLammArrays();
    LammSolverState.nGridPoints = kGrid;
    AllocLammArrays();
    GlobalSolverHooks.showProgress = StepHook;
    int steps = 0;
    for (auto _ : state) {
        steps = Solve();
        benchmark::DoNotOptimize(gLastValue);
    }
    FreeLammArrays();
    GlobalSolverHooks = GlobalSolverHooksRecord{};
    if (geometry != nullptr) {
        *geometry = 0;
    }
    fOilVolume = keptOil;
    if (steps < 0) {
        state.SkipWithError("the solve failed");
        return;
    }
    state.counters["steps"] = steps;
    state.counters["grid"] = kGrid;
}

void BM_FixedGridSector(benchmark::State& state) {
    FixedGridIn(state, nullptr, 0);
}
BENCHMARK(BM_FixedGridSector)->Unit(benchmark::kMillisecond);

void BM_FixedGridLinearCell(benchmark::State& state) {
    FixedGridIn(state, &bModelLinearGeometry, 0);
}
BENCHMARK(BM_FixedGridLinearCell)->Unit(benchmark::kMillisecond);

void BM_FixedGridExternalLoadingNoOil(benchmark::State& state) {
    FixedGridIn(state, &bModelExternalLoading, 0);
}
BENCHMARK(BM_FixedGridExternalLoadingNoOil)->Unit(benchmark::kMillisecond);

void BM_FixedGridExternalLoadingWithOil(benchmark::State& state) {
    FixedGridIn(state, &bModelExternalLoading, 0.005f);
}
BENCHMARK(BM_FixedGridExternalLoadingWithOil)->Unit(benchmark::kMillisecond);

}  // namespace
