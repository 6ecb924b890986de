// The kept worker threads of the distribution runs.
#include "distributions/kept_workers.h"

#include <atomic>
#include <memory>

#include "numerics/first_failure.h"

std::vector<platform::JobThread*> KeptDistributionWorkers(int count) {
    static auto* const kept = new std::vector<std::unique_ptr<platform::JobThread>>;
    const int wanted = count >= 1 ? count : 1;
    while (static_cast<int>(kept->size()) < wanted) {
        kept->push_back(std::make_unique<platform::JobThread>());
    }
    std::vector<platform::JobThread*> workers;
    for (int w = 0; w < wanted; ++w) {
        workers.push_back((*kept)[std::size_t(w)].get());
    }
    return workers;
}

void ShareOutOnKeptWorkers(int workers, int count, const std::function<void(int)>& item) {
    std::atomic<int> next{0};
    const auto share = [&next, count, &item] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                item(i);
            } catch (...) {
                // No worker takes an item after a failure.
                next.store(count);
                throw;
            }
        }
    };
    const std::vector<platform::JobThread*> threads = KeptDistributionWorkers(workers);
    for (platform::JobThread* thread : threads) {
        thread->run(share);
    }
    // Every worker is waited for before what one of them threw goes on, so
    // that none outlives the items it borrows; the failure stops the run.
    FirstFailure failure;
    for (platform::JobThread* thread : threads) {
        failure.Keep([thread] { thread->waitForJob(); });
    }
    failure.PassOn();
}
