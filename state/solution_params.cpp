/*
 * Defines the shared constants; the defaults agree, 0.73 x 1.0 = 0.73, leaving buoyancy 0.27.
 */
#include "state/solution_params.h"

SolutionParamsRecord SolutionParams;
