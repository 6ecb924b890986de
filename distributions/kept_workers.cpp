// The kept worker threads of the distribution runs.
#include "distributions/kept_workers.h"

#include <atomic>
#include <exception>
#include <memory>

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
            item(i);
        }
    };
    const std::vector<platform::JobThread*> threads = KeptDistributionWorkers(workers);
    for (platform::JobThread* thread : threads) {
        thread->run(share);
    }
    // Every worker is waited for before what one of them threw goes on, so
    // that none outlives the items it borrows.
    std::exception_ptr thrown;
    for (platform::JobThread* thread : threads) {
        try {
            thread->waitForJob();
        } catch (...) {
            if (!thrown) {
                thrown = std::current_exception();
            }
        }
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
}
