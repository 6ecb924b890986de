// The normal equations of a distribution fit on worker threads: the
// preparation on the calling thread, the rows on the workers (the lower
// triangle, rows interleaved by index), and the finish (mirror, sum of
// squares).
#include "distributions/normal_equations.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "data/load_hooks.h"
#include "distributions/distribution_hooks.h"
#include "distributions/neq_centring.h"
#include "distributions/neq_progress.h"
#include "distributions/neq_rows.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "numerics/error_box.h"
#include "numerics/key_polling.h"
#include "platform/threads.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

std::vector<double> pWorkerSumOfSquares;

namespace {

void writeLog(TXLAWindow* window, const char* text) {
    if (bDiagnosticsOutput && window != nullptr) {
        CallHook(LoadHooks.writeDebugLog, window, std::string(text));
    }
}

// One worker of the build: its rows, its progress for the calling thread.
class MultiContiNEQThread {
  public:
    MultiContiNEQThread(const CentredProblem& problem, int n, int workers, int index,
                        bool sumOfSquares)
        : problem_(problem),
          n_(n),
          workers_(workers),
          index_(index),
          sumOfSquares_(sumOfSquares),
          thread_([this] { Run(); }) {}

    void Start() { thread_.start(); }
    void WaitForExit() { thread_.waitForExit(); }
    bool Finished() const { return thread_.finished(); }
    // The progress published by the worker, 0..1, and whether it moved since
    // the last call.
    bool progressChanged(double& fraction) {
        const float now = progress_.load(std::memory_order_relaxed);
        if (now == shown_) {
            return false;
        }
        shown_ = now;
        fraction = now;
        return true;
    }

  private:
    void Run() {
        platform::Thread::raiseCurrentPriority();
        for (int i = 1; i <= n_; ++i) {
            if (i % workers_ + 1 == index_) {
                accumulateRow(i);
            }
        }
    }

    // Row i of M (columns 1..i) and r[i], and with row 1 the sum of squares.
    // The abort test stands before each scan; a stopped row keeps what it
    // has, and later rows stay zero.
    void accumulateRow(int i) {
        progress_.store(float(double(i) * i / (double(n_) * n_)), std::memory_order_relaxed);
        double* sum = i == 1 && sumOfSquares_ ? &pWorkerSumOfSquares[index_] : nullptr;
        AccumulateNEQRow(problem_, i, 0, n_, sum, [] { return bAbortComputation != 0; });
    }

    const CentredProblem& problem_;
    int n_;
    int workers_;
    int index_;
    bool sumOfSquares_;
    std::atomic<float> progress_{0};
    float shown_ = 0;
    platform::Thread thread_;
};

// Runs the workers while the calling thread polls the keyboard, serves their
// requests and draws their progress. False when they could not be started
// (then none runs and the build is abandoned).
bool runWorkers(TXLAWindow* window, const CentredProblem& problem, int n, int workers,
                bool sumOfSquares) {
    std::vector<std::unique_ptr<MultiContiNEQThread>> threads;
    try {
        for (int w = 1; w <= workers; ++w) {
            threads.push_back(
                std::make_unique<MultiContiNEQThread>(problem, n, workers, w, sumOfSquares));
        }
    } catch (const std::exception&) {
        return false;
    }
    writeLog(window, ", allocated threads");
    // The keyboard is polled after every start as well, so that a key
    // already waiting stops the workers before they are all under way.
    auto pollKeyboard = [] {
        if (KeyPressed()) {
            bAbortComputation = 1;
        }
    };
    int started = 0;
    try {
        for (auto& thread : threads) {
            thread->Start();
            ++started;
            pollKeyboard();
        }
    } catch (const std::exception&) {
        bAbortComputation = 1;
    }
    for (bool running = started > 0; running;) {
        pollKeyboard();
        platform::serveWindowThreadRequests();
        running = false;
        for (int w = 1; w <= started; ++w) {
            double fraction = 0;
            if (threads[w - 1]->progressChanged(fraction)) {
                if (DistributionHooks.drawNEQProgress) {
                    DistributionHooks.drawNEQProgress(w, fraction);
                } else {
                    DrawNEQProgress(w, float(fraction));
                }
            }
            running = running || !threads[w - 1]->Finished();
        }
        if (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (int w = 1; w <= started; ++w) {
        threads[w - 1]->WaitForExit();
    }
    writeLog(window, ", all done");
    threads.clear();
    writeLog(window, ", deleted");
    return started == workers;
}

}  // namespace

NEQVariant SelectNEQVariant() {
    if (FitControl.bFitTINoise) {
        return bFitRINoise ? NEQVariant::BothNoises : NEQVariant::TimeInvariant;
    }
    if (bFitRINoise) {
        return NEQVariant::RadialInvariant;
    }
    return bLinearBaseline ? NEQVariant::Baseline : NEQVariant::Plain;
}

void CalcNormalEquationsMT(TXLAWindow* window) {
    writeLog(window, "\n\tnormal equations prep");
    const NEQVariant variant = SelectNEQVariant();
    const int n = NNLSUnknownCount();
    const int workers = nNEQThreads >= 1 ? nNEQThreads : 1;
    const bool slots = variant != NEQVariant::RadialInvariant;
    dDataSumOfSquares = 0;
    pWorkerSumOfSquares.assign(std::size_t(workers) + 1, 0);
    const CentredProblem problem(variant, n);
    if (!runWorkers(window, problem, n, workers, slots)) {
        // Rows of workers that never ran would keep the values of an older
        // build.
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                ppNormalMatrix[i][j] = 0;
            }
            pNormalRhs[i] = 0;
        }
        std::fill(pWorkerSumOfSquares.begin(), pWorkerSumOfSquares.end(), 0.0);
        ErrorBox("could not start the threads of the normal equations", 0);
        bAbortComputation = 1;
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            ppNormalMatrix[i][j] = ppNormalMatrix[j][i];
        }
    }
    if (slots) {
        for (int w = 1; w <= workers; ++w) {
            dDataSumOfSquares += pWorkerSumOfSquares[w];
        }
    } else {
        for (int s = 1; s <= problem.scans(); ++s) {
            dDataSumOfSquares += NEQDot(problem.data(s), problem.data(s), problem.points());
        }
    }
    if (variant == NEQVariant::BothNoises) {
        if (DistributionHooks.showNEQProgress) {
            DistributionHooks.showNEQProgress(1.0);
        } else {
            ShowNEQProgress(1.0f);
        }
    }
    writeLog(window, ", finished");
}
