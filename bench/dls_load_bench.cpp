// Loading 1,000 light-scattering measurements of 200 points each, selected
// in reverse time order, so that the load sorts every set into place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "platform/headless/headless.h"
#include "tests/support/dls_text.h"

namespace {

// Writes the measurement files once, untimed, into the session's program folder, then loads the
// whole selection anew in every pass. The session is declared first, so it outlives the files' use
// and the final release of the data.
constexpr int kMeasurements = 1000;
constexpr int kDlsPoints = 200;

void BM_LoadDlsData(benchmark::State& state) {
    platform::headless::Session session;
    const std::string folder = session.programFolder() + "/";
    std::vector<std::string> names;
    for (int m = 0; m < kMeasurements; ++m) {
        DlsTestFile file;
        // The first file gets time 1000 and the last gets 1.
        file.time = static_cast<double>(kMeasurements - m);
        file.rows.clear();
        for (int k = 0; k < kDlsPoints; ++k) {
            // Lags are spaced logarithmically, from 1e-7 at k = 0 to about 0.093 at k = 199; the
            // decay reaches 1/e at 1e-3, near k = 133.
            const double lag = 1e-7 * std::pow(10.0, 0.03 * k);
            file.rows.push_back({lag, 0.9 * std::exp(-lag * 1e3)});
        }
        names.push_back("m" + std::to_string(m) + ".dlsdat");
        file.Write(folder + names.back());
    }
    for (auto _ : state) {
        LoadDlsData(nullptr, FileSelection{folder, names, {}});
        // Tested before ppData is read, so a failed load ends the loop first.
        if (nScans != kMeasurements) {
            state.SkipWithError("the measurements could not be loaded");
            break;
        }
        benchmark::DoNotOptimize(ppData[1][1]);
    }
    FreeDataSet();
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}
BENCHMARK(BM_LoadDlsData)->Unit(benchmark::kMillisecond);

}  // namespace
