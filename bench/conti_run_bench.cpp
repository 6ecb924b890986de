// The distribution runs at the size of an analysis: two species simulated
// over 40 scans of 600 radii, kernels included. c(s) with 100 grid points over
// 0-15 S on 1, 2, 4 and 8 threads (Lamm-equation workers and normal-equation
// workers alike) and c(s) with 300 points, regularized by Tikhonov-Phillips
// (0) or maximum entropy (1); c(s,f/f0) with 100 s-values x 10 frictional
// ratios on 1 and 8 threads and 400 x 5 on 8 (by Tikhonov-Phillips). The three phases are timed
// from the run's diagnostics log and reported as counters (ms): kernels, normal equations,
// regularization, and the processor time the regularization's thread was given
// (on a loaded machine the wall time can be much longer). Beside them the floors: the kernels as
// single-species solves one after another, and the normal equations against OpenBLAS dsyrk in
// double on the same columns (on as many threads as the build's workers), with the ratio. Last,
// runs scaled to seconds stopped by a key pressed a quarter into each of their phases: the phase's
// length when not stopped and the time from the key to the run's return.
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/elapsed_time.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/grid_species.h"
#include "distributions/nnls.h"
#include "distributions/normal_equations.h"
#include "distributions/work_blocks.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "lamm/lamm_ideal.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

// The processor time of the calling thread (ms): on a loaded machine the
// time the regularization, which runs on the run's own thread, was given.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct ContiRunSession {
    ContiRunSession() {
        fRadialResolution = 0.002f;
        velocity_data::Shape shape;  // 40 scans x 600 radii, 300 s apart
        velocity_data::Make(shape);
        szSdistPath = session.tempFolder() + "/sdist.dat";
        bWizardMessages = 0;
    }
    platform::headless::Session session;
};

ContiRunSession& contiRunSession() {
    static ContiRunSession s;
    return s;
}

// The three phases of a run, in order.
enum Phase { kKernels, kEquations, kRegularization, kPhases };

// The moments the run logs the start and end of its phases; `started` is
// told each phase as it starts.
struct PhaseClock {
    BenchClock::time_point start[kPhases], end[kPhases];
    double cpuStart[kPhases] = {}, cpuEnd[kPhases] = {};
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
            // The two-dimensional runs log no regularization lines of their
            // own: their regularization runs from the end of the equations
            // to the clean-up.
            {"normal equations done", kRegularization, true},
            {"Starting Regularization", kRegularization, true},
            {"RunContiSed cleanup start", kRegularization, false},
        };
        bDiagnosticsOutput = 1;
        LoadHooks.writeDebugLog = [this](TXLAWindow*, const std::string& text) {
            const BenchClock::time_point now = BenchClock::now();
            const double cpu = ThreadCpuMs();
            for (const Marker& m : markers) {
                if (text.find(m.text) != std::string::npos) {
                    (m.starts ? start : end)[m.phase] = now;
                    (m.starts ? cpuStart : cpuEnd)[m.phase] = cpu;
                    if (m.starts && started) {
                        started(m.phase);
                    }
                }
            }
        };
    }
    double Length(Phase p) const { return ElapsedMs(start[p], end[p]); }
    double CpuLength(Phase p) const { return cpuEnd[p] - cpuStart[p]; }
};

// c(s) with `points` grid points over 0-15 S, or c(s,f/f0) with `points`
// s-values over 0.5-15 S and `ratios` frictional ratios from 1 to 2.
void SelectModel(int points, int ratios) {
    velocity_data::SelectCs(points);
    if (ratios <= 1) {
        bModelCsFf0 = 0;
        return;
    }
    bModelContinuousInS = 0;
    bModelCsFf0 = 1;
    // s from 0.5 S: a point at s = 0 would have no diffusion coefficient.
    ModelParams.pValue[1] = 0.5f;
    ModelParams.pValue[10] = 1.0f;
    ModelParams.pValue[6] = 2.0f;
    ModelParams.pValue[8] = float(ratios);
    ApplyModelParams();
    // The two-dimensional runs keep their kernels between runs; each run
    // here computes them again.
    bDataChanged = 1;
}

// One run of the selected model on `threads` threads per phase, its phases'
// lengths added to the sums.
void TimedRuns(benchmark::State& state, int points, int ratios) {
    const int threads = int(state.range(0));
    nLammThreads = nNEQThreads = threads;
    bUseMultipleThreads = 1;
    bRegMaxEnt = state.range(1) != 0;
    bRegShowBoth = 0;
    PhaseClock clock;
    clock.Install();
    double kernels = 0, equations = 0, regularization = 0, regularizationCpu = 0;
    for (auto _ : state) {
        SelectModel(points, ratios);
        contiRunSession().session.clearTranscript();
        RunContiSed(nullptr);
        if (!contiRunSession().session.events(platform::headless::Event::Kind::Box).empty()) {
            state.SkipWithError(contiRunSession().session.transcriptText().c_str());
            break;
        }
        kernels += clock.Length(kKernels);
        equations += clock.Length(kEquations);
        regularization += clock.Length(kRegularization);
        regularizationCpu += clock.CpuLength(kRegularization);
    }
    LoadHooks.writeDebugLog = nullptr;
    const double n = double(state.iterations());
    state.counters["kernels_ms"] = kernels / n;
    state.counters["neq_ms"] = equations / n;
    state.counters["reg_ms"] = regularization / n;
    state.counters["reg_cpu_ms"] = regularizationCpu / n;
    SelectModel(100, 1);
}

void ContiRun(benchmark::State& state) {
    contiRunSession();
    TimedRuns(state, 100, 1);
}
BENCHMARK(ContiRun)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void ContiRun300(benchmark::State& state) {
    contiRunSession();
    TimedRuns(state, 300, 1);
}
BENCHMARK(ContiRun300)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// c(s,f/f0): threads, regularization (0: Tikhonov-Phillips, the only one the
// two-dimensional runs use), s-values, frictional ratios.
void ContiRun2D(benchmark::State& state) {
    contiRunSession();
    TimedRuns(state, int(state.range(2)), int(state.range(3)));
}
BENCHMARK(ContiRun2D)
    ->ArgsProduct({{1, 8}, {0}, {100}, {10}})
    ->Args({8, 0, 400, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The kernels' floor: the run's species solved one after another, each by
// its own per-species solver onto the common grid.
void KernelsAsSingleSolves(benchmark::State& state) {
    contiRunSession();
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

// The normal equations of the selected model against their floor, on the
// same columns: the kernels are solved once; then each iteration forms the
// equations (plain variant, `threads` workers) and, as the floor, OpenBLAS
// dsyrk in double on [A y] over the fit range of every scan, on as many
// library threads. Arguments: threads, s-values, frictional ratios.
void NormalEquationsAgainstFloor(benchmark::State& state) {
    contiRunSession();
    const int threads = int(state.range(0));
    SelectModel(int(state.range(1)), int(state.range(2)));
    SetupContiGrid();
    const int n = NNLSUnknownCount();
    std::vector<GridPointSpecies> species;
    AssignGridSpecies(n, species);
    std::vector<double> s(std::size_t(n) + 1), D(s.size()), vbar(s.size());
    for (int i = 1; i <= n; ++i) {
        s[i] = species[i].s;
        D[i] = species[i].D;
        vbar[i] = species[i].vbar;
    }
    nLammThreads = 8;
    RunSVContiSedList(nullptr, n, s.data(), D.data(), vbar.data());
    const int first = iGridFitFirst, points = iGridFitLast - iGridFitFirst + 1;
    const long rows = long(nScans) * points;
    std::vector<double> columns(std::size_t(n + 1) * rows);
    for (int c = 1; c <= n + 1; ++c) {
        for (int scan = 1; scan <= nScans; ++scan) {
            const float* values = c <= n ? ContiKernel[c][scan] : ppGridData[scan];
            for (int p = 0; p < points; ++p) {
                columns[std::size_t(c - 1) * rows + std::size_t(scan - 1) * points + p] =
                    values[first + p];
            }
        }
    }
    std::vector<double> product(std::size_t(n + 1) * (n + 1));
    FitControl.bFitTINoise = 0;
    bFitRINoise = 0;
    bLinearBaseline = 0;
    nNEQThreads = threads;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        CalcNormalEquationsMT(nullptr);
        const BenchClock::time_point built = BenchClock::now();
        openblas_set_num_threads(threads);
        cblas_dsyrk(CblasColMajor, CblasLower, CblasTrans, n + 1, int(rows), 1.0, columns.data(),
                    int(rows), 0.0, product.data(), n + 1);
        openblas_set_num_threads(1);
        floor += ElapsedMs(built, BenchClock::now());
        ours += ElapsedMs(start, built);
        benchmark::DoNotOptimize(product.data());
    }
    FreeKernelArrays(n);
    FreeNormalEquations(n);
    SelectModel(100, 1);
    const double iterations = double(state.iterations());
    state.counters["unknowns"] = n;
    state.counters["rows"] = double(rows);
    state.counters["neq_ms"] = ours / iterations;
    state.counters["dsyrk_ms"] = floor / iterations;
    state.counters["ratio"] = ours / floor;
}
BENCHMARK(NormalEquationsAgainstFloor)
    ->ArgsProduct({{1, 8}, {100}, {1}})
    ->ArgsProduct({{1, 8}, {400}, {5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A key pressed a quarter into one phase (0 kernels, 1 normal equations, 2
// regularization; Tikhonov-Phillips 0 or maximum entropy 1) of a run scaled
// to seconds: c(s) with 300 points on one thread (model 0) or c(s,f/f0) with
// 100 x 10 points on 8 threads (model 1). One uninterrupted run per case
// gives the phases' lengths, then each stopped run the time from the key to
// its return. A run in which a later phase started before the key was not
// stopped in the phase asked for, and is reported as an error.
void KeyResponse(benchmark::State& state) {
    contiRunSession();
    const Phase phase = Phase(state.range(0));
    const bool maxEnt = state.range(1) != 0;
    const bool twoD = state.range(2) != 0;
    const auto select = [twoD] { twoD ? SelectModel(100, 10) : SelectModel(300, 1); };
    nLammThreads = nNEQThreads = twoD ? 8 : 1;
    bUseMultipleThreads = 1;
    bRegMaxEnt = maxEnt;
    bRegShowBoth = 0;
    PhaseClock clock;
    clock.Install();
    static std::map<std::pair<bool, bool>, std::array<double, kPhases>> lengths;
    const std::pair<bool, bool> key{maxEnt, twoD};
    if (lengths.count(key) == 0) {
        select();
        RunContiSed(nullptr);
        for (int p = kKernels; p < kPhases; ++p) {
            lengths[key][p] = clock.Length(Phase(p));
        }
    }
    const double length = lengths[key][phase];
    BenchClock::time_point pressed;
    std::thread presser;
    clock.started = [&](Phase p) {
        if (p != phase || presser.joinable()) {
            return;
        }
        presser = std::thread([&, delay = length / 4] {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay));
            platform::Message key;
            key.kind = platform::Msg::KeyDown;
            key.code = platform::KeyEscape;
            pressed = BenchClock::now();
            contiRunSession().session.post(key);
            key.kind = platform::Msg::KeyUp;
            contiRunSession().session.post(key);
        });
    };
    double response = 0;
    for (auto _ : state) {
        // The key-up of the last stop may still wait in the queue.
        while (contiRunSession().session.queuedMessages() > 0) {
            platform::takeMessage(platform::Take::Any, 0);
        }
        select();
        const BenchClock::time_point started = BenchClock::now();
        RunContiSed(nullptr);
        const BenchClock::time_point returned = BenchClock::now();
        if (!presser.joinable()) {
            state.SkipWithError("the phase did not start");
            break;
        }
        presser.join();
        bool later = false;
        for (int p = phase + 1; p < kPhases; ++p) {
            later = later || (clock.start[p] > started && clock.start[p] < pressed);
        }
        if (pressed > returned || later) {
            state.SkipWithError("the key came after the phase");
            break;
        }
        response += ElapsedMs(pressed, returned);
        bAbortComputation = 0;
        bRealtimeStop = 0;
    }
    LoadHooks.writeDebugLog = nullptr;
    SelectModel(100, 1);
    state.counters["phase_ms"] = length;
    state.counters["key_to_return_ms"] = response / double(state.iterations());
}
BENCHMARK(KeyResponse)
    ->ArgsProduct({{kKernels, kEquations, kRegularization}, {0}, {0, 1}})
    ->Args({kRegularization, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
