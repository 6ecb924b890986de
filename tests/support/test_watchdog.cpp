// The test watchdog: a thread, started before the program's other static
// constructors, that waits for the end of whatever the program does now (a
// test, or a stretch outside the tests) and, when its time is up first,
// prints
//   [ TIMEOUT  ] <Suite>.<Test> has run longer than <limit> s
//   [ TIMEOUT  ] <the stretch> has run longer than <limit> s
//   [ TIMEOUT  ] the whole program has used more than <limit> s of processor time, in <where>
// and ends the program with status 1. scripts/gtest_totals.sh names the
// hang from that line.
//
// A test or stretch that hangs waits, so its limit is one of wall-clock time,
// less the time the program was kept waiting for a processor: a busy machine
// keeps a starved program's threads in the scheduler's queue, and that time
// is the machine's, not the test's (the kernel counts it for each thread; a
// thread that sleeps on an answer or a lock is not in the queue, so a hang's
// clock runs as the wall's). The counts are read once a second, and the
// kernel forgets a thread's count when it ends: a test whose work runs in
// threads that start and end between two readings is counted at wall-clock
// time, as is every test on a kernel that keeps no such counts (said once at
// the program's start). The whole program's limit is one of the processor
// time the program has used (all its threads): a machine however busy slows
// the program's wall clock, not the work it does, so only a program that works
// far longer than it should reaches that limit. A program slowed past any
// sense by load is stopped by CTest's limit of wall-clock time.
//
// What it watches is never destroyed and its thread is never joined: the
// program's exit (also an exit called inside a test) is watched as well,
// and ends it as it would end without the watchdog.
#include "support/test_watchdog.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

using Clock = ProcessorWaits::Clock;

// How often the watch reads the program's processor time and its threads'
// waits for a processor.
constexpr std::chrono::seconds kReading{1};

constexpr long kDefaultLimitSeconds = 600;
constexpr long kDefaultProgramLimitSeconds = 2400;

// The positive whole number of seconds the variable holds, the default when
// it is unset, nothing when it holds anything else.
std::optional<long> SecondsFromEnvironment(const char* variable, long byDefault) {
    const char* asked = std::getenv(variable);
    if (asked == nullptr) {
        return byDefault;
    }
    char* end = nullptr;
    const long seconds = std::strtol(asked, &end, 10);
    if (end == asked || *end != '\0' || seconds <= 0) {
        return std::nullopt;
    }
    return seconds;
}

// The folder of the program's threads whose scheduler statistics are read.
std::string ThreadsFolder() {
    const char* standIn = std::getenv("VELMOR_TEST_THREAD_STATISTICS");
    return standIn != nullptr ? standIn : "/proc/self/task";
}

class Watch {
  public:
    Watch()
        : limitSeconds_(SecondsFromEnvironment("VELMOR_TEST_TIME_LIMIT", kDefaultLimitSeconds)
                            .value_or(kDefaultLimitSeconds)),
          programLimitSeconds_(
              SecondsFromEnvironment("VELMOR_TEST_PROGRAM_TIME_LIMIT", kDefaultProgramLimitSeconds)
                  .value_or(kDefaultProgramLimitSeconds)),
          programLimit_(std::chrono::seconds(programLimitSeconds_)) {
        Enter("the program's start (its static constructors and main)");
        if (!ProcessorWaits().Kept()) {
            // Said once, so that a run stopped early on such a machine
            // explains itself.
            std::fprintf(stderr,
                         "[ WATCHDOG ] the kernel keeps no scheduler statistics (%s/*/schedstat): "
                         "a test's time limit counts wall-clock time, its waits for a processor "
                         "included\n",
                         ThreadsFolder().c_str());
        }
        std::thread([this] { Run(); }).detach();
    }

    // What the program does from now on, with a limit of its own.
    void Enter(std::string where) {
        std::lock_guard lock(mutex_);
        where_ = std::move(where);
        entered_ = Clock::now();
        elapsed_ = Clock::duration::zero();
    }

  private:
    // Reads the clocks once a second. The scheduler's statistics are read
    // without the lock, so that the program's own steps (Enter at every
    // test's start and end) never wait for the reading.
    [[noreturn]] void Run() {
        ProcessorWaits last;
        for (;;) {
            std::this_thread::sleep_for(kReading);
            ProcessorWaits now;
            std::lock_guard lock(mutex_);
            if (ProcessorTime() >= programLimit_) {
                EndProgram("the whole program has used more than " +
                           std::to_string(programLimitSeconds_) + " s of processor time, in " +
                           where_);
            }
            elapsed_ += last.RunningTimeTo(now, entered_);
            last = std::move(now);
            if (elapsed_ >= std::chrono::seconds(limitSeconds_)) {
                EndProgram(where_ + " has run longer than " + std::to_string(limitSeconds_) + " s");
            }
        }
    }

    // The processor time all the program's threads have used so far.
    static std::chrono::nanoseconds ProcessorTime() {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    }

    [[noreturn]] static void EndProgram(const std::string& why) {
        std::fflush(stdout);
        std::fprintf(stderr, "[ TIMEOUT  ] %s\n", why.c_str());
        std::fflush(stderr);
        // The program still runs and may hold any lock or state: nothing of
        // its own ending can be trusted to finish.
        std::_Exit(1);
    }

    const long limitSeconds_;
    const long programLimitSeconds_;
    const std::chrono::nanoseconds programLimit_;
    std::mutex mutex_;
    std::string where_;
    // When the program entered what it does now, and how long it has done it
    // since, not counting its waits for a processor.
    Clock::time_point entered_;
    Clock::duration elapsed_{};
};

// The watch of this program, made at its first use and never destroyed.
Watch& TheWatch() {
    static Watch* const watch = new Watch;
    return *watch;
}

// Starts the watch before the static constructors of the default priority,
// so that a hang in one of them is named too.
[[gnu::constructor(101)]] void WatchFromTheProgramsStart() {
    TheWatch();
}

std::string SuiteText(const testing::TestSuite& suite) {
    return std::string("the suite ") + suite.name();
}

// Tells the watch where the program is, at each of GoogleTest's events.
class TestWatchdog : public testing::EmptyTestEventListener {
  public:
    void OnEnvironmentsSetUpStart(const testing::UnitTest&) override {
        TheWatch().Enter("the global set-up");
    }
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        TheWatch().Enter("the set-up of " + SuiteText(suite));
    }
    void OnTestStart(const testing::TestInfo& test) override {
        TheWatch().Enter(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestEnd(const testing::TestInfo& test) override {
        TheWatch().Enter(std::string("the tear-down of the suite ") + test.test_suite_name());
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        TheWatch().Enter("the end of " + SuiteText(suite));
    }
    void OnEnvironmentsTearDownStart(const testing::UnitTest&) override {
        TheWatch().Enter("the global tear-down");
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        TheWatch().Enter("the program's end (its static destructors and exit)");
    }
};

}  // namespace

ProcessorWaits::ProcessorWaits() : readAt_(Clock::now()) {
    const std::string folder = ThreadsFolder();
    DIR* tasks = opendir(folder.c_str());
    if (tasks == nullptr) {
        return;
    }
    while (const dirent* task = readdir(tasks)) {
        char* end = nullptr;
        const long id = std::strtol(task->d_name, &end, 10);
        if (end == task->d_name || *end != '\0') {
            continue;
        }
        // Time on a processor, time waiting in the queue, time slices.
        std::ifstream statistics(folder + "/" + task->d_name + "/schedstat");
        long long running = 0;
        long long waiting = 0;
        if (statistics >> running >> waiting) {
            waits_[id] = std::chrono::nanoseconds(waiting);
            kept_ = kept_ || running > 0;
        }
    }
    closedir(tasks);
}

// A thread id found only in the later reading (a thread started, or an id
// used again) counts its whole wait, which lies in between.
ProcessorWaits::Clock::duration ProcessorWaits::RunningTimeTo(const ProcessorWaits& later,
                                                              Clock::time_point from) const {
    std::chrono::nanoseconds longest{0};
    for (const auto& [id, waited] : later.waits_) {
        const auto earlier = waits_.find(id);
        const bool sameThread = earlier != waits_.end() && earlier->second <= waited;
        longest = std::max(longest, sameThread ? waited - earlier->second : waited);
    }
    const Clock::duration wall =
        std::max(Clock::duration::zero(), later.readAt_ - std::max(readAt_, from));
    return wall - std::min(std::chrono::duration_cast<Clock::duration>(longest), wall);
}

RunningTime::RunningTime() : start_(ProcessorWaits::Clock::now()) {}

ProcessorWaits::Clock::duration RunningTime::Elapsed() {
    if (ProcessorWaits::Clock::now() - last_.readAt() >= kReading) {
        ProcessorWaits now;
        elapsed_ += last_.RunningTimeTo(now, start_);
        last_ = std::move(now);
    }
    return elapsed_;
}

std::chrono::seconds TestTimeLimit() {
    return std::chrono::seconds(
        SecondsFromEnvironment("VELMOR_TEST_TIME_LIMIT", kDefaultLimitSeconds)
            .value_or(kDefaultLimitSeconds));
}

bool InstallTestWatchdog() {
    for (const auto& [variable, byDefault] :
         {std::pair{"VELMOR_TEST_TIME_LIMIT", kDefaultLimitSeconds},
          std::pair{"VELMOR_TEST_PROGRAM_TIME_LIMIT", kDefaultProgramLimitSeconds}}) {
        if (!SecondsFromEnvironment(variable, byDefault)) {
            std::fprintf(stderr, "%s=\"%s\" is not a positive number of seconds\n", variable,
                         std::getenv(variable));
            return false;
        }
    }
    TheWatch().Enter("the program's start (main, before the tests)");
    testing::UnitTest::GetInstance()->listeners().Append(new TestWatchdog);
    return true;
}
