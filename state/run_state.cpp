/*
 * Defines the shared run flags; the stop flag starts at 0 through its own member initializer.
 */
#include "state/run_state.h"

StopFlag bAbortComputation;
std::uint8_t bInteractiveRun = 0;
std::uint8_t bFitInfoPending = 0;
std::uint8_t bGeneratingSeries = 0;
