/*
 * Defines the shared co-solute record; its vectors start empty, and indexing [1..N_c] needs N_c +
 * 1 elements.
 */
#include "state/solvent_gradient_params.h"

SolventGradientParamsRecord SolventGradientParams;
