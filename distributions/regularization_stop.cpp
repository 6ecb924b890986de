// The key tests of the regularization phases.
#include "distributions/regularization_stop.h"

#include <chrono>

#include "numerics/key_polling.h"
#include "state/run_state.h"

namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

}  // namespace

bool RegularizationStopRequested() {
    if (bAbortComputation) {
        return true;
    }
    if (KeyPressed()) {
        bAbortComputation = 1;
        return true;
    }
    return false;
}

std::chrono::steady_clock::time_point RegularizationLastStopPoll;

bool RegularizationStopThrottled() {
    using Clock = std::chrono::steady_clock;
    // The flag comes before the clock, so a stop already set is reported even inside the 20 ms.
    if (bAbortComputation) {
        return true;
    }
    const Clock::time_point now = Clock::now();
    if (now - RegularizationLastStopPoll < kPollInterval) {
        return false;
    }
    // Moved only by calls that get through: if refused calls moved it too, a fast loop would
    // postpone its next poll forever.
    RegularizationLastStopPoll = now;
    return RegularizationStopRequested();
}
