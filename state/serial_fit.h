// State of the serial fits that the numerical routines consult.
#pragma once

#include <cstdint>

extern std::uint8_t bBatchMode;  // a series runs: failures set iFitErrorCode instead of a box
extern int iFitErrorCode;        // numerical failure recorded in the current set; 0 = none
// The user stopped the fit under way: a series of fits ends after it.
extern std::uint8_t bFitStoppedByUser;
// A series restores each data set's previous analysis without asking.
extern std::uint8_t bSerialRestoreParams;
