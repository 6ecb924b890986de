// How the continuous-distribution models read the parameter vector: grid
// range and resolution, confidence level, frictional ratio or the variant's
// quantity, solution constants and the variants' own values. Used in both
// directions of the vector transfer (fitting/model_params_transfer.h).
#pragma once

// Only while bModelContinuous is set; may repair slot 11 (invariant D of 0,
// vHW resolution above the resolution) and show why.
void TransferContinuousSlots();

// The other direction for the sample's constants and the solvent: the slots
// the continuous model in place reads vbar, the buffer's density and the
// viscosity from take the values in use (nothing under another model).
void PutSolutionConstantsInContinuousSlots();

// The discrete component's first value in the parameter vector (slot 10, or
// 16 beside a second dimension or a bimodal f/f0) is its D in 1e-7 cm^2/s
// only for c(s) with one discrete component given by D; every other model
// with a discrete component gives it the component's M, which is what its
// grid point 1 is made from.
bool DiscreteSlotHoldsD();
