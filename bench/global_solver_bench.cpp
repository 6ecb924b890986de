// One species solved by the global solvers over a 3 h run at 50000 rpm
// (meniscus 6.0 cm, bottom 7.2 cm, 40 scans), beside the per-species solver
// at its defaults: a moderate boundary (s = 4.4 S, D = 6e-7 cm^2/s) and a
// slow, sharp one (s = 20 S, D = 1e-7 cm^2/s); and a rapid monomer-dimer
// system (monomer 4.4 S and 6e-7 cm^2/s, dimer 7 S and 4.8e-7 cm^2/s, K = 1
// per unit of the loading) by the hat-grid solver. The fixed grid has 1000
// points (2500 for the sharp boundary) and a 1 % change per step, the moving
// hat and the hat grid 600 points and ten steps a period. Counters: the time
// steps of a solve, the grid size, and the heap allocations through operator
// new per solve (none inside the time loops).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/scan_run_stepping.h"
#include "data/common_grid.h"
#include "data/scan_header.h"
#include "lamm/fixed_grid_solver.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/global_solver_hooks.h"
#include "lamm/hat_grid_solver.h"
#include "lamm/lamm_ideal.h"
#include "lamm/moving_hat_solver.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "state/association_params.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using scanrun::gLastValue;
using scanrun::kRpm;
using scanrun::kScans;
using scanrun::ScanTime;
using scanrun::StepHook;

constexpr int kGlobalRadii = 600;
// The sharp boundary needs a finer fixed grid: on 1000 points the cell
// Peclet number s w^2 r h / D is about 4, and the step control gives up.
constexpr int kSharpFixedGrid = 2500;

enum class Solver { FixedGrid, MovingHat, HatGrid };

void SetUpGlobals(Solver solver, int n) {
    const bool movingHat = solver != Solver::FixedGrid;
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.1f;
    FitRightLim = 7.1f;
    bClaverie = movingHat ? 0 : 1;
    bMovingHat = movingHat ? 1 : 0;
    bAutoSGrid = 1;
    bTruncateGrid = 0;
    bRampRotorSpeed = 0;
    bModelMonomerDimer = solver == Solver::HatGrid ? 1 : 0;
    FreeLammArrays();
    LammSolverState.nGridPoints = n;
    AllocLammArrays();
    GlobalSolverHooks.showProgress = StepHook;
}

// One solve from the loading; the step count.
int SolveGlobal(Solver solver, double s, double D) {
    const bool movingHat = solver != Solver::FixedGrid;
    scanrun::StartFromUnitLoading(movingHat ? 0.1 : 0.01);
    LammSolverState.dSedimentation = s;
    LammSolverState.dDiffusion = D;
    bFixedTimeStep = 0;
    switch (solver) {
        case Solver::FixedGrid:
            RunLammFE();
            break;
        case Solver::MovingHat:
            RunLammMovingHat();
            break;
        case Solver::HatGrid:
            RunLammAdaptive();
            break;
    }
    return scanrun::StepsOrFailure();
}

void GlobalSolver(benchmark::State& state, Solver solver, double s, double D, int n) {
    platform::headless::Session session;
    SetUpGlobals(solver, n);
    int steps = 0;
    long solves = 0;
    const long before = AllocationCount();
    for (auto _ : state) {
        steps = SolveGlobal(solver, s, D);
        benchmark::DoNotOptimize(gLastValue);
        ++solves;
    }
    const long allocated = AllocationCount() - before;
    FreeLammArrays();
    bModelMonomerDimer = 0;
    GlobalSolverHooks = GlobalSolverHooksRecord{};
    if (steps < 0) {
        state.SkipWithError("the solve failed");
        return;
    }
    state.counters["steps"] = steps;
    state.counters["grid"] = n;
    state.counters["allocations"] = static_cast<double>(allocated) / static_cast<double>(solves);
}

void PerSpecies(benchmark::State& state, double s, double D) {
    platform::headless::Session session;
    std::vector<ScanHeader> headers(kScans + 1);
    const double omega = kRpm * 2 * M_PI / 60;
    for (int i = 1; i <= kScans; ++i) {
        ScanHeader& h = headers[i];
        h.fRpm = static_cast<float>(kRpm);
        h.dTime = h.dRecordedTime = ScanTime(i);
        h.dW2t = omega * omega * h.dTime;
        h.fTemperature = 20;
    }
    float* radii = vector(1, kGlobalRadii);
    for (int j = 1; j <= kGlobalRadii; ++j) {
        radii[j] = static_cast<float>(6.0 + 1.2 * (j - 1) / (kGlobalRadii - 1));
    }
    float** out = matrix(1, kScans, 1, kGlobalRadii);
    int steps = 0, grid = 0;
    for (auto _ : state) {
        CLammIdeal lamm;
        lamm.SetIdealModel();
        lamm.SetGeometryAndSpecies(s, D, 6.0, 7.2, 1.0, 6.1f, 7.1f);
        lamm.SetOutput(nullptr, nullptr, headers.data(), out, radii, kGlobalRadii, nullptr, nullptr,
                       false, nullptr, kScans, 1, true, true, false, 0, false, 0, false);
        lamm.SetNumericalControl(100, 2000, 5, false, 1e-4, true, true, true, 1.0f, false, false, 0,
                                 1e-6, 1.0, true, false, true, 1.0, 0.1, 0.3, 1.0, 1000, 0, false,
                                 true, 1e-4f, 1e-6, true, 1.0, 2.0, 5.0, 60.0);
        steps = lamm.Solve() == kLammSolved ? lamm.nIterations : -1;
        grid = lamm.nGrid;
        benchmark::DoNotOptimize(out[kScans][kGlobalRadii]);
    }
    free_vector(radii, 1, kGlobalRadii);
    free_matrix(out, 1, kScans, 1, kGlobalRadii);
    if (steps < 0) {
        state.SkipWithError("the solve failed");
        return;
    }
    state.counters["steps"] = steps;
    state.counters["grid"] = grid;
}

void BM_FixedGridModerate(benchmark::State& state) {
    GlobalSolver(state, Solver::FixedGrid, 4.4, 6e-7, 1000);
}
BENCHMARK(BM_FixedGridModerate)->Unit(benchmark::kMillisecond);

void BM_MovingHatModerate(benchmark::State& state) {
    GlobalSolver(state, Solver::MovingHat, 4.4, 6e-7, 600);
}
BENCHMARK(BM_MovingHatModerate)->Unit(benchmark::kMillisecond);

void BM_PerSpeciesModerate(benchmark::State& state) {
    PerSpecies(state, 4.4, 6e-7);
}
BENCHMARK(BM_PerSpeciesModerate)->Unit(benchmark::kMillisecond);

void BM_FixedGridSlowSharp(benchmark::State& state) {
    GlobalSolver(state, Solver::FixedGrid, 20, 1e-7, kSharpFixedGrid);
}
BENCHMARK(BM_FixedGridSlowSharp)->Unit(benchmark::kMillisecond);

void BM_MovingHatSlowSharp(benchmark::State& state) {
    GlobalSolver(state, Solver::MovingHat, 20, 1e-7, 600);
}
BENCHMARK(BM_MovingHatSlowSharp)->Unit(benchmark::kMillisecond);

void BM_PerSpeciesSlowSharp(benchmark::State& state) {
    PerSpecies(state, 20, 1e-7);
}
BENCHMARK(BM_PerSpeciesSlowSharp)->Unit(benchmark::kMillisecond);

void BM_HatGridMonomerDimer(benchmark::State& state) {
    AssociationParamsRecord& p = AssocParams;
    p.fSed1 = 4.4f;
    p.fDiff1 = 6e-7f;
    p.fSed2 = 7.0f;
    p.fDiff2 = 4.8e-7f;
    p.fLogAssocK = 0;
    GlobalSolver(state, Solver::HatGrid, 4.4, 6e-7, 600);
}
BENCHMARK(BM_HatGridMonomerDimer)->Unit(benchmark::kMillisecond);

}  // namespace
