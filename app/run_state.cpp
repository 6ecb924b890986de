/*
 * Gives the stop flag its one definition for the program.
 */
#include "app/run_state.h"

StopFlag bAbortComputation;
