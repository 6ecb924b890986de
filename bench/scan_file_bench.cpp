// Reading a 2,000-point absorbance scan file, the unit of every data load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

constexpr int kFilePoints = 2000;

// Writes the scan once into the session's folder and returns its path.
std::string writeScan(platform::headless::Session& session) {
    // Points count from 1, so each array has an extra slot 0 that stays 0 and holds no point.
    std::vector<float> radius(kFilePoints + 1), signal(kFilePoints + 1), third(kFilePoints + 1);
    for (int i = 1; i <= kFilePoints; ++i) {
        radius[i] = 6.0f + 0.0005f * static_cast<float>(i);
        // The signal is a sawtooth that repeats every 97 points, from 0.5 up to 0.5096, while the
        // radii climb evenly from 6.0005 to 7.0.
        signal[i] = 0.5f + 0.0001f * static_cast<float>(i % 97);
        third[i] = 0.01f;
    }
    ScanHeader header = AbsorbanceScanHeader(3600, 2);
    header.dW2t = 9.8e10;
    const std::string path =
        (std::filesystem::path(session.programFolder()) / "bench.ra1").string();
    WriteScanFile(path.c_str(), kFilePoints, radius.data(), signal.data(), third.data(),
                  "benchmark scan", 0, &header);
    return path;
}

void BM_ReadScanFile(benchmark::State& state) {
    platform::headless::Session session;
    // Written before the loop, so the timing covers reading only and each pass reads the same
    // file.
    const std::string path = writeScan(session);
    for (auto _ : state) {
        ScanHeader header;
        int n = 0;
        float *radius = nullptr, *signal = nullptr, *third = nullptr;
        std::uint8_t checked = 0;
        if (!ReadScanFile(path.c_str(), &header, &n, &radius, &signal, &third, &checked, 0)) {
            state.SkipWithError("the scan file could not be read");
            break;
        }
        // With indices from 1, element n is the last point read.
        benchmark::DoNotOptimize(signal[n]);
        // Each pass gets new arrays from the reader, so they are released here with bounds 1 to n;
        // this release is part of the measured time.
        free_vector(radius, 1, n);
        free_vector(signal, 1, n);
        free_vector(third, 1, n);
    }
    // Counts points, not files, so the reported rate is points per second.
    state.SetItemsProcessed(state.iterations() * kFilePoints);
}
BENCHMARK(BM_ReadScanFile)->Unit(benchmark::kMicrosecond);

}  // namespace
