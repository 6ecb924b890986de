// The runs of the continuous-model variants at the size of an analysis: the
// two species of the distribution tests (3.0 and 7.0 S, loadings 0.4 and
// 0.6) simulated over 40 scans of 600 radii, kernels included.
// c(s,f/f0) with 100 s-values x 10 frictional ratios (Tikhonov-Phillips) on
// 1, 2, 4 and 8 threads, and a second run with nothing changed, which keeps
// the kernels of the first. Each one-dimensional variant with 100 grid
// points beside plain c(s) in the same program run, on 8 threads.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_state.h"
#include "fitting/model_params_transfer.h"
#include "platform/headless/headless.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

struct ContiVariantsSession {
    ContiVariantsSession() {
        velocity_data::Shape shape;  // 40 scans x 600 radii, 300 s apart
        velocity_data::Make(shape);
        szSdistPath = session.tempFolder() + "/sdist.dat";
        bWizardMessages = 0;
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 1;
    }
    platform::headless::Session session;
};

ContiVariantsSession& contiVariantsSession() {
    static ContiVariantsSession s;
    return s;
}

void Threads(int n) {
    nLammThreads = nNEQThreads = n;
}

// c(s,f/f0) over 0.5-15 S x 100 and f/f0 1-2 x 10.
void SelectSizeAndShape() {
    velocity_data::SelectCs(100);
    bModelContinuousInS = 0;
    bModelCsFf0 = 1;
    FitControl.bParamsAsM = 1;
    ModelParams.pValue[1] = 0.5f;
    ModelParams.pValue[10] = 1.0f;
    ModelParams.pValue[6] = 2.0f;
    ModelParams.pValue[8] = 10;
    ApplyModelParams();
}

void ClearVariants() {
    bModelCsFf0 = bModelContiSPlusDiscrete = bModelConformational = bModelBimodal = 0;
    bModelFixFf0FloatVbar = bModelScalingLaw = bModelWormlike = 0;
    bModelContiSInvariantD = bModelLinearRods = 0;
    FitControl.bParamsAsM = 0;
}

void CsFf0Run(benchmark::State& state) {
    contiVariantsSession();
    Threads(int(state.range(0)));
    for (auto _ : state) {
        SelectSizeAndShape();
        bDataChanged = 1;
        RunContiSed(nullptr);
    }
    state.counters["points"] = n2DComponents;
    ClearVariants();
}
BENCHMARK(CsFf0Run)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The second Run of c(s,f/f0) with nothing changed after the first: the data
// are marked unchanged after each run, as the Run command does.
void CsFf0SecondRun(benchmark::State& state) {
    contiVariantsSession();
    Threads(int(state.range(0)));
    SelectSizeAndShape();
    bDataChanged = 1;
    RunContiSed(nullptr);
    bDataChanged = 0;
    for (auto _ : state) {
        RunContiSed(nullptr);
        bDataChanged = 0;
    }
    ClearVariants();
}
BENCHMARK(CsFf0SecondRun)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A one-dimensional variant: its flag and the values of its own slots.
struct Variant {
    const char* name;
    std::uint8_t* flag;
    int slots[4];
    float values[4];
};

const Variant kVariants[] = {
    {"c(s)", &bModelContinuousInS, {0}, {0}},
    {"531 one discrete component", &bModelContiSPlusDiscrete, {10, 6}, {30, 0.5f}},
    {"514 conformational change", &bModelConformational, {10, 6, 8}, {200000, 7, 10}},
    {"548 bimodal f/f0", &bModelBimodal, {10, 6, 8}, {2, 10, 20}},
    {"602 fixed f/f0, vbar", &bModelFixFf0FloatVbar, {11, 3}, {0.73f, 1.25f}},
    {"872 scaling law", &bModelScalingLaw, {11, 18}, {0.003f, 0.667f}},
    {"603 worm-like chain", &bModelWormlike, {10, 11, 6, 8}, {23, 36, 9000, 0.4f}},
    {"526 invariant D", &bModelContiSInvariantD, {11}, {5}},
    {"521 linear rods", &bModelLinearRods, {11}, {10000}},
};

void Variant1D(benchmark::State& state) {
    contiVariantsSession();
    Threads(8);
    const Variant& v = kVariants[state.range(0)];
    state.SetLabel(v.name);
    for (auto _ : state) {
        velocity_data::SelectCs(100);
        ClearVariants();
        bModelContinuousInS = 0;
        *v.flag = 1;
        ModelParams.pValue[1] = 0.5f;
        for (int k = 0; k < 4 && v.slots[k] != 0; ++k) {
            ModelParams.pValue[v.slots[k]] = v.values[k];
            ModelParams.pFloated[v.slots[k]] = 0;
        }
        ApplyModelParams();
        RunContiSed(nullptr);
    }
    ClearVariants();
}
BENCHMARK(Variant1D)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
