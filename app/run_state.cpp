#include "app/run_state.h"

std::uint8_t bAbortComputation = 0;
