// The discrete-species simulation of a 3 h run at 50000 rpm (meniscus 6.0 cm,
// bottom 7.2 cm, 40 scans of 600 points): one species (4.4 S, 6e-7 cm^2/s)
// and two (adding 20 S, 1e-7 cm^2/s), with the signals summed into the fits
// and with linear amplitudes (the signals go to the grid). Each whole run is
// set beside the per-species solves alone (SolveDiscreteSpecies); the
// counter "driver_share" is the part of a run that is the driver's own work.
// With nonlinear detection on (power 1.6, baseline 0.05, the measured
// version shown), "detection_share" is the part of a run spent in the
// transform: the re-application before the solves and the epilogue after.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/elapsed_time.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/simulation_hooks.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"

namespace {

constexpr double kSimRpm = 50000;
constexpr int kSimScans = 40;
constexpr int kSimRadii = 600;

// The loaded data set of the run, made in memory.
struct LoadedRun {
    LoadedRun() {
        const double omega = kSimRpm * 2 * M_PI / 60;
        AllocateScanArrays(kSimScans);
        nScans = kSimScans;
        for (int i = 1; i <= kSimScans; ++i) {
            ScanHeader& h = pScanHeaders[i];
            h.cType = 'R';
            h.fRpm = static_cast<float>(kSimRpm);
            h.dTime = h.dRecordedTime = 10800.0 * i / kSimScans;
            h.dW2t = omega * omega * h.dTime;
            h.fTemperature = 20;
            pnPoints[i] = kSimRadii;
            for (auto* rows :
                 {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
                (*rows)[i] = vector(1, kSimRadii);
            }
            for (int j = 1; j <= kSimRadii; ++j) {
                ppRadius[i][j] = static_cast<float>(6.0 + 1.2 * (j - 1) / (kSimRadii - 1));
                ppData[i][j] = ppFit[i][j] = ppResiduals[i][j] = 0;
                ppThirdColumn[i][j] = 1;
            }
            piScanOrder[i] = i;
        }
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        FitLeftLim = 6.1f;
        FitRightLim = 7.1f;
        BuildCommonRadialGrid();
        fRT = 8.31451e7f * 293.15f;
        bAbsorbanceData = 1;
        bModelDiscreteSpecies = 1;
        bRampRotorSpeed = 0;
        FitControl.bParamsAsM = 0;
    }
    ~LoadedRun() { FreeDataSet(); }
    LoadedRun(const LoadedRun&) = delete;
    LoadedRun& operator=(const LoadedRun&) = delete;
};

void SetSpecies(int count, bool linearAmplitudes) {
    DiscreteSpecies = DiscreteSpeciesRecord{};
    const float s[] = {0, 4.4f, 20.0f};
    const float d[] = {0, 6.0f, 1.0f};
    for (int i = 1; i <= count; ++i) {
        DiscreteSpecies.pPresent[i] = 1;
        DiscreteSpecies.pSpeciesConc[i] = i == 1 ? 0.8f : 0.3f;
        DiscreteSpecies.pS[i] = s[i];
        DiscreteSpecies.pMOrD[i] = d[i];
    }
    bLinearAmplitudes = linearAmplitudes;
    CollectModelParams();
    if (linearAmplitudes) {
        AllocComponentGridArrays();
    }
}

void RunSimulation(benchmark::State& state) {
    platform::headless::Session session;
    LoadedRun run;
    const int species = static_cast<int>(state.range(0));
    const bool linear = state.range(1) != 0;
    SetSpecies(species, linear);
    double solverSeconds = 0;
    double runSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunDiscreteSed(nullptr);
        const auto ran = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ppFit[kSimScans][kSimRadii]);
        // The same species through the per-species solves alone.
        state.PauseTiming();
        const auto solvesStart = std::chrono::steady_clock::now();
        for (int i = 1; i <= species; ++i) {
            LammSolverState.dSedimentation = DiscreteSpecies.pS[i];
            LammSolverState.dDiffusion = SpeciesDiffusion(i);
            SolveDiscreteSpecies(nullptr, i, fSpeciesLoading[i], linear);
        }
        solverSeconds += ElapsedSeconds(std::chrono::steady_clock::now() - solvesStart);
        runSeconds += ElapsedSeconds(ran - start);
        state.ResumeTiming();
    }
    state.counters["driver_share"] = runSeconds > 0 ? 1 - solverSeconds / runSeconds : 0;
    state.counters["species"] = species;
}
BENCHMARK(RunSimulation)
    ->ArgNames({"species", "linear_amplitudes"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// The same runs with nonlinear detection on; the transform's hooks are
// timed.
void RunSimulationWithDetection(benchmark::State& state) {
    platform::headless::Session session;
    LoadedRun run;
    SetSpecies(static_cast<int>(state.range(0)), state.range(1) != 0);
    NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    n.bNonlinearDetection = 1;
    n.fNLDPower = 1.6f;
    n.fNLDBaseline = 0.05f;
    n.bShowTransformed = 0;
    double detectionSeconds = 0;
    const auto timed = [&detectionSeconds](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        detectionSeconds += ElapsedSeconds(std::chrono::steady_clock::now() - start);
    };
    SimulationHooks.reapplyNonlinearDetection = [&](bool forceShowTransformed) {
        timed([&] {
            ReapplyNonlinearDetection(n.fNLDPower, n.fNLDBaseline,
                                      forceShowTransformed || n.bShowTransformed);
        });
    };
    SimulationHooks.transformFitForNonlinearDetection = [&] {
        timed([] { TransformFitForNonlinearDetection(); });
    };
    double runSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunDiscreteSed(nullptr);
        runSeconds += ElapsedSeconds(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(ppFit[kSimScans][kSimRadii]);
    }
    state.counters["detection_share"] = runSeconds > 0 ? detectionSeconds / runSeconds : 0;
    SimulationHooks = SimulationHooksRecord{};
    n.bNonlinearDetection = 0;
    FreeNonlinearDetectionCopies();
}
BENCHMARK(RunSimulationWithDetection)
    ->ArgNames({"species", "linear_amplitudes"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
