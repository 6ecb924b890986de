// The run state shared by the long computations.
#pragma once

#include <atomic>
#include <cstdint>

// A byte flag that the window thread and worker threads may read and set at
// the same time. It only asks loops to stop and carries no data with it (the
// joins of the workers order everything they wrote), so relaxed loads and
// stores are enough. It reads and assigns like the plain byte it replaces.
class StopFlag {
  public:
    constexpr StopFlag() = default;
    StopFlag(const StopFlag&) = delete;
    StopFlag& operator=(const StopFlag&) = delete;

    StopFlag& operator=(int value) {
        value_.store(static_cast<std::uint8_t>(value), std::memory_order_relaxed);
        return *this;
    }
    operator std::uint8_t() const { return value_.load(std::memory_order_relaxed); }

  private:
    std::atomic<std::uint8_t> value_{0};
};

// The stop flag: set when a computation gave up or a key press stopped it, and
// by the window's input handlers while a run or fit is in progress; the code
// that starts a computation clears it, and callers stop their loops when it is
// set. Worker threads of a computation read and set it too.
extern StopFlag bAbortComputation;

// A single Run or Generate is under way: the simulations draw their progress
// and ask for redraws. The fits clear it while they iterate. Set only for a
// command's scope, through a ScopedValue.
extern std::uint8_t bInteractiveRun;

// A Run or Fit has finished: the next paint writes the fit information once.
extern std::uint8_t bFitInfoPending;
// A Generate Series runs: the generator and the experiment export ask no
// questions of their own.
extern std::uint8_t bGeneratingSeries;
