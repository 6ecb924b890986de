// A failure of one item shared out on the kept workers (as the fit of every
// scan of a distribution run is): it reaches the calling thread once, only
// after every worker has ended, so that no item still writes into what the
// caller frees as the failure passes; it sets the stop flag, no item starts
// after it on a single worker, and the workers share out the next items whole.
#include "distributions/kept_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "numerics/arrays.h"
#include "state/run_state.h"

namespace {

constexpr int kItems = 12;

// The items of one share-out: each marks that it ran; the failing one throws,
// and the others take a while, so that workers are still busy when it throws.
class SharedItems {
  public:
    explicit SharedItems(int failing) : failing_(failing), ran_(kItems) {}
    void operator()(int i) {
        running_.fetch_add(1);
        if (i == failing_) {
            running_.fetch_sub(1);
            throw NumericalFailure("item " + std::to_string(i) + " gave up");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ran_[std::size_t(i)].store(1);
        running_.fetch_sub(1);
    }
    int Running() const { return running_.load(); }
    std::vector<int> Ran() const {
        std::vector<int> ran;
        for (const std::atomic<int>& item : ran_) {
            ran.push_back(item.load());
        }
        return ran;
    }

  private:
    int failing_;
    std::atomic<int> running_{0};
    std::vector<std::atomic<int>> ran_;
};

TEST(KeptWorkers, AFailingItemIsPassedOnOnceEveryWorkerHasEnded) {
    struct Case {
        int workers;
        int failing;
    };
    const Case cases[] = {{1, 0}, {1, 5}, {1, kItems - 1}, {3, 0}, {3, 5}, {3, kItems - 1}, {8, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, item " + std::to_string(c.failing));
        bAbortComputation = 0;
        SharedItems items(c.failing);
        std::vector<int> ranAtFailure;
        int failures = 0;
        try {
            ShareOutOnKeptWorkers(c.workers, kItems, [&items](int i) { items(i); });
        } catch (const NumericalFailure& failure) {
            ++failures;
            EXPECT_EQ(std::string(failure.what()),
                      "item " + std::to_string(c.failing) + " gave up");
            EXPECT_EQ(items.Running(), 0);
            for (platform::JobThread* worker : KeptDistributionWorkers(c.workers)) {
                EXPECT_TRUE(worker->finished());
            }
            ranAtFailure = items.Ran();
        }
        ASSERT_EQ(failures, 1);
        EXPECT_EQ(bAbortComputation, 1);
        EXPECT_EQ(ranAtFailure[std::size_t(c.failing)], 0);
        if (c.workers == 1) {
            // The items before the failing one ran, none after it.
            for (int i = 0; i < kItems; ++i) {
                EXPECT_EQ(ranAtFailure[std::size_t(i)], i < c.failing ? 1 : 0) << "item " << i;
            }
        }

        bAbortComputation = 0;
        SharedItems whole(-1);
        ShareOutOnKeptWorkers(c.workers, kItems, [&whole](int i) { whole(i); });
        EXPECT_EQ(whole.Ran(), std::vector<int>(kItems, 1));
    }
    bAbortComputation = 0;
}

}  // namespace
