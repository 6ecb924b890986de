// The main window of a headless session with the 100 sigmoid scans of 1,000
// points of bench/scan_series.h loaded (boundaries spread from 6.0 cm) and
// painted once into its 1400 x 1000 client area, for the benchmarks of what
// the mouse and the commands do over a loaded data set.
#pragma once

#include <cmath>
#include <memory>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/loader_hooks.h"
#include "bench/scan_series.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

struct SigmoidSeriesWindow {
    platform::headless::Session session;
    std::unique_ptr<TXLAWindow> window;

    SigmoidSeriesWindow() {
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
        InstallPlotLoadHooks();
        InstallWindowLoadHooks();
        window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        bCheckTimeStamps = 0;
        bWriteScanRms = 0;
        const auto sigmoid = [](int s, float r, int) {
            const float boundary = 6.0f + 0.008f * static_cast<float>(s);
            return 0.05f + 0.9f / (1.0f + std::exp(-(r - boundary) / 0.03f));
        };
        LoadAllData(window.get(), WriteScanSeries(session, sigmoid, 0, 1));
        session.window().paint(*window);
    }
    ~SigmoidSeriesWindow() { FreeDataSet(); }
    SigmoidSeriesWindow(const SigmoidSeriesWindow&) = delete;
    SigmoidSeriesWindow& operator=(const SigmoidSeriesWindow&) = delete;
};
