// One recomputation of the M* display (working copies, extrapolations, M*,
// ln c with its smoothing, the straight line, Mwapp, plot ranges) for 8
// equilibrium scans of 1,000 points each.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "bench/equilibrium_scan_files.h"
#include "data/data_set.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_state.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kMstarScans = 8;

// Single-species profiles of 50 kDa at speeds from 10,000 rpm up.
FileSelection WriteEquilibriumScans(platform::headless::Session& session) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    for (int s = 1; s <= kMstarScans; ++s) {
        const double rpm = 10000.0 + 1000.0 * s;
        const double k = eqscans::HalfReducedFactorPerMass(rpm);
        eqscans::WriteEquilibriumScan(selection, s, rpm, [&](double r) {
            return 0.3 * std::exp(k * 50000.0 * (r * r - 6.9 * 6.9));
        });
    }
    return selection;
}

void BM_ComputeMstarResults(benchmark::State& state) {
    platform::headless::Session session;
    SetProgramFolder(session.programFolder());
    InitProgramPaths();
    TXLAWindow window("Sedimentation Analysis");
    if (!eqscans::LoadEquilibriumScans(window, WriteEquilibriumScans(session), kMstarScans)) {
        state.SkipWithError("the scans were not loaded");
        return;
    }
    StartMstarTransformation();
    for (auto _ : state) {
        ComputeMstarResults();
        benchmark::DoNotOptimize(pMstarMwavg.data());
    }
    state.counters["Mwavg_kDa"] = pMstarMwavg[1];
    EndMstarTransformation();
    FreeDataSet();
}
BENCHMARK(BM_ComputeMstarResults)->Unit(benchmark::kMillisecond);

}  // namespace
