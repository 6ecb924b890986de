// The equilibrium tools of a run in progress: one EQ TEST pass (series
// sorted, every scan compared with its series' latest, plots filled) over 8
// series of 12 scans of 1,000 points, as the real-time update repeats it
// every minute; and one walk over 1,000 numbered scan files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/commands/eq_test_command.h"
#include "app/commands/realtime_watch.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "bench/equilibrium_scan_files.h"
#include "data/data_set.h"
#include "data/numbered_scan_probe.h"
#include "equilibrium/eq_test.h"
#include "platform/headless/headless.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

namespace {

constexpr int kSeries = 8;
constexpr int kScansPerSeries = 12;
constexpr int kProbedFiles = 1000;

// 50 kDa approaching equilibrium at 8 speeds: each series' scans converge on
// its last one, an hour apart.
FileSelection WriteSeries(platform::headless::Session& session) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    int number = 0;
    for (int s = 1; s <= kSeries; ++s) {
        const double rpm = 10000.0 + 2000.0 * s;
        const double k = eqscans::HalfReducedFactorPerMass(rpm);
        for (int j = 1; j <= kScansPerSeries; ++j) {
            const double approach = std::exp(-0.5 * j);
            eqscans::WriteEquilibriumScan(selection, ++number, rpm, [&](double r) {
                const double r2 = r * r - 6.9 * 6.9;
                return 0.3 * std::exp(k * 50000.0 * r2) + 0.05 * approach * std::sin(20.0 * r2);
            });
        }
    }
    return selection;
}

void BM_RunEqTest(benchmark::State& state) {
    platform::headless::Session session;
    SetProgramFolder(session.programFolder());
    InitProgramPaths();
    TXLAWindow window("Sedimentation Analysis");
    if (!eqscans::LoadEquilibriumScans(window, WriteSeries(session), kSeries * kScansPerSeries)) {
        state.SkipWithError("the scans were not loaded");
        return;
    }
    // The real-time update keeps going without questions.
    bEqTestMode = 1;
    bRealtimeUpdate = 1;
    RealtimeWatch.bKeepGoing = 1;
    RunEqTest(window);
    for (auto _ : state) {
        RunEqTest(window);
        benchmark::DoNotOptimize(EqTestSeries.series.back().fLastRmsd);
    }
    state.counters["series"] = EqTestSeries.nSeries();
    state.counters["last_rmsd"] = EqTestSeries.series.back().fLastRmsd;
    bRealtimeUpdate = 0;
    CloseEqTest(window);
    bEqTestMode = 0;
    FreeDataSet();
}
BENCHMARK(BM_RunEqTest)->Unit(benchmark::kMillisecond);

void BM_ProbeNumberedFiles(benchmark::State& state) {
    platform::headless::Session session;
    const std::string folder = session.programFolder() + "/probe";
    std::filesystem::create_directories(folder);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    for (int k = 1; k <= kProbedFiles; ++k) {
        const std::string path = folder + "/" + NumberedScanName(k, ".ra1");
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f) {
            std::fputs("numbered scan\n", f);
            std::fclose(f);
        }
        std::filesystem::last_write_time(path, old);
    }
    NumberedScanProbe probe;
    std::size_t found = 0;
    for (auto _ : state) {
        found = probe.Walk(folder, ".ra1", 1).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != kProbedFiles) {
        state.SkipWithError("the walk did not find every file");
    }
}
BENCHMARK(BM_ProbeNumberedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
