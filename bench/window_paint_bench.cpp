// Painting the main window with 100 loaded scans of 1,000 points each: the
// data plot rendered into its picture, and a whole paint of the window (data
// plot replayed with its markers, residuals recomputed, residual plot
// rendered and replayed) into a recorded client area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/plot_hooks.h"
#include "app/preference_settings.h"
#include "app/program_paths.h"
#include "app/txla_window.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"

namespace {

constexpr int kScans = 100;
constexpr int kPoints = 1000;

// Writes sigmoid boundaries moving outwards into the session's folder and
// loads them.
void LoadScans(platform::headless::Session& session, TXLAWindow& window) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1);
    for (int s = 1; s <= kScans; ++s) {
        const float boundary = 6.0f + 0.008f * static_cast<float>(s);
        for (int i = 1; i <= kPoints; ++i) {
            radius[i] = 5.9f + 0.0012f * static_cast<float>(i);
            signal[i] = 0.05f + 0.9f / (1.0f + std::exp(-(radius[i] - boundary) / 0.03f));
            third[i] = 0.01f;
        }
        ScanHeader header;
        header.cType = 'R';
        header.iCell = 1;
        header.fTemperature = 20;
        header.fRpm = 50000;
        header.dRecordedTime = 300.0 * s;
        header.fWavelength = 280;
        header.iReplicates = 1;
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ra1", s);
        const std::string path = selection.first + name;
        WriteScanFile(path.c_str(), kPoints, radius.data(), signal.data(), third.data(),
                      "benchmark scan", 0, &header);
        selection.names.push_back(name);
    }
    LoadAllData(&window, selection);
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
    if (nScans != kScans || !CurrentPlots.pDataPlot) {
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
    if (nScans != kScans || !CurrentPlots.pDataPlot) {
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
