// Keeps every global the program's headers declare as a test found it and
// gives it back at the test's end (the table is written from the headers at
// each build, tests/support/globals_kept_entries.h says how each is kept),
// with the state of the Gaussian noise source, which lies in no header. The
// test programs' main holds one around every test (GlobalsKeptAroundEachTest),
// so that no command, dialog or calculator leaves a setting, a flag or a path
// for the next test, whichever order they run in.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "numerics/random_numbers.h"

namespace globalskept {

struct GivenBack {
    // Kept globals the test left changed, now given back, and owners it
    // found empty and left holding something, now emptied again.
    std::vector<std::string> givenBack;
    // Watched globals (pointers, and owners the test did not find empty) the
    // test left changed; these cannot be given back.
    std::vector<std::string> leftChanged;
};

class EveryGlobalKept {
  public:
    EveryGlobalKept();
    ~EveryGlobalKept();
    EveryGlobalKept(const EveryGlobalKept&) = delete;
    EveryGlobalKept& operator=(const EveryGlobalKept&) = delete;

    // Gives every kept global back (once) and names what the test had left
    // changed.
    GivenBack giveBack();

  private:
    std::vector<std::byte> bytes_;  // the plain records, one after another
    std::vector<void*> copies_;     // the copied records, by entry
    std::vector<std::string> fingerprints_;
    std::vector<bool> emptyAtStart_;
    RandomDeviates deviates_;
    bool givenBack_ = false;
};

}  // namespace globalskept

// Keeps every global around each test and fails a test that leaves a watched
// global changed; allocates first what the program's start-up allocates once
// for the program's life, as a process of the program holds it before any
// command; seeds the uniform and Gaussian deviates from the seed of each
// iteration's test order, so that the seed that repeats an order
// (GTEST_RANDOM_SEED, which VELMOR_TEST_SEED sets) repeats the noise too.
// With VELMOR_NAME_GLOBALS_GIVEN_BACK set, it names, for each test, the kept
// globals the test's own guards had left changed.
class GlobalsKeptAroundEachTest : public testing::EmptyTestEventListener {
  public:
    GlobalsKeptAroundEachTest();
    ~GlobalsKeptAroundEachTest() override;
    GlobalsKeptAroundEachTest(const GlobalsKeptAroundEachTest&) = delete;
    GlobalsKeptAroundEachTest& operator=(const GlobalsKeptAroundEachTest&) = delete;

    void OnTestProgramStart(const testing::UnitTest& unitTest) override;
    void OnTestIterationStart(const testing::UnitTest& unitTest, int iteration) override;
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;

  private:
    std::unique_ptr<globalskept::EveryGlobalKept> kept_;  // while a test runs
    bool nameGivenBack_ = false;
};
