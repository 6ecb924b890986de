// The direct boundary model from a 300-row g(s*) (a Gaussian at 5 S over
// 0.05-15 S) of 40 scans x 600 radii, with each noise option: none (the
// fixed baseline added), a fitted baseline, time-invariant noise,
// radial-invariant noise and both (goal: 10 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "data/data_set.h"
#include "distributions/boundary_model.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

constexpr int kRows = 300;

struct BoundaryModelSession {
    BoundaryModelSession() {
        velocity_data::Shape shape;  // 40 scans x 600 radii, 300 s apart
        velocity_data::Make(shape);
        CollectModelParams();
        columns = matrix(1, 6, 1, kRows);
        for (int i = 1; i <= kRows; ++i) {
            const float s = 0.05f * static_cast<float>(i);
            const float z = (s - 5.0f) / 0.5f;
            columns[1][i] = s;
            columns[2][i] = std::exp(-0.5f * z * z);
        }
    }
    ~BoundaryModelSession() { free_matrix(columns, 1, 6, 1, kRows); }
    platform::headless::Session session;
    float** columns = nullptr;
};

BoundaryModelSession& boundaryModelSession() {
    static BoundaryModelSession s;
    return s;
}

enum Noise { kNone, kBaseline, kTimeInvariant, kRadialInvariant, kBoth };

void BM_BoundaryModel300Rows(benchmark::State& state) {
    BoundaryModelSession& s = boundaryModelSession();
    const auto noise = static_cast<Noise>(state.range(0));
    bModelContinuous = 1;
    FitControl.bFitTINoise = noise == kTimeInvariant || noise == kBoth;
    bFitRINoise = noise == kRadialInvariant || noise == kBoth;
    bLinearBaseline = noise != kNone;
    for (auto _ : state) {
        if (!MakeBoundaryModelFromGs(s.columns, 6, kRows, "gs.dat")) {
            state.SkipWithError("the model was refused");
            return;
        }
        benchmark::DoNotOptimize(ppFit[nScans][1]);
    }
    state.counters["rmsd"] = FitControl.fRmsd;
}
BENCHMARK(BM_BoundaryModel300Rows)
    ->ArgName("noise")
    ->DenseRange(kNone, kBoth)
    ->Unit(benchmark::kMillisecond);

}  // namespace
