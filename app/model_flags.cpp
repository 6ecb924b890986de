/*
 * Defines the wormlike-chain model flag, which starts at 0, so the model is not selected.
 */
#include "app/model_flags.h"

std::uint8_t bModelWormlike = 0;
