// The simplex fit of a c(s) model at the size of an analysis: two species
// (3.0 and 7.0 S at f/f0 1.25, meniscus 6.0 cm) over 40 scans of 600 radii
// with noise 0.005, c(s) with 100 grid points over 0-15 S, f/f0 from 1.5 and
// the meniscus from 6.015 cm floated, on 1 and 8 threads (Lamm-equation and
// normal-equation workers alike). Counters: the evaluations of a fit, the
// time per evaluation (ms), and beside it one inner distribution run at the
// start parameters alone (ms) with the ratio. Then the time course of
// light-scattering sizes, per window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/elapsed_time.h"
#include "data/data_set.h"
#include "distributions/conti_fit.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/time_resolved_dls.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/support/dls_course_data.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

struct ContiFitSession {
    ContiFitSession() {
        velocity_data::Shape shape;  // 40 scans x 600 radii, 300 s apart, noise 0.005
        velocity_data::Make(shape);
        velocity_data::SelectCs(100);
        CurrentPlots.pDataPlot = std::make_unique<CWINPlot>();
        szSdistPath = session.tempFolder() + "/sdist.dat";
        szTmpParamsPath.clear();
        bWizardMessages = 0;
        bRegMaxEnt = 0;
        FitControl.bAlgSimplex = 1;
        FitControl.bAlgML = FitControl.bAlgAnnealing = 0;
        FitControl.fMeniscusMin = 5.95f;
        FitControl.fMeniscusMax = 6.04f;
    }
    platform::headless::Session session;
};

ContiFitSession& contiFitSession() {
    static ContiFitSession s;
    return s;
}

void ContiFitStartValues() {
    fContiFf0 = 1.5f;
    bContiFf0Floated = 1;
    Meniscus = {1, 6.015f};
    Bottom.bFloated = 0;
    FitControl.fGridMeniscus = FitControl.fGridBottom = 0;
    SeedGaussianDeviate(7);
}

void SetThreads(int threads) {
    bUseMultipleThreads = threads > 1;
    nLammThreads = threads;
    nNEQThreads = threads;
}

// One inner run at the start parameters, as an evaluation makes it.
double InnerRunMs() {
    ContiFitStartValues();
    SetupContiGrid();
    FitControl.bFitRunning = 1;
    bFinalFitRun = 0;
    float p[3] = {0, fContiFf0, Meniscus.fValue};
    const auto t0 = BenchClock::now();
    ContiSimplexSim(p, nullptr);
    const double ms = ElapsedMs(t0, BenchClock::now());
    FitControl.bFitRunning = 0;
    FreeKernelArrays(0);
    FreeNormalEquations(0);
    return ms;
}

void BM_SimplexFitOfCs(benchmark::State& state) {
    contiFitSession();
    SetThreads(int(state.range(0)));
    int evaluations = 0;
    double fitMs = 0;
    float ff0 = 0;
    for (auto _ : state) {
        ContiFitStartValues();
        const auto t0 = BenchClock::now();
        FitContiModel(nullptr);
        fitMs = ElapsedMs(t0, BenchClock::now());
        evaluations = FitControl.nFitSims;
        ff0 = fContiFf0;
    }
    const double inner = InnerRunMs();
    const double perEvaluation = fitMs / evaluations;
    state.counters["evaluations"] = evaluations;
    state.counters["fit_s"] = fitMs / 1e3;
    state.counters["per_evaluation_ms"] = perEvaluation;
    state.counters["inner_run_ms"] = inner;
    state.counters["ratio"] = perEvaluation / inner;
    state.counters["ff0"] = ff0;
}
BENCHMARK(BM_SimplexFitOfCs)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

platform::Message Key(platform::Msg kind, int code) {
    platform::Message message;
    message.kind = kind;
    message.code = code;
    return message;
}

// The time course of light-scattering sizes on 80 records of g(1), 15 s
// apart (5 nm spheres for 10 min, then 10 nm), noise 0.001, windows of
// 2 min, I(Rh) on 60 points over 1-100 nm; "r" pressed after the first
// window so that the course runs through. Counters: the windows and the
// time per window (ms). After the velocity fit: it replaces the data.
void BM_TimeCourseWindows(benchmark::State& state) {
    platform::headless::Session& headless = contiFitSession().session;
    const std::string folder = headless.tempFolder() + "/course";
    std::filesystem::create_directories(folder);
    SetThreads(1);
    dls_course::Load(
        folder, 80, 15, 0, [](int k) { return k * 15 < 600 ? 5.0 : 10.0; }, 0.001);
    dls_course::Select(60, 2);
    SetupContiGrid();
    iSubsetFirst = iSubsetLast = 1;
    const int before = headless.pollCount();
    RunContiSedSubset(nullptr);
    const int perWindow = headless.pollCount() - before;
    double ms = 0;
    int windows = 0;
    for (auto _ : state) {
        const int after = perWindow + 200;
        for (platform::Msg kind :
             {platform::Msg::KeyDown, platform::Msg::Char, platform::Msg::KeyUp}) {
            headless.postAfterPolls(after, Key(kind, 'r'));
        }
        const auto t0 = BenchClock::now();
        RunTimeResolvedDLS(nullptr);
        ms = ElapsedMs(t0, BenchClock::now());
        std::vector<double> times(std::size_t(nScans) + 1);
        for (int p = 1; p <= nScans; ++p) {
            times[std::size_t(p)] = pDlsHeaders[std::size_t(piScanOrder[p])].dTime;
        }
        windows = int(DlsTimeWindows(times, 120).size());
    }
    state.counters["windows"] = windows;
    state.counters["per_window_ms"] = ms / windows;
}
BENCHMARK(BM_TimeCourseWindows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
