// The test watchdog: a thread that waits for the end of the test that runs
// and, when its time is up first, prints
//   [ TIMEOUT  ] <Suite>.<Test> has run longer than <limit> s
// and ends the program with status 1. scripts/gtest_totals.sh names the test
// from that line.
#include "support/test_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr long kDefaultLimitSeconds = 600;

class TestWatchdog : public testing::EmptyTestEventListener {
  public:
    explicit TestWatchdog(long limitSeconds) : limitSeconds_(limitSeconds) {}

    void OnTestProgramStart(const testing::UnitTest&) override {
        watcher_ = std::thread([this] { Watch(); });
    }

    void OnTestStart(const testing::TestInfo& test) override {
        std::lock_guard lock(mutex_);
        runningTest_ = std::string(test.test_suite_name()) + "." + test.name();
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds_);
        changed_.notify_one();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        runningTest_.clear();
        changed_.notify_one();
    }

    void OnTestProgramEnd(const testing::UnitTest&) override {
        {
            std::lock_guard lock(mutex_);
            programEnded_ = true;
            changed_.notify_one();
        }
        if (watcher_.joinable()) {
            watcher_.join();
        }
    }

  private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!programEnded_) {
            if (runningTest_.empty()) {
                changed_.wait(lock);
            } else if (std::chrono::steady_clock::now() < deadline_) {
                changed_.wait_until(lock, deadline_);
            } else {
                std::fflush(stdout);
                std::fprintf(stderr, "[ TIMEOUT  ] %s has run longer than %ld s\n",
                             runningTest_.c_str(), limitSeconds_);
                std::fflush(stderr);
                // The test still runs and may hold any lock or state: nothing
                // of the program's own ending can be trusted to finish.
                std::_Exit(1);
            }
        }
    }

    const long limitSeconds_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string runningTest_;
    std::chrono::steady_clock::time_point deadline_;
    bool programEnded_ = false;
    std::thread watcher_;
};

}  // namespace

bool InstallTestWatchdog() {
    long limitSeconds = kDefaultLimitSeconds;
    if (const char* asked = std::getenv("VELMOR_TEST_TIME_LIMIT"); asked != nullptr) {
        char* end = nullptr;
        limitSeconds = std::strtol(asked, &end, 10);
        if (end == asked || *end != '\0' || limitSeconds <= 0) {
            std::fprintf(stderr,
                         "VELMOR_TEST_TIME_LIMIT=\"%s\" is not a positive number of seconds\n",
                         asked);
            return false;
        }
    }
    testing::UnitTest::GetInstance()->listeners().Append(new TestWatchdog(limitSeconds));
    return true;
}
