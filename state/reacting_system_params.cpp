/*
 * Defines the reacting system's shared state, whose defaults agree: 10^0 = 1 for K, 1 + 1 = 2 for
 * dExtinctionAB.
 */
#include "state/reacting_system_params.h"

ReactingSystemParamsRecord ReactingSystemParams;
std::uint8_t bPlotComponents = 1;
std::uint8_t bReactingMonitorKeys = 0;
std::uint8_t bReactingMonitorWait = 0;
