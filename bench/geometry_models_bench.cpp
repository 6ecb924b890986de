// One species (4.4 S, 6e-7 cm^2/s) solved by the fixed-grid solver over a 3 h
// run at 50000 rpm (meniscus 6.0 cm, bottom 7.2 cm, 40 scans) on 1000 points
// with a 1 % change per step: in the sector, in the linear cell, and in the
// external loading cell without oil (its taper's Romberg integrals assembled
// once per solve) and with 0.005 ml of oil. Counters: the time steps of a
// solve and the grid size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/scan_run_stepping.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_state.h"
#include "fitting/model_params_transfer.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "platform/headless/headless.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/closed_column_drift.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using scanrun::gLastValue;
using scanrun::StepHook;

constexpr int kGrid = 1000;

// One solve of a unit loading; the step count, or -1 when it failed.
int SolveGeometryModel() {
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
        steps = SolveGeometryModel();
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

// The distributions of zone loading and electrophoresis at 100 grid points
// with 8 threads: zone c(s) beside plain c(s) in the same program run, on
// the two species of the distribution tests (40 scans of 600 radii, 300 s
// apart; the lamella 0.02 cm), and c(v) with D 5e-7 cm^2/s on 40 scans to
// 1200 s of a 0.4 cm column, its kernels on the column's 200-point grid.
struct DistributionRun {
    DistributionRun() {
        szSdistPath = session.tempFolder() + "/sdist.dat";
        bWizardMessages = 0;
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 1;
        nLammThreads = nNEQThreads = 8;
    }
    platform::headless::Session session;
};

void SedimentationRun(benchmark::State& state, bool zone) {
    DistributionRun run;
    velocity_data::Make(velocity_data::Shape{});
    for (auto _ : state) {
        velocity_data::SelectCs(100);
        bModelZone = bModelZoneContiS = zone ? 1 : 0;
        LamellaWidth.fValue = 0.02f;
        ModelParams.pValue[23] = 0.02f;
        ApplyModelParams();
        bDataChanged = 1;
        RunContiSed(nullptr);
    }
    state.counters["points"] = nKernelComponents;
    bModelZone = bModelZoneContiS = bModelContinuous = bModelContinuousInS = 0;
    FreeDataSet();
}

void BM_CofSPlain(benchmark::State& state) {
    SedimentationRun(state, false);
}
BENCHMARK(BM_CofSPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_CofSZone(benchmark::State& state) {
    SedimentationRun(state, true);
}
BENCHMARK(BM_CofSZone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_CofVColumn(benchmark::State& state) {
    DistributionRun run;
    velocity_data::Shape shape;
    shape.interval = 30;
    shape.points = 225;
    velocity_data::MakeFromSignal(shape, [] {
        std::vector<std::vector<double>> sum(nScans + 1, std::vector<double>(pnPoints[1] + 1));
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                const double x = std::max(0.0, double(ppRadius[i][j]) - 6.0);
                sum[i][j] = drift_column::Concentration(x, pScanHeaders[i].dTime, 2e-4, 5e-7);
            }
        }
        return sum;
    });
    Bottom.fValue = 6.4f;
    FitLeftLim = 6.01f;
    FitRightLim = 6.35f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    bAltScanFormat = 1;
    for (auto _ : state) {
        velocity_data::SelectCs(100, 5);
        bModelContiV = bModelCMInvariantD = bModelElectrophoresis = 1;
        LammSolverState.nGridPoints = 200;
        ModelParams.pValue[1] = 0.2f;
        ModelParams.pValue[3] = 5;
        ApplyModelParams();
        bDataChanged = 1;
        RunContiSed(nullptr);
    }
    state.counters["points"] = nKernelComponents;
    bModelContiV = bModelCMInvariantD = bModelElectrophoresis = bModelContinuous = 0;
    bModelContinuousInS = 0;
    bAltScanFormat = 0;
    FreeDataSet();
}
BENCHMARK(BM_CofVColumn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
