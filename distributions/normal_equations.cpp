// The normal equations of a distribution fit on worker threads: the centred
// problem on the calling thread, the tasks of the blocked product on the
// workers, and the sum of the tasks into the block.
#include "distributions/normal_equations.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "data/load_hooks.h"
#include "distributions/distribution_hooks.h"
#include "distributions/kept_workers.h"
#include "distributions/neq_centring.h"
#include "distributions/neq_product.h"
#include "distributions/neq_progress.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "numerics/error_box.h"
#include "numerics/first_failure.h"
#include "numerics/key_polling.h"
#include "platform/threads.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

namespace {

void writeNormalEquationsLog(TXLAWindow* window, const char* text) {
    if (bDiagnosticsOutput && window != nullptr) {
        CallHook(LoadHooks.writeDebugLog, window, std::string(text));
    }
}

// The tasks of the product, handed out in order to whichever worker asks
// next, and the count of those formed.
struct TaskQueue {
    explicit TaskQueue(NEQProduct& product) : product(product) {}
    NEQProduct& product;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

// One worker's share of the build: it forms tasks until none is left or the
// build is stopped.
void formTasks(TaskQueue& queue) {
    thread_local bool priorityRaised = false;
    if (!priorityRaised) {
        platform::Thread::raiseCurrentPriority();
        priorityRaised = true;
    }
    const int tasks = queue.product.tasks();
    const std::function<bool()> stop = [] { return bAbortComputation != 0; };
    for (int t = queue.next.fetch_add(1); t < tasks; t = queue.next.fetch_add(1)) {
        if (!queue.product.run(t, stop)) {
            return;
        }
        queue.done.fetch_add(1, std::memory_order_relaxed);
    }
}

void drawProgress(double fraction) {
    if (DistributionHooks.drawNEQProgress) {
        DistributionHooks.drawNEQProgress(1, fraction);
    } else {
        DrawNEQProgress(1, float(fraction));
    }
}

// Runs the workers while the calling thread polls the keyboard, serves their
// requests and draws the build's progress. False when they could not be
// started (then none runs and the build is abandoned).
bool runWorkers(TXLAWindow* window, NEQProduct& product, int workers) {
    TaskQueue queue(product);
    std::vector<platform::JobThread*> threads;
    try {
        threads = KeptDistributionWorkers(workers);
    } catch (const std::exception&) {
        return false;
    }
    writeNormalEquationsLog(window, ", allocated threads");
    // The keyboard is polled after every start as well, so that a key
    // already waiting stops the workers before they are all under way.
    auto pollKeyboard = [] {
        if (KeyPressed()) {
            bAbortComputation = 1;
        }
    };
    // A failure of a poll, a served request or the progress drawing stops the
    // workers; it passes on once they are done with the queue and product.
    FirstFailure failure;
    int started = 0;
    try {
        for (platform::JobThread* thread : threads) {
            thread->run([&queue] { formTasks(queue); });
            ++started;
            failure.Keep(pollKeyboard);
        }
    } catch (const std::exception&) {
        bAbortComputation = 1;
    }
    const double tasks = product.tasks() > 0 ? product.tasks() : 1;
    int shown = 0;
    for (bool running = started > 0; running;) {
        failure.Keep([&] {
            pollKeyboard();
            platform::serveWindowThreadRequests();
            const int done = queue.done.load(std::memory_order_relaxed);
            if (done != shown) {
                shown = done;
                drawProgress(done / tasks);
            }
        });
        running = false;
        for (int w = 1; w <= started; ++w) {
            running = running || !threads[w - 1]->finished();
        }
        if (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (int w = 1; w <= started; ++w) {
        threads[w - 1]->waitForJob();
    }
    failure.PassOn();
    writeNormalEquationsLog(window, ", all done");
    // The workers are kept for the next build; the log still marks the end of
    // this build's hold on them.
    threads.clear();
    writeNormalEquationsLog(window, ", deleted");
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
    writeNormalEquationsLog(window, "\n\tnormal equations prep");
    const NEQVariant variant = SelectNEQVariant();
    const int n = NNLSUnknownCount();
    const int workers = nNEQThreads >= 1 ? nNEQThreads : 1;
    dDataSumOfSquares = 0;
    const CentredProblem problem(variant, n);
    NEQProduct product(problem, n, 0);
    if (!runWorkers(window, product, workers)) {
        ErrorBox("could not start the threads of the normal equations", 0);
        bAbortComputation = 1;
    }
    if (bAbortComputation) {
        ClearNormalEquations(n);
    } else {
        product.finish(dDataSumOfSquares);
    }
    if (variant == NEQVariant::BothNoises) {
        if (DistributionHooks.showNEQProgress) {
            DistributionHooks.showNEQProgress(1.0);
        } else {
            ShowNEQProgress(1.0f);
        }
    }
    writeNormalEquationsLog(window, ", finished");
}
