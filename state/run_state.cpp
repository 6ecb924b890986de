#include "state/run_state.h"

StopFlag bAbortComputation;
