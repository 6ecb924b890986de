// A watchdog for the test programs: it ends the program, naming where it
// was, when one test, or one stretch of the program outside its tests (its
// start, a suite's set-up or tear-down, its end and exit), has run longer
// than a limit that no machine reaches by load alone, and when the whole
// program has used more processor time than a limit of its own, which load
// does not reach at all. A program that hangs is
// so named by its own output, and ended in time for the run to print its
// count, instead of being stopped from outside with nothing named.
#pragma once

#include <chrono>
#include <map>

// Adds the watchdog to GoogleTest's listeners (after InitGoogleTest). The
// limit of one test or stretch is VELMOR_TEST_TIME_LIMIT seconds, 600 when
// unset, of wall-clock time less the program's waits for a processor
// (RunningTime); that of the whole program VELMOR_TEST_PROGRAM_TIME_LIMIT
// seconds of processor time, 2400 when unset. Returns false, having said why,
// when either variable holds no positive whole number.
bool InstallTestWatchdog();

// The limit of one test or stretch as the watchdog reads it (600 seconds
// when VELMOR_TEST_TIME_LIMIT is unset or holds no positive whole number).
std::chrono::seconds TestTimeLimit();

// How long each thread of the program had waited, runnable, for a processor
// when it was read, by thread id, from the kernel's scheduler statistics
// (/proc/self/task/<id>/schedstat, or the folder VELMOR_TEST_THREAD_STATISTICS
// names in its place). A thread that ended before the reading is not in it:
// the kernel keeps no figure of its waits.
class ProcessorWaits {
  public:
    using Clock = std::chrono::steady_clock;

    // Reads the statistics now.
    ProcessorWaits();

    // The wall-clock time from this reading (or from the later time from)
    // to the later reading, less the longest wait of any one thread between
    // the two: the time a test ran in that stretch, as the watchdog counts it.
    Clock::duration RunningTimeTo(const ProcessorWaits& later, Clock::time_point from) const;

    // Whether the kernel keeps the statistics: some thread read has used a
    // processor (a kernel that keeps none prints zeros, or no file at all).
    bool Kept() const { return kept_; }
    Clock::time_point readAt() const { return readAt_; }

  private:
    Clock::time_point readAt_;
    std::map<long, std::chrono::nanoseconds> waits_;
    bool kept_ = false;
};

// The time something of the program has run since the clock was made, as the
// watchdog counts a test's time: wall-clock time less the waits for a
// processor, read at most once a second (a reading lists every thread).
class RunningTime {
  public:
    RunningTime();
    ProcessorWaits::Clock::duration Elapsed();

  private:
    ProcessorWaits::Clock::time_point start_;
    ProcessorWaits last_;
    ProcessorWaits::Clock::duration elapsed_{};
};
