// The nonlinear-detection transform on 100 scans of 1,000 points: the two
// versions brought up to date with a new power (every point transformed
// again) and with the same power (the shown values compared with their
// version and copied out), without the grid and the display; and the whole
// SetNonlinearDetection with the grid's rows and means following (no plots
// exist to be drawn).
#include <benchmark/benchmark.h>

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"

namespace {

constexpr int kFluorescenceScans = 100;
constexpr int kFluorescenceRadii = 1000;

struct LoadedScans {
    LoadedScans() {
        AllocateScanArrays(kFluorescenceScans);
        nScans = kFluorescenceScans;
        for (int i = 1; i <= kFluorescenceScans; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.cType = 'F';
            h.fRpm = 50000;
            h.dTime = h.dRecordedTime = 100.0 * i;
            pnPoints[i] = kFluorescenceRadii;
            for (auto* rows :
                 {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
                (*rows)[i] = vector(1, kFluorescenceRadii);
            }
            for (int j = 1; j <= kFluorescenceRadii; ++j) {
                const double x = (j - 1) / double(kFluorescenceRadii - 1);
                ppRadius[i][j] = static_cast<float>(6.0 + 1.2 * x);
                ppData[i][j] =
                    static_cast<float>(0.02 + x * i / kFluorescenceScans + 0.001 * (j % 7));
                ppFit[i][j] = static_cast<float>(0.02 + x * i / kFluorescenceScans);
                ppResiduals[i][j] = 0;
                ppThirdColumn[i][j] = 1;
            }
            piScanOrder[i] = i;
        }
        Meniscus.fValue = 5.95f;
        Bottom.fValue = 7.25f;
        FitLeftLim = 6.05f;
        FitRightLim = 7.15f;
        BuildCommonRadialGrid();
        NonlinearDetectionState.bNonlinearDetection = 1;
    }
    ~LoadedScans() {
        NonlinearDetectionState.bNonlinearDetection = 0;
        FreeNonlinearDetectionCopies();
        FreeDataSet();
    }
    LoadedScans(const LoadedScans&) = delete;
    LoadedScans& operator=(const LoadedScans&) = delete;
};

// A new power every time: both versions of every point transformed again.
void CopiesWithNewPower(benchmark::State& state) {
    platform::headless::Session session;
    LoadedScans scans;
    double p = 1.6;
    for (auto _ : state) {
        p = p == 1.6 ? 1.7 : 1.6;
        UpdateNonlinearDetectionCopies(p, 0.05, true);
        benchmark::DoNotOptimize(ppData[kFluorescenceScans][kFluorescenceRadii]);
    }
    state.counters["points"] = double(kFluorescenceScans) * kFluorescenceRadii;
}
BENCHMARK(CopiesWithNewPower)->Unit(benchmark::kMillisecond);

// The same power: the copies only.
void CopiesWithSamePower(benchmark::State& state) {
    platform::headless::Session session;
    LoadedScans scans;
    UpdateNonlinearDetectionCopies(1.6, 0.05, true);
    for (auto _ : state) {
        UpdateNonlinearDetectionCopies(1.6, 0.05, true);
        benchmark::DoNotOptimize(ppData[kFluorescenceScans][kFluorescenceRadii]);
    }
    state.counters["points"] = double(kFluorescenceScans) * kFluorescenceRadii;
}
BENCHMARK(CopiesWithSamePower)->Unit(benchmark::kMillisecond);

// SetNonlinearDetection with a new power, the grid following.
void SetWithGrid(benchmark::State& state) {
    platform::headless::Session session;
    LoadedScans scans;
    double p = 1.6;
    for (auto _ : state) {
        p = p == 1.6 ? 1.7 : 1.6;
        SetNonlinearDetection(p, 0.05, true);
        benchmark::DoNotOptimize(ppGridData[kFluorescenceScans][1]);
    }
}
BENCHMARK(SetWithGrid)->Unit(benchmark::kMillisecond);

}  // namespace
