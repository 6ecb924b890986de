// Normal-equation solvers at the size of a distribution fit: NNLS and the
// Cholesky solvers on n x n systems B'B built from 2n random observations.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "numerics/linear_algebra.h"

namespace {

// Times three solvers on the same kind of system: normalEquations draws a random design B and data
// y and forms B'B and B'y, and each benchmark builds its system once, before its timed loop. The
// row pointers point into storage, so a Problem may be moved, but a copy's rows would still refer
// to the source's buffer.
struct Problem {
    std::vector<double> storage;
    std::vector<double*> rows;
    std::vector<double> rhs;
};

// Normal equations of a random least-squares problem with 2n observations,
// in 1-based rows; column 0 of each row is unused.
Problem normalEquations(int n) {
    // The fixed seed gives every benchmark the same system for a given n, so their times can be
    // compared.
    std::mt19937 random(12345);
    std::normal_distribution<double> normal;
    const int m = 2 * n;
    std::vector<double> design(std::size_t(m) * n), data(m);
    for (double& v : design) {
        v = normal(random);
    }
    for (double& v : data) {
        v = normal(random);
    }
    // The vectors start at zero, which the += into rhs below relies on.
    Problem p{std::vector<double>(std::size_t(n) * (n + 1)), std::vector<double*>(n + 1),
              std::vector<double>(n + 1)};
    for (int i = 1; i <= n; ++i) {
        // With n = 50, row 2 starts at storage[51], so rows[2][1] is storage[52].
        p.rows[i] = p.storage.data() + std::size_t(i - 1) * (n + 1);
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int r = 0; r < m; ++r) {
                sum += design[r * n + i - 1] * design[r * n + j - 1];
            }
            p.rows[i][j] = sum;
        }
        for (int r = 0; r < m; ++r) {
            p.rhs[i] += design[r * n + i - 1] * data[r];
        }
    }
    return p;
}

void BM_NNLSFloat(benchmark::State& state) {
    const int n = int(state.range(0));
    const Problem p = normalEquations(n);
    std::vector<float> storage(std::size_t(n) * (n + 1));
    std::vector<float*> rows(n + 1);
    std::vector<float> rhs(n + 1);
    for (int i = 1; i <= n; ++i) {
        rows[i] = storage.data() + std::size_t(i - 1) * (n + 1);
        for (int j = 1; j <= n; ++j) {
            rows[i][j] = float(p.rows[i][j]);
        }
        rhs[i] = float(p.rhs[i]);
    }
    std::vector<float> b(n + 1);
    for (auto _ : state) {
        // The solver gets b as writable memory, so each iteration starts from a fresh copy; the
        // sizes match, so the copy, which is timed, allocates nothing.
        b = rhs;
        NNLSFloat(rows.data(), b.data(), n, true);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_NNLSFloat)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SolveCholeskyDouble(benchmark::State& state) {
    const int n = int(state.range(0));
    Problem p = normalEquations(n);
    std::vector<double> x(n + 1), diagonal(n + 1);
    for (auto _ : state) {
        // p is not rebuilt between iterations, so repeated solves are comparable only while the
        // solver leaves its input entries intact.
        SolveCholeskyDouble(p.rows.data(), p.rhs.data(), n, x.data(), diagonal.data());
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SolveCholeskyDouble)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SolveCholeskyReduced(benchmark::State& state) {
    const int n = int(state.range(0));
    Problem p = normalEquations(n);
    // Allocated outside the loop to keep allocation out of the timing; n + 1 leaves room for
    // indices 1 to n.
    std::vector<double> x(n + 1), work(n + 1);
    for (auto _ : state) {
        SolveCholeskyReduced(p.rows.data(), p.rhs.data(), n, x.data(), work.data());
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SolveCholeskyReduced)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
