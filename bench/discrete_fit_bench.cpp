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

constexpr double kRpm = 50000;
constexpr double kStep = 0.003;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The run as loaded data, with the simulated truth, the patterns when asked
// for, and the noise.
struct SimulatedRun {
    SimulatedRun(int scans, bool systematic) {
        const double omega = kRpm * 2 * M_PI / 60;
        const int points = static_cast<int>(std::lround(1.2 / kStep)) + 1;
        AllocateScanArrays(scans);
        nScans = scans;
        for (int i = 1; i <= scans; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.cType = 'R';
            h.fRpm = static_cast<float>(kRpm);
            h.dTime = h.dRecordedTime = 300.0 * i;
            h.dW2t = omega * omega * h.dTime;
            h.fTemperature = 20;
            h.dEstAcceleration = 400;
            pnPoints[i] = points;
            for (auto* rows :
                 {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
                (*rows)[i] = vector(1, points);
            }
            for (int j = 1; j <= points; ++j) {
                ppRadius[i][j] = static_cast<float>(6.0 + (j - 1) * kStep);
                ppData[i][j] = ppFit[i][j] = ppResiduals[i][j] = ppComponentSignal[i][j] = 0;
                ppThirdColumn[i][j] = 1;
            }
            piScanOrder[i] = i;
        }
        Meniscus = FitParam{0, 6.0f};
        Bottom = FitParam{0, 7.2f};
        FitLeftLim = 6.05f;
        FitRightLim = 7.15f;
        fRT = 8.31451e7f * 293.15f;
        bAbsorbanceData = 1;
        bModelDiscreteSpecies = 1;
        bRampRotorSpeed = 0;
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
        szTmpParamsPath.clear();
        BuildCommonRadialGrid();
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 1;
        DiscreteSpecies.pS[1] = 4.4f;
        DiscreteSpecies.pMOrD[1] = 6.0f;
        bLinearAmplitudes = bLinearBaseline = bFitRINoise = 0;
        FitControl.bFitTINoise = 0;
        CollectModelParams();
        RunDiscreteSed(nullptr);
        fittruth::AddedSignal patterns;
        if (systematic) {
            patterns = [](int k, double r) {
                return 0.02 * std::sin(2 * M_PI * (r - 6) / 0.3) + 0.01 * (r - 6) +
                       0.005 * (k % 5) - 0.01;
            };
        }
        fittruth::DataFromTruth(0.005f, patterns);
        FitControl.fMeniscusMin = 5.98f;
        FitControl.fMeniscusMax = 6.02f;
        FitControl.fBottomMin = 7.16f;
        FitControl.fBottomMax = 7.25f;
        FitControl.bFitTINoise = systematic;
        bFitRINoise = systematic;
    }
    ~SimulatedRun() {
        DeleteDataPlots();
        FreeDataSet();
    }
    SimulatedRun(const SimulatedRun&) = delete;
    SimulatedRun& operator=(const SimulatedRun&) = delete;
};

// s and D from 4.0 and 5.0, the loading linear.
void StartValues() {
    DiscreteSpecies.pS[1] = 4.0f;
    DiscreteSpecies.pMOrD[1] = 5.0f;
    DiscreteSpecies.pSpeciesConc[1] = 1.0f;
    DiscreteSpecies.pSFloated[1] = 1;
    DiscreteSpecies.pMOrDFloated[1] = 1;
    DiscreteSpecies.pConcFloated[1] = 1;
    CheckFloatingParams();
    CollectModelParams();
}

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
    Clock::time_point simulationStart;
    double simulationSeconds = 0;
    int simulations = 0;
    SimulationHooks.reapplyNonlinearDetection = [&](bool atStart) {
        simulations += atStart ? 0 : 1;
        if (atStart && !inSimulation) {
            inSimulation = true;
            simulationStart = Clock::now();
        }
    };
    SimulationHooks.transformFitForNonlinearDetection = [&] {
        if (inSimulation) {
            simulationSeconds += Seconds(Clock::now() - simulationStart);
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
        const auto start = Clock::now();
        benchmark::DoNotOptimize(FitDiscreteModel(nullptr));
        sims += simulations;
        rounds += FitControl.nFitRounds;
        state.counters["outside_sim"] = 1 - simulationSeconds / Seconds(Clock::now() - start);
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
