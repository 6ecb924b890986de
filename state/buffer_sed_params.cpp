/*
 * Defines the shared buffer-mismatch settings, which start with the model off.
 */
#include "state/buffer_sed_params.h"

BufferSedParamsRecord BufferSedParams;
