// The commands of the distribution plot on a 1,000-point c(s) with twelve
// peaks over 100 loaded scans of 1,000 points each: one pointer move of the
// integration rectangle with its live highlight (three parts of the curve
// drawn), the labels of the ten highest peaks, twenty listed ranges
// integrated into their report, and the shading of a range's boundary region
// over all scans with the regions and error terms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/commands/integration_ranges.h"
#include "app/window/integrate_button.h"
#include "app/window/peak_labels.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/range_shading.h"
#include "app/window/txla_window.h"
#include "bench/scan_series.h"
#include "bench/sigmoid_series_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Times four distribution commands against one shared fixture, which puts a synthetic curve into
// the global grid arrays, shows its plot and paints the window once. Input such as mouse messages
// and range lists is built before the timed loop, so the loops hold the command and, where it
// draws on the window, the clearing of that drawing. Flags and arrays are globals, which is why
// the fixture's destructor takes the distribution down again.
constexpr int kCommandGridPoints = 1000;

// The loaded scans with the distribution shown below them.
struct DistributionSetup : SigmoidSeriesWindow {
    DistributionSetup() {
        bWizardMessages = 0;
        Meniscus.fValue = 5.95f;
        bModelContinuous = bModelContinuousInS = 1;
        fContiFf0 = 1.25f;
        AllocGridArrays(kCommandGridPoints);
        nKernelComponents = kCommandGridPoints;
        // The grid arrays are filled from index 1, so s runs from 0.015 to 15.0 and covers the
        // last peak, centred at 14.0.
        for (int i = 1; i <= kCommandGridPoints; ++i) {
            const float s = 0.015f * static_cast<float>(i);
            ContiArrays[0][i] = pContiGridAux[i] = s;
            float y = 0.0f;
            for (int p = 0; p < 12; ++p) {
                // Distance from peak p in units of its width 0.15. Centres lie 1.2 apart from 0.8,
                // and heights fall from 1.0 to 0.45, so no two peaks tie when the highest are
                // picked.
                const float d = (s - 0.8f - 1.2f * static_cast<float>(p)) / 0.15f;
                y += (1.0f - 0.05f * static_cast<float>(p)) * std::exp(-0.5f * d * d);
            }
            ContiArrays[1][i] = y;
        }
        ShowDistributionPlot();
        session.window().paint(*window);
    }
    // Runs before the base class is destroyed, so the labels and the plot go while the session and
    // window still exist.
    ~DistributionSetup() {
        DeletePeakLabels();
        ClearDistribution(false);
    }
    // Guards the direct use of pContiDistPlot in the benchmarks, which would otherwise dereference
    // null when nothing was shown.
    bool Ready() const {
        return nScans == kSeriesScans && pContiDistPlot && window->fPlotScale > 0;
    }
};

void BM_LiveHighlightMove(benchmark::State& state) {
    DistributionSetup setup;
    if (!setup.Ready()) {
        state.SkipWithError("the scans and the distribution were not shown");
        return;
    }
    bIntegrationRangeRequested = true;
    platform::Message press;
    press.kind = platform::Msg::RButtonDown;
    press.pt = {pContiDistPlot->PixelX(2.0f), 800};
    setup.window->onMessage(press);
    std::vector<platform::Message> moves;
    // Positions are computed ahead of timing, 4 pixels apart. The modulo below wraps from the
    // right end back to s = 2.5, still right of the press at 2.0.
    for (int x = pContiDistPlot->PixelX(2.5f); x <= pContiDistPlot->PixelX(14.0f); x += 4) {
        platform::Message m;
        m.kind = platform::Msg::MouseMove;
        m.pt = {x, 700};
        moves.push_back(m);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        setup.window->onMessage(moves[next]);
        next = (next + 1) % moves.size();
        setup.session.window().clearDirectDrawing();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiveHighlightMove)->Unit(benchmark::kMicrosecond);

void BM_TenPeakLabels(benchmark::State& state) {
    DistributionSetup setup;
    if (!setup.Ready()) {
        state.SkipWithError("the scans and the distribution were not shown");
        return;
    }
    for (auto _ : state) {
        ShowPeakLabels();
        benchmark::DoNotOptimize(nPeakLabels);
        setup.session.window().clearDirectDrawing();
    }
    // Checked once after timing, on the count the last pass left.
    if (nPeakLabels != kMaxPeakLabels) {
        state.SkipWithError("not ten labels");
    }
}
BENCHMARK(BM_TenPeakLabels)->Unit(benchmark::kMicrosecond);

void BM_TwentyListedRanges(benchmark::State& state) {
    DistributionSetup setup;
    std::vector<IntegrationRange> ranges;
    for (int i = 0; i < 20; ++i) {
        // Adjoining ranges: the first is 0 to 0.7, the last 13.3 to 14.0.
        ranges.push_back({0.7f * static_cast<float>(i), 0.7f * static_cast<float>(i + 1)});
    }
    std::string report;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntegrateRanges(ranges, "ranges.dat", report));
    }
}
BENCHMARK(BM_TwentyListedRanges)->Unit(benchmark::kMicrosecond);

void BM_ShadeRangeOverAllScans(benchmark::State& state) {
    DistributionSetup setup;
    if (!setup.Ready()) {
        state.SkipWithError("the scans and the distribution were not shown");
        return;
    }
    // Switched on for the error terms and reset after the loop, since the global would carry over
    // into later benchmarks. The range 4.0 to 5.0 encloses the peak at 4.4.
    bErrorPropagationSw = 1;
    BoundaryRegions regions;
    for (auto _ : state) {
        setup.window->ShadeDistributionRange(4.0f, 5.0f, &regions);
        benchmark::DoNotOptimize(regions.first.data());
        setup.session.window().clearDirectDrawing();
    }
    bErrorPropagationSw = 0;
    state.SetItemsProcessed(state.iterations() * kSeriesScans * kSeriesPoints);
}
BENCHMARK(BM_ShadeRangeOverAllScans)->Unit(benchmark::kMillisecond);

}  // namespace
