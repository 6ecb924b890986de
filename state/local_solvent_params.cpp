/*
 * Defines the shared solvent record and its model switch, which starts off.
 */
#include "state/local_solvent_params.h"

LocalSolventParamsRecord LocalSolventParams;
std::uint8_t bInhomogeneousSolvent = 0;
