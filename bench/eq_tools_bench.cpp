// The equilibrium tools of a run in progress: one EQ TEST pass (series
// sorted, every scan compared with its series' latest, plots filled) over 8
// series of 12 scans of 1,000 points, as the real-time update repeats it
// every minute; and one walk over 1,000 numbered scan files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "app/commands/eq_test_command.h"
#include "app/commands/realtime_watch.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/numbered_scan_probe.h"
#include "data/scan_file.h"
#include "equilibrium/eq_test.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

constexpr int kSeries = 8;
constexpr int kScansPerSeries = 12;
constexpr int kPoints = 1000;
constexpr int kProbedFiles = 1000;

// 50 kDa approaching equilibrium at 8 speeds: each series' scans converge on
// its last one, an hour apart.
FileSelection WriteSeries(platform::headless::Session& session) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    std::vector<float> radius(kPoints + 1), values(kPoints + 1), third(kPoints + 1, 0.0f);
    int number = 0;
    for (int s = 1; s <= kSeries; ++s) {
        const double rpm = 10000.0 + 2000.0 * s;
        const double omega = rpm * 2.0 * std::numbers::pi / 60.0;
        const double k = 0.27 * omega * omega / (2.0 * 8.31451e7 * 293.15);
        for (int j = 1; j <= kScansPerSeries; ++j) {
            const double approach = std::exp(-0.5 * j);
            for (int i = 1; i <= kPoints; ++i) {
                radius[i] = 6.9f + 0.0003f * static_cast<float>(i);
                const double r2 = radius[i] * radius[i] - 6.9 * 6.9;
                values[i] = static_cast<float>(0.3 * std::exp(k * 50000.0 * r2) +
                                               0.05 * approach * std::sin(20.0 * r2));
            }
            ScanHeader header = AbsorbanceScanHeader(3600.0 * ++number, 0);
            header.fRpm = static_cast<float>(rpm);
            char name[32];
            std::snprintf(name, sizeof name, "%05d.ra1", number);
            WriteScanFile((selection.first + name).c_str(), kPoints, radius.data(), values.data(),
                          third.data(), "benchmark equilibrium scan", 1, &header);
            selection.names.push_back(name);
        }
    }
    return selection;
}

void BM_RunEqTest(benchmark::State& state) {
    platform::headless::Session session;
    SetProgramFolder(session.programFolder());
    InitProgramPaths();
    TXLAWindow window("Sedimentation Analysis");
    bCheckTimeStamps = 0;
    bEquilibriumData = 1;
    Meniscus.fValue = 6.90f;
    Bottom.fValue = 7.20f;
    FitLeftLim = 6.92f;
    FitRightLim = 7.18f;
    LoadAllData(&window, WriteSeries(session));
    if (nScans != kSeries * kScansPerSeries) {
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
