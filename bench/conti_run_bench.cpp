// The c(s) run at the size of an analysis: two species simulated over 40
// scans of 600 radii, 100 grid points over 0-15 S, kernels included, on 1, 2,
// 4 and 8 threads (Lamm-equation workers and normal-equation workers alike),
// regularized by Tikhonov-Phillips (0) or maximum entropy (1). The three
// phases are timed from the run's diagnostics log and reported as counters
// (ms): kernels, normal equations, regularization. Beside it the floors of
// the first two phases: the same kernels as single-species solves one after
// another, and a plain dense A^T A of the same size on one thread. Last, a
// run scaled to seconds (300 grid points, one worker) stopped by a key pressed
// a quarter into each of its phases: the phase's length when not stopped and
// the time from the key to the run's return.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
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
#include "state/realtime_update.h"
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
        szSdistPath = session.tempFolder() + "/sdist.dat";
        bWizardMessages = 0;
    }
    platform::headless::Session session;
};

Session& session() {
    static Session s;
    return s;
}

// The three phases of a run, in order.
enum Phase { kKernels, kEquations, kRegularization, kPhases };

// The moments the run logs the start and end of its phases; `started` is
// told each phase as it starts.
struct PhaseClock {
    Clock::time_point start[kPhases], end[kPhases];
    std::function<void(Phase)> started;
    void Install() {
        struct Marker {
            const char* text;
            Phase phase;
            bool starts;
        };
        static const Marker markers[] = {
            {"Enter RunSVContiSedList", kKernels, true},
            {" --> OUT", kKernels, false},
            {"starting normal equations", kEquations, true},
            {"normal equations done", kEquations, false},
            {"Starting Regularization", kRegularization, true},
            {" --> DONE", kRegularization, false},
        };
        bDiagnosticsOutput = 1;
        LoadHooks.writeDebugLog = [this](TXLAWindow*, const std::string& text) {
            const Clock::time_point now = Clock::now();
            for (const Marker& m : markers) {
                if (text.find(m.text) != std::string::npos) {
                    (m.starts ? start : end)[m.phase] = now;
                    if (m.starts && started) {
                        started(m.phase);
                    }
                }
            }
        };
    }
    double Length(Phase p) const { return Ms(start[p], end[p]); }
};

void ContiRun(benchmark::State& state) {
    session();
    velocity_data::SelectCs(100);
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
        kernels += clock.Length(kKernels);
        equations += clock.Length(kEquations);
        regularization += clock.Length(kRegularization);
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
    velocity_data::SelectCs(100);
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

// A key pressed a quarter into one phase (0 kernels, 1 normal equations, 2
// regularization; Tikhonov-Phillips 0 or maximum entropy 1) of a run scaled
// to a few seconds: one uninterrupted run per regularization gives the
// phases' lengths, then each stopped run the time from the key to its return.
// A run in which a later phase started was not stopped in the phase asked
// for, and is reported as an error.
void KeyResponse(benchmark::State& state) {
    session();
    const Phase phase = Phase(state.range(0));
    const bool maxEnt = state.range(1) != 0;
    velocity_data::SelectCs(300);
    nLammThreads = nNEQThreads = 1;
    bUseMultipleThreads = 1;
    bRegMaxEnt = maxEnt;
    bRegShowBoth = 0;
    PhaseClock clock;
    clock.Install();
    static std::map<bool, std::array<double, kPhases>> lengths;
    if (lengths.count(maxEnt) == 0) {
        RunContiSed(nullptr);
        for (int p = kKernels; p < kPhases; ++p) {
            lengths[maxEnt][p] = clock.Length(Phase(p));
        }
    }
    const double length = lengths[maxEnt][phase];
    Clock::time_point pressed;
    std::thread presser;
    bool later = false;
    clock.started = [&](Phase p) {
        later = later || p > phase;
        if (p != phase) {
            return;
        }
        presser = std::thread([&, delay = length / 4] {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay));
            platform::Message key;
            key.kind = platform::Msg::KeyDown;
            key.code = platform::KeyEscape;
            pressed = Clock::now();
            session().session.post(key);
            key.kind = platform::Msg::KeyUp;
            session().session.post(key);
        });
    };
    double response = 0;
    for (auto _ : state) {
        // The key-up of the last stop may still wait in the queue.
        while (session().session.queuedMessages() > 0) {
            platform::takeMessage(platform::Take::Any, 0);
        }
        later = false;
        RunContiSed(nullptr);
        const Clock::time_point returned = Clock::now();
        if (!presser.joinable()) {
            state.SkipWithError("the phase did not start");
            break;
        }
        presser.join();
        if (pressed > returned || later) {
            state.SkipWithError("the key came after the phase");
            break;
        }
        response += Ms(pressed, returned);
        bAbortComputation = 0;
        bRealtimeStop = 0;
    }
    LoadHooks.writeDebugLog = nullptr;
    state.counters["phase_ms"] = length;
    state.counters["key_to_return_ms"] = response / double(state.iterations());
}
BENCHMARK(KeyResponse)
    ->Args({kKernels, 0})
    ->Args({kEquations, 0})
    ->Args({kRegularization, 0})
    ->Args({kRegularization, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
