/*
 * Defines the one shared hooks record; both callbacks start empty.
 */
#include "distributions/distribution_hooks.h"

DistributionHooksRecord DistributionHooks;
