/*
 * Defines the flags through which an engine tells its command how it ended.
 */
#include "state/run_outcome.h"

std::uint8_t bRunEndedWithoutResult = 0;
std::uint8_t bFitRefused = 0;
std::uint8_t bRunResultWithoutFits = 0;
