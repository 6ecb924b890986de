// State of the serial fits that the numerical routines consult.
#pragma once

#include <cstdint>

extern std::uint8_t bBatchMode;  // a series runs: failures set iFitErrorCode instead of a box
extern int iFitErrorCode;        // numerical failure recorded in the current set; 0 = none
