/*
 * Gives a positive factor even when dSignalPerConc is zero, negative or NaN.
 */
#include "data/signal_per_conc.h"

#include "data/data_set.h"

double SignalPerConcUnit() {
    return dSignalPerConc > 0 ? dSignalPerConc : 1.0;
}
