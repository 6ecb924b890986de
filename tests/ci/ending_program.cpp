// A test program whose tests each end in one of the ways a test program can
// end, chosen by name (--gtest_filter): for the check of how a test run is
// counted (scripts/check_gtest_totals.sh). Not a test of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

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
