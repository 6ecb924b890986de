// One species (4.4 S, 6e-7 cm^2/s) solved by the fixed-grid solver over a 3 h
// run at 50000 rpm (meniscus 6.0 cm, bottom 7.2 cm, 40 scans) on 1000 points
// with a 1 % change per step: in the sector, in the linear cell, and in the
// external loading cell without oil (its taper's Romberg integrals assembled
// once per solve) and with 0.005 ml of oil. Counters: the time steps of a
// solve and the grid size.
#include <benchmark/benchmark.h>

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

constexpr double kRpm = 50000;
constexpr int kScans = 40;
constexpr int kGrid = 1000;

double ScanTime(int k) {
    return 10800.0 * k / kScans;
}

// The step hook: moves on from scan to scan and keeps the profile's middle
// value, so that nothing is optimized away.
double gLastValue = 0;
void StepHook(double) {
    LammSolverStateRecord& s = LammSolverState;
    if (s.dTime < s.dNextScanTime) {
        return;
    }
    gLastValue = LammSolverArrays.pConc[s.nAllocatedPoints / 2];
    if (s.iNextScan < kScans) {
        s.iNextScan += 1;
        s.dNextScanTime = s.dStopTime = ScanTime(s.iNextScan);
        s.bStopAtTime = 1;
    } else {
        s.bContinue = 0;
    }
}

// One solve of a unit loading; the step count, or -1 when it failed.
int Solve() {
    LammSolverStateRecord& st = LammSolverState;
    for (int i = 1; i <= st.nAllocatedPoints; ++i) {
        LammSolverArrays.pConc[i] = 1;
    }
    st.dSedimentation = 4.4;
    st.dDiffusion = 6e-7;
    st.dRpm = st.dRpmFinal = kRpm;
    st.bAccelerating = 0;
    st.bContinue = 1;
    st.nSteps = 0;
    st.dTime = 0;
    st.iNextScan = 1;
    st.dNextScanTime = st.dStopTime = ScanTime(1);
    st.bStopAtTime = 1;
    st.dDt = 1;
    st.dStepTolerance = 0.01;
    st.dStepGrowBelow = 0.05 * 0.01;
    st.dStepTarget = 0.2 * 0.01;
    RunLammFE();
    return st.bSolverFailed || st.bDiscretizationError ? -1 : st.nSteps;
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
