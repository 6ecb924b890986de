// Where the threaded normal equations report their progress instead of the
// run's own display (neq_progress.h): a hook left empty draws that display.
#pragma once

#include <functional>

struct DistributionHooksRecord {
    // Progress of worker w (1..n) of the threaded normal equations, 0..1.
    std::function<void(int, double)> drawNEQProgress;
    // Progress of a single-threaded build (and the end of a both-noises build).
    std::function<void(double)> showNEQProgress;
};

extern DistributionHooksRecord DistributionHooks;
