// One recomputation of the M* display (working copies, extrapolations, M*,
// ln c with its smoothing, the straight line, Mwapp, plot ranges) for 8
// equilibrium scans of 1,000 points each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_state.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

constexpr int kScans = 8;
constexpr int kPoints = 1000;

// Single-species profiles of 50 kDa at speeds from 10,000 rpm up, meniscus
// 6.90 cm, points every 0.0003 cm from 6.9003 cm.
FileSelection WriteEquilibriumScans(platform::headless::Session& session) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    std::vector<float> radius(kPoints + 1), values(kPoints + 1), third(kPoints + 1, 0.0f);
    for (int s = 1; s <= kScans; ++s) {
        const double rpm = 10000.0 + 1000.0 * s;
        const double omega = rpm * 2.0 * std::numbers::pi / 60.0;
        const double k = 0.27 * omega * omega / (2.0 * 8.31451e7 * 293.15);
        for (int i = 1; i <= kPoints; ++i) {
            radius[i] = 6.9f + 0.0003f * static_cast<float>(i);
            values[i] = static_cast<float>(
                0.3 * std::exp(k * 50000.0 * (radius[i] * radius[i] - 6.9 * 6.9)));
        }
        ScanHeader header = AbsorbanceScanHeader(3600.0 * s, 0);
        header.fRpm = static_cast<float>(rpm);
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ra1", s);
        WriteScanFile((selection.first + name).c_str(), kPoints, radius.data(), values.data(),
                      third.data(), "benchmark equilibrium scan", 1, &header);
        selection.names.push_back(name);
    }
    return selection;
}

void BM_ComputeMstarResults(benchmark::State& state) {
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
    LoadAllData(&window, WriteEquilibriumScans(session));
    if (nScans != kScans) {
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
