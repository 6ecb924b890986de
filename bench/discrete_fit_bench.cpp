// Fits of the discrete-species model to velocity runs made by the simulation
// with seeded noise (one species, s 4.4 S, D 6.0e-7 cm^2/s, loading 1, 50000
// rpm, meniscus 6.0 and bottom 7.2 cm, scans 300 s apart, points every
// 0.003 cm, fitting limits 6.05 to 7.15 cm, noise 0.005).
//
// FitDiscreteSpecies: 30 scans, from s 4.0 and D 5.0 with the loading solved
// linearly, by the simplex, by Marquardt-Levenberg and by a short annealing
// schedule (3 temperatures of 100 iterations) with its final Marquardt-
// Levenberg fit; and the simplex fit with both systematic noises added to the
// data and fitted.
//
// FitFourParameters: 36 scans (3 h), s, D, the loading (as a non-linear
// parameter) and the meniscus floated from two starts 10 to 20 % and
// 0.02 cm off, by the same three optimizers.
//
// Counters: the simulations of a fit (all of them, the final fit of an
// annealing run included), the rounds of its last optimizer (nFitRounds),
// "outside_sim", the share of a fit's time spent outside RunDiscreteSed, and
// the fitted values with their rmsd.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "bench/elapsed_time.h"
#include "bench/simulated_velocity_run.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/linear_fits.h"
#include "fitting/discrete_simulation.h"
#include "fitting/fit_driver.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/data_from_truth.h"

namespace {

using benchrun::SimulatedRun;
using benchrun::StartValues;

// s, D, the loading and the meniscus 10 to 20 % or 0.02 cm off, all
// non-linear: from below the true meniscus (s 5.0, D 5.0, loading 1.15,
// meniscus 5.98) or from above it (s 5.06, D 5.1, loading 1.15, meniscus
// 6.02).
struct FourParameterStart {
    float s, d, loading, meniscus;
};
constexpr FourParameterStart kFourParameterStarts[] = {{5.0f, 5.0f, 1.15f, 5.98f},
                                                       {5.06f, 5.1f, 1.15f, 6.02f}};

void StartFourParameters(const FourParameterStart& start) {
    bLinearAmplitudes = 0;
    DiscreteSpecies.pS[1] = start.s;
    DiscreteSpecies.pMOrD[1] = start.d;
    DiscreteSpecies.pSpeciesConc[1] = start.loading;
    DiscreteSpecies.pSFloated[1] = 1;
    DiscreteSpecies.pMOrDFloated[1] = 1;
    DiscreteSpecies.pConcFloated[1] = 1;
    Meniscus = FitParam{1, start.meniscus};
    FitControl.fMeniscusMin = 5.95f;
    FitControl.fMeniscusMax = 6.05f;
    CollectModelParams();
}

enum Optimizer { kSimplex = 0, kMarquardtLevenberg = 1, kAnnealing = 2 };

void ChooseOptimizer(int optimizer) {
    FitControl.bAlgSimplex = optimizer == kSimplex;
    FitControl.bAlgML = optimizer == kMarquardtLevenberg;
    FitControl.bAlgAnnealing = optimizer == kAnnealing;
    FitControl.nAnnealTemperatures = 3;
    FitControl.nAnnealItersPerT = 100;
    FitControl.bAnnealFinalML = 1;
    FitControl.bAnnealFinalSimplex = 0;
}

// Fits of the run from the start values, timed, with the counters.
void TimeFits(benchmark::State& state, int scans, bool systematic, int optimizer,
              const std::function<void()>& startValues) {
    platform::headless::Session session;
    InitLinearFitArrays();
    SimulationHooks = SimulationHooksRecord{};
    SimulationHooks.fitLinearPart = [](TXLAWindow*) { FitLinearPart(); };
    // The time inside RunDiscreteSed: from its first call of the detection
    // transform to the transform of the fits at its end.
    bool inSimulation = false;
    BenchClock::time_point simulationStart;
    double simulationSeconds = 0;
    int simulations = 0;
    SimulationHooks.reapplyNonlinearDetection = [&](bool atStart) {
        simulations += atStart ? 0 : 1;
        if (atStart && !inSimulation) {
            inSimulation = true;
            simulationStart = BenchClock::now();
        }
    };
    SimulationHooks.transformFitForNonlinearDetection = [&] {
        if (inSimulation) {
            simulationSeconds += ElapsedSeconds(BenchClock::now() - simulationStart);
            inSimulation = false;
        }
    };
    SimulatedRun run(scans, systematic);
    const FitControlRecord settings = FitControl;
    ChooseOptimizer(optimizer);
    double sims = 0, rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startValues();
        SeedGaussianDeviate(5);
        simulationSeconds = 0;
        simulations = 0;
        state.ResumeTiming();
        const auto start = BenchClock::now();
        benchmark::DoNotOptimize(FitDiscreteModel(nullptr));
        sims += simulations;
        rounds += FitControl.nFitRounds;
        state.counters["outside_sim"] =
            1 - simulationSeconds / ElapsedSeconds(BenchClock::now() - start);
    }
    const double fits = static_cast<double>(state.iterations());
    state.counters["nFitSims"] = sims / fits;
    state.counters["nFitRounds"] = rounds / fits;
    state.counters["s"] = DiscreteSpecies.pS[1];
    state.counters["D"] = DiscreteSpecies.pMOrD[1];
    state.counters["loading"] =
        bLinearAmplitudes ? fSpeciesLoading[1] : DiscreteSpecies.pSpeciesConc[1];
    state.counters["meniscus"] = Meniscus.fValue;
    state.counters["rmsd"] = CalculateRmsd();
    SimulationHooks = SimulationHooksRecord{};
    FitControl = settings;
}

void FitDiscreteSpecies(benchmark::State& state) {
    TimeFits(state, 30, state.range(0) != 0, static_cast<int>(state.range(1)), StartValues);
}
BENCHMARK(FitDiscreteSpecies)
    ->ArgNames({"both_noises", "optimizer"})
    ->Args({0, kSimplex})
    ->Args({1, kSimplex})
    ->Args({0, kMarquardtLevenberg})
    ->Args({0, kAnnealing})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void FitFourParameters(benchmark::State& state) {
    const FourParameterStart& start = kFourParameterStarts[state.range(0)];
    TimeFits(state, 36, false, static_cast<int>(state.range(1)),
             [&start] { StartFourParameters(start); });
}
BENCHMARK(FitFourParameters)
    ->ArgNames({"start", "optimizer"})
    ->ArgsProduct({{0, 1}, {kSimplex, kMarquardtLevenberg, kAnnealing}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
