/*
 * Defines the shared fluorescence options, with every model and fit flag off.
 */
#include "state/fluorescence_options.h"

FluorescenceSignalOptionsRecord FluorescenceSignalOptions;
