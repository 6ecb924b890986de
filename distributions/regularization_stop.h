// The key tests of the regularization phases: the bracketing walk, Brent's
// search and the non-negative solves of Tikhonov-Phillips, and the search and
// iterations of maximum entropy ask between their steps.
#pragma once

#include <chrono>

// True when bAbortComputation is set or a key was pressed (which sets it).
// Polls the keyboard at every call. Window thread only.
bool RegularizationStopRequested();

// The same for the many short passes of one long solve: the keyboard is
// polled at most every 20 ms, so that the polls cost nothing beside the work.
bool RegularizationStopThrottled();
// When RegularizationStopThrottled last polled the keys.
extern std::chrono::steady_clock::time_point RegularizationLastStopPoll;
