// The prior that "Prior Knowledge of Discrete Species" (633) builds from the
// peaks of a 300-point c(s) with three peaks shown below the loaded scans:
// the peak search, each peak's extent and integral, and the two-point peak
// of each species in the imported prior (goal: 1 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/commands/prior_commands.h"
#include "bench/sigmoid_series_window.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/prior_settings.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"

namespace {

constexpr int kPriorGridPoints = 300;

void BM_PeakPrior300(benchmark::State& state) {
    SigmoidSeriesWindow setup;
    bModelContinuous = bModelContinuousInS = 1;
    AllocGridArrays(kPriorGridPoints);
    nKernelComponents = kPriorGridPoints;
    const float centres[3] = {2.5f, 6.0f, 11.0f};
    for (int i = 1; i <= kPriorGridPoints; ++i) {
        const float s = 0.05f * static_cast<float>(i);
        ContiArrays[0][i] = pContiGridAux[i] = s;
        float y = 0.0f;
        for (float c : centres) {
            const float d = (s - c) / 0.3f;
            y += std::exp(-0.5f * d * d);
        }
        ContiArrays[1][i] = y;
    }
    ShowDistributionPlot();
    if (!pContiDistPlot || !pContiDistCurve) {
        state.SkipWithError("the distribution was not shown");
        return;
    }
    std::size_t species = 0;
    for (auto _ : state) {
        const auto windows = LayPeakPrior(false);
        species = windows ? windows->size() : 0;
        benchmark::DoNotOptimize(pImportedPriorValues);
    }
    if (species != 3) {
        state.SkipWithError("the three species were not found");
    }
    AllocImportedPrior(0);
    ClearDistribution(false);
    FreeGridArrays();
}
BENCHMARK(BM_PeakPrior300)->Unit(benchmark::kMicrosecond);

}  // namespace
