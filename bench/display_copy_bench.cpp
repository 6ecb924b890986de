// The clipboard table of 100 scans of 1,000 points each: the pair columns of
// every scan over its own range, the text handed to the (scripted)
// clipboard; and the temperature plot of 1,000 scans, built and drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/window/clipboard_columns.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "platform/headless/headless.h"
#include "plot/auxiliary_plots.h"

namespace {

void BM_PairTableOf100ScansOf1000Points(benchmark::State& state) {
    constexpr int kScans = 100;
    constexpr int kPoints = 1000;
    std::vector<std::vector<float>> radius(kScans + 1), value(kScans + 1);
    std::vector<const float*> x(kScans + 1), y(kScans + 1);
    std::vector<int> first(kScans + 1, 1), last(kScans + 1, kPoints);
    for (int s = 1; s <= kScans; ++s) {
        radius[s].resize(kPoints + 1);
        value[s].resize(kPoints + 1);
        for (int k = 1; k <= kPoints; ++k) {
            radius[s][k] = 6.0f + 0.0012f * static_cast<float>(k);
            value[s][k] = 0.001f * static_cast<float>(s * k) / 7.0f;
        }
        x[s] = radius[s].data();
        y[s] = value[s].data();
        last[s] = kPoints - s % 7;
    }
    platform::headless::Session session;
    for (auto _ : state) {
        state.PauseTiming();
        session.clearTranscript();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            CopyPairColumnsToClipboard(x.data(), y.data(), first.data(), last.data(), kScans));
    }
}
BENCHMARK(BM_PairTableOf100ScansOf1000Points)->Unit(benchmark::kMillisecond);

// The records of 1,000 scans a minute apart whose temperature wanders by a
// tenth of a degree; the plot is made from the records alone.
void BM_TemperaturePlotOf1000Scans(benchmark::State& state) {
    constexpr int kScans = 1000;
    platform::headless::Session session;
    SetProgramFolder(session.programFolder());
    InitProgramPaths();
    auto window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
    nScans = kScans;
    pScanHeaders.assign(kScans + 1, ScanHeader{});
    piScanOrder.assign(kScans + 1, 0);
    for (int s = 1; s <= kScans; ++s) {
        pScanHeaders[static_cast<std::size_t>(s)].dTime = 60.0 * s;
        pScanHeaders[static_cast<std::size_t>(s)].fTemperature =
            20.0f + 0.1f * static_cast<float>(s % 3);
        piScanOrder[static_cast<std::size_t>(s)] = s;
    }
    for (auto _ : state) {
        window->CmShowTemperaturePlot();
        pAuxiliaryPlot->Rescale();
        benchmark::DoNotOptimize(pAuxiliaryPlot->Draw());
    }
    FreeAuxiliaryDisplay();
    nScans = 0;
    pScanHeaders.clear();
    piScanOrder.clear();
}
BENCHMARK(BM_TemperaturePlotOf1000Scans)->Unit(benchmark::kMillisecond);

}  // namespace
