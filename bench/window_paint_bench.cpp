// Painting the main window with 100 loaded scans of 1,000 points each: the
// data plot rendered into its picture, and a whole paint of the window (data
// plot replayed with its markers, residuals recomputed, residual plot
// rendered and replayed) into a recorded client area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/loader_hooks.h"
#include "bench/scan_series.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

namespace {

// Writes sigmoid boundaries moving outwards into the session's folder and
// loads them.
void LoadScans(platform::headless::Session& session, TXLAWindow& window) {
    const auto sigmoid = [](int s, float r, int) {
        const float boundary = 6.0f + 0.008f * static_cast<float>(s);
        return 0.05f + 0.9f / (1.0f + std::exp(-(r - boundary) / 0.03f));
    };
    LoadAllData(&window, WriteScanSeries(session, sigmoid, 0, 1));
}

struct PaintSetup {
    platform::headless::Session session;
    std::unique_ptr<TXLAWindow> window;

    PaintSetup() {
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
        InstallPlotLoadHooks();
        window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        bCheckTimeStamps = 0;
        bWriteScanRms = 0;
        LoadScans(session, *window);
    }
    ~PaintSetup() { FreeDataSet(); }
};

void BM_DrawDataPlot(benchmark::State& state) {
    PaintSetup setup;
    if (nScans != kSeriesScans || !CurrentPlots.pDataPlot) {
        state.SkipWithError("the scans were not loaded");
        return;
    }
    for (auto _ : state) {
        RedrawDataPlot(false);
        benchmark::DoNotOptimize(DataPlotMetafile());
    }
}
BENCHMARK(BM_DrawDataPlot)->Unit(benchmark::kMillisecond);

void BM_PaintMainWindow(benchmark::State& state) {
    PaintSetup setup;
    if (nScans != kSeriesScans || !CurrentPlots.pDataPlot) {
        state.SkipWithError("the scans were not loaded");
        return;
    }
    const platform::Rect client{0, 0, 1400, 1000};
    for (auto _ : state) {
        platform::MetafileRecorder canvas(client);
        if (!setup.window->Paint(canvas, true, client)) {
            state.SkipWithError("the paint declined");
            break;
        }
        benchmark::DoNotOptimize(canvas.close());
    }
}
BENCHMARK(BM_PaintMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
