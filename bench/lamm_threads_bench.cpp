// Lists of species solved on worker threads: the kernel of a c(s)
// distribution (s from 0.5 to 15 S, f/f0 1.2, D from s and f/f0), 40 scans at
// 50,000 rpm every 5 minutes, on 241 common radii from 6.0 to 7.2 cm.
//
// SolveSpeciesList times one list of 40 or 100 species on 1, 2, 4 and 8
// workers; its CPU column is the CPU time of the whole process per list.
// SpeedUpOnEightWorkers solves the same list on 1 and on 8 workers in turn
// within every iteration, so that both see the same load on the machine, and
// reports the ratio of their wall times (speedup_8) with the CPU time per
// list of each (cpu_ms_1, cpu_ms_8) and their wall times (wall_ms_1,
// wall_ms_8).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_threads.h"
#include "numerics/arrays.h"
#include "numerics/hydrodynamics.h"
#include "platform/headless/headless.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

constexpr int kThreadScans = 40;
constexpr int kThreadPoints = 241;
constexpr double kThreadRpm = 50000;

// The scans, radii, species and output rows of one list, and the template
// every species copies.
class SpeciesListJob {
  public:
    explicit SpeciesListJob(int species)
        : n_(species),
          headers_(kThreadScans + 1),
          radii_(kThreadPoints + 1),
          s_(species + 1),
          D_(species + 1),
          out_(species + 1) {
        const double omega = kThreadRpm * 2 * M_PI / 60;
        for (int i = 1; i <= kThreadScans; ++i) {
            headers_[i].fRpm = static_cast<float>(kThreadRpm);
            headers_[i].dTime = 300.0 * i;
            headers_[i].dRecordedTime = headers_[i].dTime;
            headers_[i].dW2t = omega * omega * headers_[i].dTime;
            headers_[i].fTemperature = 20;
            headers_[i].dEstAcceleration = 400;
        }
        for (int j = 1; j <= kThreadPoints; ++j) {
            radii_[j] = static_cast<float>(6.0 + 0.005 * (j - 1));
        }
        for (int i = 1; i <= n_; ++i) {
            s_[i] = 0.5 + 14.5 * (i - 1) / (n_ - 1);
            const float sf = static_cast<float>(s_[i]);
            D_[i] = DFromSandM(CalculateMff02(sf, 1.2f), sf, 20);
            out_[i] = matrix(1, kThreadScans, 1, kThreadPoints);
        }
        tmpl_.SetIdealModel();
        tmpl_.SetGeometryAndSpecies(4.4, 6e-7, 6.0, 7.2, 1, 6.1f, 7.1f);
        tmpl_.SetOutput(nullptr, nullptr, headers_.data(), out_[1], radii_.data(), kThreadPoints,
                        nullptr, nullptr, false, nullptr, kThreadScans, 1, true, true, false, 0,
                        false, 0, false);
        tmpl_.SetNumericalControl(100, 2000, 5, false, 1e-4, true, true, true, 1.2f, false, false,
                                  0, 1e-6, 1, true, false, true, 1.0, 0.1, 0.3, 1.0, 1000, 0, false,
                                  true, 1e-4f, 1e-6, true, 1.0, 2.0, 5.0, 60.0);
    }
    ~SpeciesListJob() {
        for (int i = 1; i <= n_; ++i) {
            free_matrix(out_[i], 1, kThreadScans, 1, kThreadPoints);
        }
    }
    SpeciesListJob(const SpeciesListJob&) = delete;
    SpeciesListJob& operator=(const SpeciesListJob&) = delete;

    // Solves the list on the given number of workers; false when a species failed.
    bool Solve(int workers) {
        nLammThreads = workers;
        bAbortComputation = 0;
        const int code = CLRunMTList(&tmpl_, n_, s_.data(), D_.data(), nullptr, out_.data(),
                                     radii_.data(), kThreadPoints, nullptr, nullptr);
        benchmark::DoNotOptimize(out_[n_][kThreadScans][kThreadPoints]);
        return code == 0;
    }

  private:
    int n_;
    std::vector<ScanHeader> headers_;
    std::vector<float> radii_;
    std::vector<double> s_, D_;
    std::vector<float**> out_;
    CLammIdeal tmpl_;
};

// The CPU time of the whole process (all threads), in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Keeps nLammThreads as it was.
class WorkerCountGuard {
  public:
    WorkerCountGuard() : saved_(nLammThreads) {}
    ~WorkerCountGuard() { nLammThreads = saved_; }
    WorkerCountGuard(const WorkerCountGuard&) = delete;
    WorkerCountGuard& operator=(const WorkerCountGuard&) = delete;

  private:
    int saved_;
};

// range(0): species, range(1): workers.
void SolveSpeciesList(benchmark::State& state) {
    platform::headless::Session session;
    const WorkerCountGuard guard;
    SpeciesListJob job(static_cast<int>(state.range(0)));
    const int workers = static_cast<int>(state.range(1));
    // The first list starts the workers that the later ones reuse.
    if (!job.Solve(workers)) {
        state.SkipWithError("a species failed");
        return;
    }
    for (auto _ : state) {
        if (!job.Solve(workers)) {
            state.SkipWithError("a species failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// range(0): species.
void SpeedUpOnEightWorkers(benchmark::State& state) {
    platform::headless::Session session;
    const WorkerCountGuard guard;
    SpeciesListJob job(static_cast<int>(state.range(0)));
    if (!job.Solve(8)) {
        state.SkipWithError("a species failed");
        return;
    }
    double wall[2] = {0, 0};
    double cpu[2] = {0, 0};
    const int workers[2] = {1, 8};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const double wall0 = WallSeconds();
            const double cpu0 = ProcessCpuSeconds();
            if (!job.Solve(workers[k])) {
                state.SkipWithError("a species failed");
                return;
            }
            cpu[k] += ProcessCpuSeconds() - cpu0;
            wall[k] += WallSeconds() - wall0;
        }
    }
    const double lists = static_cast<double>(state.iterations());
    state.counters["speedup_8"] = wall[0] / wall[1];
    state.counters["wall_ms_1"] = 1e3 * wall[0] / lists;
    state.counters["wall_ms_8"] = 1e3 * wall[1] / lists;
    state.counters["cpu_ms_1"] = 1e3 * cpu[0] / lists;
    state.counters["cpu_ms_8"] = 1e3 * cpu[1] / lists;
}

}  // namespace

BENCHMARK(SolveSpeciesList)
    ->ArgsProduct({{40, 100}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

BENCHMARK(SpeedUpOnEightWorkers)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
