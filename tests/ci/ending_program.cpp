// A test program whose tests each end in one of the ways a test program can
// end, chosen by name (--gtest_filter): for the check of how a test run is
// counted (scripts/check_gtest_totals.sh). Not a test of the program.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// A block that nothing points to once the test has ended.
void Lose() {
    int* volatile block = new int[64];
    block[0] = 1;
}

TEST(Ends, Passing) {
    SUCCEED();
}

TEST(Ends, AlsoPassing) {
    SUCCEED();
}

TEST(Ends, Failing) {
    ADD_FAILURE() << "the failure this test is for";
}

TEST(Ends, Skipped) {
    GTEST_SKIP() << "skipped on purpose";
}

// Ends the program before it writes its results.
TEST(Ends, Crashing) {
    std::abort();
}

// Passes; under LeakSanitizer the program fails at its exit, after it wrote
// results in which every test passed.
TEST(Ends, Leaking) {
    Lose();
}

// Passes its first round and crashes in its second (--gtest_repeat=2), after
// the results of the first were written.
TEST(Ends, CrashingInItsSecondRound) {
    static int rounds = 0;
    if (++rounds == 2) {
        std::abort();
    }
}

// Ends the program with status 0 before it writes its results, as code
// under test that calls exit would.
TEST(Ends, ExitingWithSuccess) {
    std::_Exit(0);
}

// Loses a block and calls exit, as code under test may: the program ends as
// any exit ends it, its leak check run, with no terminate on the way.
TEST(Ends, ExitingWithALeak) {
    Lose();
    std::exit(0);
}

void HangForever() {
    for (;;) {
        pause();
    }
}

// Never ends, and waits: the watchdog ends the program at its limit for one
// test, or CTest stops it at its limit for the program, whichever comes
// first.
TEST(Ends, Hanging) {
    HangForever();
}

// Works without end: the watchdog ends the program when it has used its
// limit of processor time.
TEST(Ends, Spinning) {
    volatile unsigned long turns = 0;
    for (;;) {
        turns = turns + 1;
    }
}

// The processor time the calling thread has used, in seconds.
double ThreadProcessorSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// Processes that keep one processor busy until they are destroyed, or until
// the program that started them ends.
class BusyProcesses {
  public:
    BusyProcesses(int count, const cpu_set_t& processor) {
        for (int i = 0; i < count; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                sched_setaffinity(0, sizeof processor, &processor);
                volatile unsigned long turns = 0;
                for (;;) {
                    turns = turns + 1;
                }
            }
            if (child > 0) {
                children_.push_back(child);
            }
        }
    }
    ~BusyProcesses() {
        for (const pid_t child : children_) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;
    std::size_t Count() const { return children_.size(); }

  private:
    std::vector<pid_t> children_;
};

// Works for 1.5 s of processor time on one processor shared with three busy
// processes, so that its wall clock runs at least four times as long as its
// work, 6 s and more on a busy machine: it passes under a limit of 4 s,
// which counts its work and not its waits for the processor.
TEST(Ends, StarvedWithinItsLimit) {
    cpu_set_t here;
    ASSERT_EQ(sched_getaffinity(0, sizeof here, &here), 0);
    int processor = 0;
    while (!CPU_ISSET(processor, &here)) {
        ++processor;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    {
        const BusyProcesses busy(3, one);
        ASSERT_EQ(busy.Count(), 3u);
        volatile unsigned long turns = 0;
        while (ThreadProcessorSeconds() < 1.5) {
            turns = turns + 1;
        }
    }
    sched_setaffinity(0, sizeof here, &here);
}

// Passes, and the program hangs in its exit, after it wrote its results.
TEST(Ends, HangingAtExit) {
    std::atexit(HangForever);
}

// A suite whose set-up never ends: its test never starts.
class HangingSetUp : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { HangForever(); }
};

TEST_F(HangingSetUp, NeverStarts) {
    SUCCEED();
}

}  // namespace
