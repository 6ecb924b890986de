// The data tools on 100 scans of 1,000 points each: writing the raw set,
// subtracting the fitted systematic noise, excluding a region, and undoing
// the rotor stretch of interference scans (interpolated onto the grid).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/scan_series.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/noise_subtraction.h"
#include "data/scan_editing.h"
#include "data/scan_set_writers.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The value pattern repeats every 89 steps of point times scan and stays between 0.5 and 0.588:
// point 50 of scan 2 gives 100 % 89 = 11, so 0.511.
FileSelection AbsorbanceScans(platform::headless::Session& session) {
    return WriteScanSeries(
        session,
        [](int s, float, int i) { return 0.5f + 0.001f * static_cast<float>((i * s) % 89); }, 8.2e6,
        2);
}

// The same radii as interference scans (two columns), so that they share
// one grid.
FileSelection InterferenceScans(platform::headless::Session& session) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    // One extra element, because points count from 1 here; element 0 is not filled and stays zero.
    std::vector<float> radius(kSeriesPoints + 1), values(kSeriesPoints + 1);
    for (int s = 1; s <= kSeriesScans; ++s) {
        for (int i = 1; i <= kSeriesPoints; ++i) {
            // The radius depends on the point alone, never on the scan, which is what lets the
            // scans share a grid; the values below do vary with the scan.
            radius[i] = 5.9f + 0.0012f * static_cast<float>(i);
            values[i] = 0.01f * static_cast<float>((i * s) % 97);
        }
        ScanHeader header = AbsorbanceScanHeader(300.0 * s, 0);
        header.cType = 'P';
        header.fWavelength = 660;
        char name[32];
        // Scan 7 becomes 00007.ip1. Only the bare name goes into the selection, as the folder with
        // its closing slash is held once in selection.first.
        std::snprintf(name, sizeof name, "%05d.ip1", s);
        WriteScanFile((selection.first + name).c_str(), kSeriesPoints, radius.data(), values.data(),
                      nullptr, "benchmark scan", 0, &header);
        selection.names.push_back(name);
    }
    return selection;
}

void Load(const FileSelection& selection) {
    // This is a global setting and is not put back, so it stays off for whatever runs later in the
    // process.
    bCheckTimeStamps = 0;
    LoadAllData(nullptr, selection);
}

void BM_SaveRawDataSet(benchmark::State& state) {
    platform::headless::Session session;
    Load(AbsorbanceScans(session));
    const std::string target = session.tempFolder() + "/raw/";
    // The folder is made before the loop, so its creation is not timed.
    std::filesystem::create_directories(target);
    for (auto _ : state) {
        SaveRawDataSet((target + "x.rxx").c_str());
    }
    FreeDataSet();
}
BENCHMARK(BM_SaveRawDataSet)->Unit(benchmark::kMillisecond);

void BM_SubtractAllSystematicNoise(benchmark::State& state) {
    platform::headless::Session session;
    Load(AbsorbanceScans(session));
    bFitRINoise = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Both noise arrays are refilled with the clock stopped, so each pass subtracts the same
        // amounts whatever the last call left there: scan 3 gets 0.003 and grid point 120 gets
        // 0.002. The scans themselves are loaded only once.
        for (int i = 1; i <= nScans; ++i) {
            pRINoise[i] = 0.001f * static_cast<float>(i);
        }
        for (int k = 1; k <= nGridPoints; ++k) {
            pTINoise[k] = 0.0001f * static_cast<float>(k % 50);
        }
        state.ResumeTiming();
        SubtractAllSystematicNoise();
    }
    // The flag is global, so it is cleared for the benchmarks that follow.
    bFitRINoise = 0;
    FreeDataSet();
}
BENCHMARK(BM_SubtractAllSystematicNoise)->Unit(benchmark::kMillisecond);

void BM_ExcludeRegion(benchmark::State& state) {
    platform::headless::Session session;
    const FileSelection selection = AbsorbanceScans(session);
    for (auto _ : state) {
        state.PauseTiming();
        // Excluding changes the loaded set, so each pass starts from a fresh load, untimed;
        // otherwise later passes would find the region already emptied. The scan files are written
        // just once.
        Load(selection);
        state.ResumeTiming();
        ExcludeRegion(6.4f, 6.5f);
    }
    FreeDataSet();
}
BENCHMARK(BM_ExcludeRegion)->Unit(benchmark::kMillisecond);

void BM_UndoRotorStretchInterference(benchmark::State& state) {
    platform::headless::Session session;
    Load(InterferenceScans(session));
    const std::string target = session.tempFolder() + "/unstretch/";
    std::filesystem::create_directories(target);
    for (auto _ : state) {
        UndoRotorStretch(9.59e-6f, (target + "newscandata").c_str(), true, false);
    }
    FreeDataSet();
}
BENCHMARK(BM_UndoRotorStretchInterference)->Unit(benchmark::kMillisecond);

}  // namespace
