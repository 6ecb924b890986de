/*
 * Defines the serial-fit state, starting outside a series with no error recorded.
 */
#include "state/serial_fit.h"

std::uint8_t bBatchMode = 0;
int iFitErrorCode = 0;
std::uint8_t bFitStoppedByUser = 0;
std::uint8_t bSerialRestoreParams = 0;
