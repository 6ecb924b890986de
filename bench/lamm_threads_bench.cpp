// A list of 40 species solved on 1, 2, 4 and 8 workers: the kernel of a c(s)
// distribution (s from 0.5 to 15 S, f/f0 1.2, D from s and f/f0), 40 scans at
// 50,000 rpm every 5 minutes, on 241 common radii from 6.0 to 7.2 cm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_threads.h"
#include "numerics/arrays.h"
#include "numerics/hydrodynamics.h"
#include "platform/headless/headless.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

constexpr int kSpecies = 40;
constexpr int kScans = 40;
constexpr int kPoints = 241;
constexpr double kRpm = 50000;

void SolveSpeciesList(benchmark::State& state) {
    platform::headless::Session session;
    const double omega = kRpm * 2 * M_PI / 60;
    std::vector<ScanHeader> headers(kScans + 1);
    for (int i = 1; i <= kScans; ++i) {
        headers[i].fRpm = static_cast<float>(kRpm);
        headers[i].dTime = 300.0 * i;
        headers[i].dRecordedTime = headers[i].dTime;
        headers[i].dW2t = omega * omega * headers[i].dTime;
        headers[i].fTemperature = 20;
        headers[i].dEstAcceleration = 400;
    }
    std::vector<float> radii(kPoints + 1);
    for (int j = 1; j <= kPoints; ++j) {
        radii[j] = static_cast<float>(6.0 + 0.005 * (j - 1));
    }
    std::vector<double> s(kSpecies + 1), D(kSpecies + 1);
    std::vector<float**> out(kSpecies + 1);
    for (int i = 1; i <= kSpecies; ++i) {
        s[i] = 0.5 + 14.5 * (i - 1) / (kSpecies - 1);
        const float sf = static_cast<float>(s[i]);
        D[i] = DFromSandM(CalculateMff02(sf, 1.2f), sf, 20);
        out[i] = matrix(1, kScans, 1, kPoints);
    }
    CLammIdeal tmpl;
    tmpl.SetIdealModel();
    tmpl.SetGeometryAndSpecies(4.4, 6e-7, 6.0, 7.2, 1, 6.1f, 7.1f);
    tmpl.SetOutput(nullptr, nullptr, headers.data(), out[1], radii.data(), kPoints, nullptr,
                   nullptr, false, nullptr, kScans, 1, true, true, false, 0, false, 0, false);
    tmpl.SetNumericalControl(100, 2000, 5, false, 1e-4, true, true, true, 1.2f, false, false, 0,
                             1e-6, 1, true, false, true, 1.0, 0.1, 0.3, 1.0, 1000, 0, false, true,
                             1e-4f, 1e-6, true, 1.0, 2.0, 5.0, 60.0);
    const int savedThreads = nLammThreads;
    nLammThreads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bAbortComputation = 0;
        const int code = CLRunMTList(&tmpl, kSpecies, s.data(), D.data(), nullptr, out.data(),
                                     radii.data(), kPoints, nullptr, nullptr);
        if (code != 0) {
            state.SkipWithError("a species failed");
            break;
        }
        benchmark::DoNotOptimize(out[kSpecies][kScans][kPoints]);
    }
    nLammThreads = savedThreads;
    state.SetItemsProcessed(state.iterations() * kSpecies);
    for (int i = 1; i <= kSpecies; ++i) {
        free_matrix(out[i], 1, kScans, 1, kPoints);
    }
}

}  // namespace

BENCHMARK(SolveSpeciesList)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
