// The run state shared by the long computations.
#pragma once

#include <cstdint>

// The stop flag: set when a computation gave up or a key press stopped it, and
// by the window's input handlers while a run or fit is in progress; the code
// that starts a computation clears it, and callers stop their loops when it is
// set.
extern std::uint8_t bAbortComputation;
