// Calls of the distribution core into the displays that build on it: the
// progress of the normal equations. The owner of the displays installs them
// at start-up; a hook left empty is skipped.
#pragma once

#include <functional>

struct DistributionHooksRecord {
    // Progress of worker w (1..n) of the threaded normal equations, 0..1.
    std::function<void(int, double)> drawNEQProgress;
    // Progress of a single-threaded build (and the end of a both-noises build).
    std::function<void(double)> showNEQProgress;
};

extern DistributionHooksRecord DistributionHooks;
