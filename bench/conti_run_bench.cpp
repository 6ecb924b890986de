// The c(s) run at the size of an analysis: two species simulated over 40
// scans of 600 radii, 100 grid points over 0-15 S, kernels included, on 1, 2,
// 4 and 8 threads (Lamm-equation workers and normal-equation workers alike),
// regularized by Tikhonov-Phillips (0) or maximum entropy (1). The three
// phases are timed from the run's diagnostics log and reported as counters
// (ms): kernels, normal equations, regularization. Beside it the floors of
// the first two phases: the same kernels as single-species solves one after
// another, and a plain dense A^T A of the same size on one thread. Last, the
// time from a key press during the kernels to the run's return.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/grid_species.h"
#include "fitting/discrete_simulation.h"
#include "lamm/lamm_ideal.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Session {
    Session() {
        fRadialResolution = 0.002f;
        velocity_data::Shape shape;  // 40 scans x 600 radii, 300 s apart
        velocity_data::Make(shape);
        velocity_data::SelectCs(100);
        szSdistPath = session.tempFolder() + "/sdist.dat";
        bWizardMessages = 0;
    }
    platform::headless::Session session;
};

Session& session() {
    static Session s;
    return s;
}

// The moments the run logs the start and end of its phases.
struct PhaseClock {
    Clock::time_point kernels, kernelsDone, equations, equationsDone, regularization,
        regularizationDone;
    void Install() {
        bDiagnosticsOutput = 1;
        LoadHooks.writeDebugLog = [this](TXLAWindow*, const std::string& text) {
            const Clock::time_point now = Clock::now();
            if (text.find("Enter RunSVContiSedList") != std::string::npos) {
                kernels = now;
            } else if (text.find(" --> OUT") != std::string::npos) {
                kernelsDone = now;
            } else if (text.find("starting normal equations") != std::string::npos) {
                equations = now;
            } else if (text.find("normal equations done") != std::string::npos) {
                equationsDone = now;
            } else if (text.find("Starting Regularization") != std::string::npos) {
                regularization = now;
            } else if (text.find(" --> DONE") != std::string::npos) {
                regularizationDone = now;
            }
        };
    }
};

void ContiRun(benchmark::State& state) {
    session();
    const int threads = int(state.range(0));
    nLammThreads = nNEQThreads = threads;
    bUseMultipleThreads = 1;
    bRegMaxEnt = state.range(1) != 0;
    bRegShowBoth = 0;
    PhaseClock clock;
    clock.Install();
    double kernels = 0, equations = 0, regularization = 0;
    for (auto _ : state) {
        RunContiSed(nullptr);
        kernels += Ms(clock.kernels, clock.kernelsDone);
        equations += Ms(clock.equations, clock.equationsDone);
        regularization += Ms(clock.regularization, clock.regularizationDone);
    }
    LoadHooks.writeDebugLog = nullptr;
    const double n = double(state.iterations());
    state.counters["kernels_ms"] = kernels / n;
    state.counters["neq_ms"] = equations / n;
    state.counters["reg_ms"] = regularization / n;
}
BENCHMARK(ContiRun)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The kernels' floor: the run's species solved one after another, each by
// its own per-species solver onto the common grid.
void KernelsAsSingleSolves(benchmark::State& state) {
    session();
    SetupContiGrid();
    std::vector<GridPointSpecies> species;
    AssignGridSpecies(nKernelComponents, species);
    std::vector<std::vector<float>> rows(nScans + 1, std::vector<float>(nGridPoints + 1));
    std::vector<float*> out(nScans + 1);
    for (int s = 1; s <= nScans; ++s) {
        out[s] = rows[s].data();
    }
    for (auto _ : state) {
        for (int i = 1; i <= nKernelComponents; ++i) {
            CLammIdeal lamm;
            PrepareLammSolver(lamm, species[i].s, species[i].D, 1.0f, [&](CLammIdeal& solver) {
                solver.SetOutput(nullptr, nullptr, pScanHeaders.data(), out.data(), pGridRadius,
                                 nGridPoints, nullptr, nullptr, false, piScanOrder.data(), nScans,
                                 1, true, true, bSimulateTimeResolution, fScanVelocity,
                                 bSimulateRadialResolution, fConvolutionRange, bAbsorbanceData);
            });
            benchmark::DoNotOptimize(lamm.Solve());
        }
    }
    state.counters["species"] = nKernelComponents;
}
BENCHMARK(KernelsAsSingleSolves)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The normal equations' floor: A^T A (lower triangle) and A^T y of a dense
// float matrix of the run's size (100 columns, 40 scans x the fit range of
// the grid), summed in double on one thread, without any centring.
void PlainDenseNormalEquations(benchmark::State& state) {
    session();
    const int n = 100;
    const long rows = long(nScans) * (iGridFitLast - iGridFitFirst + 1);
    std::vector<float> a(std::size_t(n) * rows), y(rows);
    for (long r = 0; r < rows; ++r) {
        y[r] = float(r % 17) * 0.01f;
        for (int c = 0; c < n; ++c) {
            a[std::size_t(c) * rows + r] = float((r + 3 * c) % 23) * 0.04f;
        }
    }
    std::vector<double> m(std::size_t(n) * n), b(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const float* ai = a.data() + std::size_t(i) * rows;
            for (int l = 0; l <= i; ++l) {
                const float* al = a.data() + std::size_t(l) * rows;
                double sum = 0;
                for (long r = 0; r < rows; ++r) {
                    sum += double(ai[r]) * al[r];
                }
                m[std::size_t(i) * n + l] = sum;
            }
            double sum = 0;
            for (long r = 0; r < rows; ++r) {
                sum += double(ai[r]) * y[r];
            }
            b[i] = sum;
        }
        benchmark::DoNotOptimize(m.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(PlainDenseNormalEquations)->Unit(benchmark::kMillisecond)->UseRealTime();

// A key press fed in when the kernels start, on one Lamm worker: the time
// from the key to the run's return.
void KeyResponseDuringKernels(benchmark::State& state) {
    session();
    nLammThreads = nNEQThreads = 1;
    Clock::time_point pressed;
    bDiagnosticsOutput = 1;
    LoadHooks.writeDebugLog = [&](TXLAWindow*, const std::string& text) {
        if (text.find("Enter RunSVContiSedList") != std::string::npos) {
            platform::Message key;
            key.kind = platform::Msg::KeyDown;
            key.code = platform::KeyEscape;
            session().session.postAfterPolls(3, key);
            key.kind = platform::Msg::KeyUp;
            session().session.postAfterPolls(3, key);
            pressed = Clock::now();
        }
    };
    double response = 0;
    for (auto _ : state) {
        RunContiSed(nullptr);
        response += Ms(pressed, Clock::now());
        bAbortComputation = 0;
    }
    LoadHooks.writeDebugLog = nullptr;
    state.counters["key_to_return_ms"] = response / double(state.iterations());
}
BENCHMARK(KeyResponseDuringKernels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
