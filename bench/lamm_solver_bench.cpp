// One species solved by the default scheme over a 3 h run at 50000 rpm
// (meniscus 6.0 cm, bottom 7.2 cm, 40 scans, 600 output radii): a moderate
// boundary (s = 4.4 S, D = 6e-7 cm^2/s) and a slow, sharp one (s = 20 S,
// D = 1e-7 cm^2/s). Counters: the time steps of a solve, the grid size, and
// the heap allocations through operator new per solve, which do not grow
// with the number of steps (the step loop works in arrays sized at the start
// of the run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/allocation_counter.h"
#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"

namespace {

constexpr double kSolverRpm = 50000;
constexpr int kSolverScans = 40;
constexpr int kSolverRadii = 600;

struct Run {
    Run() : headers(kSolverScans + 1) {
        const double omega = kSolverRpm * 2 * M_PI / 60;
        for (int i = 1; i <= kSolverScans; ++i) {
            ScanHeader& h = headers[i];
            h.fRpm = static_cast<float>(kSolverRpm);
            h.dTime = 10800.0 * i / kSolverScans;
            h.dRecordedTime = h.dTime;
            h.dW2t = omega * omega * h.dTime;
            h.fTemperature = 20;
        }
        radii = vector(1, kSolverRadii);
        for (int j = 1; j <= kSolverRadii; ++j) {
            radii[j] = static_cast<float>(6.0 + 1.2 * (j - 1) / (kSolverRadii - 1));
        }
        out = matrix(1, kSolverScans, 1, kSolverRadii);
    }
    ~Run() {
        free_vector(radii, 1, kSolverRadii);
        free_matrix(out, 1, kSolverScans, 1, kSolverRadii);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Solves with the settings the program passes by default; returns the
    // solver's step count and grid size.
    void Solve(double s, double D, int& steps, int& grid) {
        CLammIdeal lamm;
        lamm.SetIdealModel();
        lamm.SetGeometryAndSpecies(s, D, 6.0, 7.2, 1.0, 6.1f, 7.1f);
        lamm.SetOutput(nullptr, nullptr, headers.data(), out, radii, kSolverRadii, nullptr, nullptr,
                       false, nullptr, kSolverScans, 1, true, true, false, 0, false, 0, false);
        lamm.SetNumericalControl(100, 2000, 5, false, 1e-4, true, true, true, 1.0f, false, false, 0,
                                 1e-6, 1.0, true, false, true, 1.0, 0.1, 0.3, 1.0, 1000, 0, false,
                                 true, 1e-4f, 1e-6, true, 1.0, 2.0, 5.0, 60.0);
        if (lamm.Solve() != kLammSolved) {
            steps = -1;
            return;
        }
        steps = lamm.nIterations;
        grid = lamm.nGrid;
    }

    std::vector<ScanHeader> headers;
    float* radii;
    float** out;
};

void SolveOneSpecies(benchmark::State& state, double s, double D) {
    platform::headless::Session session;
    Run run;
    int steps = 0;
    int grid = 0;
    long before = AllocationCount();
    long solves = 0;
    for (auto _ : state) {
        run.Solve(s, D, steps, grid);
        benchmark::DoNotOptimize(run.out[kSolverScans][kSolverRadii]);
        ++solves;
    }
    if (steps < 0) {
        state.SkipWithError("the solve failed");
        return;
    }
    state.counters["steps"] = steps;
    state.counters["grid"] = grid;
    state.counters["allocations"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(solves);
}

void BM_ModerateBoundary(benchmark::State& state) {
    SolveOneSpecies(state, 4.4, 6e-7);
}
BENCHMARK(BM_ModerateBoundary)->Unit(benchmark::kMillisecond);

void BM_SlowSharpBoundary(benchmark::State& state) {
    SolveOneSpecies(state, 20, 1e-7);
}
BENCHMARK(BM_SlowSharpBoundary)->Unit(benchmark::kMillisecond);

}  // namespace
