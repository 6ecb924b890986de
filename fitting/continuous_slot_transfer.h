// How the continuous-distribution models read the parameter vector: grid
// range and resolution, confidence level, frictional ratio or the variant's
// quantity, solution constants and the variants' own values. Used in both
// directions of the vector transfer (fitting/model_params_transfer.h).
#pragma once

// Only while bModelContinuous is set; may repair slot 11 (invariant D of 0,
// vHW resolution above the resolution) and show why.
void TransferContinuousSlots();
