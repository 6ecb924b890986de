// The right-hand side of the normal equations for new data, row by row on
// the workers that own the rows.
#include "distributions/mc_right_hand_side.h"

#include <algorithm>

#include "distributions/distribution_state.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "state/model_flags.h"

namespace {

// Recomputes A'y and y'y for one new data set after another against a centred kernel prepared
// once. The constructor turns the layout of the run into that kernel and the worker threads; build
// then recentres the data, lets buildRows fill pNormalRhs on the workers and adds up their squares
// once the jobs have ended. Workers only read the shared problem and write separate elements, so
// they need no lock.
struct Layout {
    NEQVariant variant;
    int components;  // unknowns of the centred problem
    int rows;        // unknowns of the equations
    int shift;       // unknown i is component i + shift
    bool reduced;
    int firstScan;
    int lastScan;
};

// The build CalcNormalEquationsOfRun chose for the run.
Layout RunLayout() {
    if (bModelDlsRhTime) {
        return {NEQVariant::Baseline, nKernelComponents, nKernelComponents, 0, false,
                iSubsetFirst,         iSubsetLast};
    }
    const int n = NNLSUnknownCount();
    // Component 1 gets no equation here, hence one row fewer and a shift of 1: with 50 kernel
    // components there are 49 rows, and row 1 belongs to component 2.
    if (bFixedBufferComponent) {
        return {NEQVariant::BothNoises, n, nKernelComponents - 1, 1, true, 1, -1};
    }
    return {SelectNEQVariant(), n, n, 0, false, 1, -1};
}

}  // namespace

MCRightHandSide::MCRightHandSide(int workers) {
    const Layout layout = RunLayout();
    variant_ = layout.variant;
    rows_ = std::max(0, layout.rows);
    shift_ = layout.shift;
    problem_ = std::make_unique<CentredProblem>(layout.variant, layout.components, layout.reduced,
                                                layout.firstScan, layout.lastScan);
    const int n = std::max(1, workers);
    workerSquares_.assign(std::size_t(n), 0.0);
    if (n > 1) {
        for (int w = 1; w <= n; ++w) {
            threads_.push_back(std::make_unique<platform::JobThread>());
        }
    }
}

void MCRightHandSide::buildRows(int worker) {
    const int workers = int(workerSquares_.size());
    const int scans = problem_->scans();
    const int points = problem_->points();
    for (int i = 1; i <= rows_; ++i) {
        // With 3 workers, worker 1 takes rows 3, 6, 9 and worker 2 takes 1, 4, 7; a single worker
        // takes all, since i % 1 is 0.
        if (i % workers != worker - 1) {
            continue;
        }
        const int c = i + shift_;
        double sum = 0;
        for (int s = 1; s <= scans; ++s) {
            const float* k = problem_->kernel(c, s);
            const float* y = problem_->data(s);
            for (int p = 0; p < points; ++p) {
                // The product of two floats is exact in double, so only the addition rounds.
                sum += double(k[p]) * double(y[p]);
            }
        }
        pNormalRhs[i] = sum;
    }
    // Only the owner of row 1 sums y'y: worker 2 of several, or the single worker.
    if (1 % workers == worker - 1) {
        double squares = 0;
        for (int s = 1; s <= scans; ++s) {
            const float* y = problem_->data(s);
            for (int p = 0; p < points; ++p) {
                squares += double(y[p]) * double(y[p]);
            }
        }
        workerSquares_[std::size_t(worker - 1)] = squares;
    }
}

void MCRightHandSide::build(const std::vector<float*>& rows) {
    // Has to end before the jobs start, since they read the recentred rows.
    problem_->recentreData(variant_, rows);
    std::fill(workerSquares_.begin(), workerSquares_.end(), 0.0);
    if (threads_.empty()) {
        buildRows(1);
    } else {
        for (std::size_t w = 0; w < threads_.size(); ++w) {
            threads_[w]->run([this, w] { buildRows(int(w) + 1); });
        }
        for (auto& thread : threads_) {
            thread->waitForJob();
        }
    }
    dDataSumOfSquares = 0;
    for (const double squares : workerSquares_) {
        dDataSumOfSquares += squares;
    }
}
