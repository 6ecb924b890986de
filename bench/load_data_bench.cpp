// Loading a data set of 100 absorbance scans of 1,000 points each: reading
// the files, the common radial grid and the fitting limits.
#include <benchmark/benchmark.h>

#include "bench/scan_series.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "platform/headless/headless.h"
#include "state/preference_settings.h"

namespace {

// Scans with a ragged absorbance, so that no two neighbours are alike.
FileSelection WriteScans(platform::headless::Session& session) {
    return WriteScanSeries(
        session,
        [](int s, float, int i) { return 0.5f + 0.001f * static_cast<float>((i * s) % 89); }, 8.2e6,
        2);
}

void BM_LoadAllData(benchmark::State& state) {
    platform::headless::Session session;
    const FileSelection selection = WriteScans(session);
    bCheckTimeStamps = 0;
    for (auto _ : state) {
        LoadAllData(nullptr, selection);
        if (nScans != kSeriesScans) {
            state.SkipWithError("the scans were not loaded");
            break;
        }
    }
    FreeDataSet();
}
BENCHMARK(BM_LoadAllData)->Unit(benchmark::kMillisecond);

}  // namespace
