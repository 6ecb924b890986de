// The distribution core at the size of a c(s) fit: the normal equations of
// 100 components x 40 scans x 600 grid points with both noises on 1, 2, 4 and
// 8 workers, and each noise treatment on the window's thread; for 100
// unknowns the second-derivative term with NNLS, one maximum-entropy solve,
// one whole maximum-entropy regularization with the number of its solves and
// one whole second-derivative regularization to P = 0.95, for the data of two
// sharp components and for data of a broad distribution.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/maxent_regularization.h"
#include "distributions/maxent_solver.h"
#include "distributions/neq_single_thread.h"
#include "distributions/nnls.h"
#include "distributions/normal_equations.h"
#include "distributions/regularization_term.h"
#include "distributions/tikhonov_regularization.h"
#include "distributions/work_blocks.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

constexpr int kComponents = 100;
constexpr int kCoreScans = 40;
constexpr int kCorePoints = 600;

// Boundaries moving with time as kernel, a mixture of them with both noises
// and a little random noise as data.
struct Fixture {
    Fixture() {
        nKernelComponents = nRegComponents = kComponents;
        nScans = kCoreScans;
        nGridPoints = kCorePoints;
        iGridFitFirst = 1;
        iGridFitLast = kCorePoints;
        AllocKernelArrays(kComponents, kCoreScans, kCorePoints);
        AllocNormalEquations(kComponents, kCoreScans, kCorePoints);
        std::mt19937 random(3);
        std::normal_distribution<double> normal;
        rows.assign(kCoreScans + 1, std::vector<float>(kCorePoints + 1));
        ppGridData.assign(kCoreScans + 1, nullptr);
        for (int s = 1; s <= kCoreScans; ++s) {
            ppGridData[s] = rows[s].data();
            const double offset = 0.1 * normal(random);
            for (int k = 1; k <= kCorePoints; ++k) {
                const double x = double(k) / kCorePoints;
                double y = offset + 0.05 * std::sin(17 * x) + 0.005 * normal(random);
                for (int c = 1; c <= kComponents; ++c) {
                    const double rate = 0.2 + 3.0 * c / kComponents;
                    const double position = 0.05 + 0.9 * (1 - std::exp(-rate * s / kCoreScans));
                    const float value = float(1 / (1 + std::exp(-(x - position) * 40)));
                    ContiKernel[c][s][k] = value;
                    if (c == 30 || c == 70) {
                        y += 0.5 * value;
                    }
                }
                rows[s][k] = float(y);
            }
        }
        FitControl.bFitTINoise = 1;
        bFitRINoise = 1;
        nNEQThreads = 8;
        CalcNormalEquationsMT(nullptr);
    }
    // Replaces the data by a broad Gaussian distribution over components 20
    // to 80 with the same noise, and forms the equations again.
    void BroadDistribution() {
        std::mt19937 random(5);
        std::normal_distribution<double> normal;
        for (int s = 1; s <= kCoreScans; ++s) {
            const double offset = 0.1 * normal(random);
            for (int k = 1; k <= kCorePoints; ++k) {
                const double x = double(k) / kCorePoints;
                double y = offset + 0.05 * std::sin(17 * x) + 0.005 * normal(random);
                for (int c = 20; c <= 80; ++c) {
                    y +=
                        0.05 * std::exp(-0.5 * std::pow((c - 50) / 10.0, 2)) * ContiKernel[c][s][k];
                }
                rows[s][k] = float(y);
            }
        }
        CalcNormalEquationsMT(nullptr);
    }
    platform::headless::Session session;
    std::vector<std::vector<float>> rows;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void NormalEquationsBothNoises(benchmark::State& state) {
    fixture();
    nNEQThreads = int(state.range(0));
    for (auto _ : state) {
        CalcNormalEquationsMT(nullptr);
    }
    state.counters["cores"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(NormalEquationsBothNoises)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One treatment of the noise on the window's thread: 0 none, 1 baseline,
// 2 time-invariant, 3 radial-invariant, 4 both, 5 both with component 1 of
// fixed amplitude.
void NormalEquationsOnWindowThread(benchmark::State& state) {
    fixture();
    void (*const builds[])() = {CalcNormalEquations,     CalcNormalEquationsBaseline,
                                CalcNormalEquationsTI,   CalcNormalEquationsRI,
                                CalcNormalEquationsTIRI, [] { CalcNormalEquationsFixedBuffer(1); }};
    const auto build = builds[state.range(0)];
    for (auto _ : state) {
        build();
    }
    bFixedBufferComponent = 0;
    CalcNormalEquationsTIRI();
}
BENCHMARK(NormalEquationsOnWindowThread)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double alphaScale() {
    double trace = 0;
    for (int i = 1; i <= kComponents; ++i) {
        trace += ppNormalMatrix[i][i];
    }
    return trace / (6 * kComponents - 12);
}

void RegularizationTermAndNNLS(benchmark::State& state) {
    fixture();
    const double alpha = 0.1 * alphaScale();
    for (auto _ : state) {
        AddRegularizationTerm(alpha);
        benchmark::DoNotOptimize(NNLS());
    }
}
BENCHMARK(RegularizationTermAndNNLS)->Unit(benchmark::kMillisecond);

void MaxEntSolveOnce(benchmark::State& state) {
    fixture();
    bRegMaxEnt = 1;
    AddRegularizationTerm(0);
    NNLS();
    double total = 0;
    for (int i = 1; i <= kComponents; ++i) {
        total += pContiSolution[i];
    }
    const std::vector<double> start(pContiSolution, pContiSolution + kComponents + 1);
    MaxEntContext.firstRegularized = 1;
    MaxEntContext.referenceTotal = total;
    MaxEntContext.meanValue = total / kComponents;
    MaxEntContext.usePrior = false;
    MaxEntContext.tolerance = 1e-6;
    MaxEntPrepareWork(kComponents);
    dMaxEntAlpha = 1e-3 * alphaScale();
    for (auto _ : state) {
        std::copy(start.begin(), start.end(), pContiSolution);
        MaxEntSolve();
    }
}
BENCHMARK(MaxEntSolveOnce)->Unit(benchmark::kMillisecond);

int evaluations = 0;
double countedOffset(double u) {
    ++evaluations;
    return MaxEntChiSquareRatioOffset(u);
}

// One whole regularization at P = 0.95; "solves" counts the evaluations of
// the chi-square ratio (one maximum-entropy solve each).
void WholeMaxEntRegularization(benchmark::State& state) {
    fixture();
    bRegMaxEnt = 1;
    bWizardMessages = 0;
    fConfidenceLevel = 0.95f;
    for (auto _ : state) {
        MaxEntRegularization();
    }
    // The search once more with the evaluations counted.
    evaluations = 0;
    AddRegularizationTerm(0);
    NNLS();
    MaxEntSaveBestSolution();
    MaxEntPrepareWork(kComponents);
    MaxEntFindAlpha(countedOffset, std::log(1e-4), 0.01, (dTargetChiSquareRatio - 1) * 0.001,
                    0.005);
    state.counters["solves"] = evaluations;
    state.counters["ratio"] = ChiSquareFromNormalEquations() / dChiSquareMin;
    state.counters["target"] = dTargetChiSquareRatio;
}
BENCHMARK(WholeMaxEntRegularization)->Unit(benchmark::kMillisecond)->Iterations(3);

// One whole second-derivative regularization at P = 0.95; "ratio" and
// "target" show the chi-square ratio reached.
void WholeTikhonovRegularization(benchmark::State& state) {
    fixture();
    bWizardMessages = 0;
    fConfidenceLevel = 0.95f;
    for (auto _ : state) {
        TikhonovRegularization();
    }
    state.counters["ratio"] = ChiSquareFromNormalEquations() / dChiSquareMin;
    state.counters["target"] = dTargetChiSquareRatio;
}
BENCHMARK(WholeTikhonovRegularization)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same for data of a broad distribution, whose regularized solutions keep
// many amplitudes positive. Runs last: the equations stay those of the broad
// distribution.
void WholeTikhonovRegularizationBroad(benchmark::State& state) {
    fixture().BroadDistribution();
    bWizardMessages = 0;
    fConfidenceLevel = 0.95f;
    for (auto _ : state) {
        TikhonovRegularization();
    }
    int positive = 0;
    for (int i = 1; i <= kComponents; ++i) {
        positive += pContiSolution[i] > 0;
    }
    state.counters["ratio"] = ChiSquareFromNormalEquations() / dChiSquareMin;
    state.counters["target"] = dTargetChiSquareRatio;
    state.counters["positive"] = positive;
}
BENCHMARK(WholeTikhonovRegularizationBroad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
