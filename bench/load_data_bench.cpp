// Loading a data set of 100 absorbance scans of 1,000 points each: reading
// the files, the common radial grid and the fitting limits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/preference_settings.h"
#include "data/data_set.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kScans = 100;
constexpr int kPoints = 1000;

// Writes the scans into the session's folder; returns their selection.
FileSelection WriteScans(platform::headless::Session& session) {
    FileSelection selection;
    selection.first = session.programFolder() + "/";
    std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1);
    for (int s = 1; s <= kScans; ++s) {
        for (int i = 1; i <= kPoints; ++i) {
            radius[i] = 5.9f + 0.0012f * static_cast<float>(i);
            signal[i] = 0.5f + 0.001f * static_cast<float>((i * s) % 89);
            third[i] = 0.01f;
        }
        ScanHeader header;
        header.cType = 'R';
        header.iCell = 1;
        header.fTemperature = 20;
        header.fRpm = 50000;
        header.dRecordedTime = 300.0 * s;
        header.dW2t = 8.2e6 * 300.0 * s;
        header.fWavelength = 280;
        header.iReplicates = 2;
        char name[32];
        std::snprintf(name, sizeof name, "%05d.ra1", s);
        const std::string path = selection.first + name;
        WriteScanFile(path.c_str(), kPoints, radius.data(), signal.data(), third.data(),
                      "benchmark scan", 0, &header);
        selection.names.push_back(name);
    }
    return selection;
}

void BM_LoadAllData(benchmark::State& state) {
    platform::headless::Session session;
    const FileSelection selection = WriteScans(session);
    bCheckTimeStamps = 0;
    for (auto _ : state) {
        LoadAllData(nullptr, selection);
        if (nScans != kScans) {
            state.SkipWithError("the scans were not loaded");
            break;
        }
    }
    FreeDataSet();
}
BENCHMARK(BM_LoadAllData)->Unit(benchmark::kMillisecond);

}  // namespace
