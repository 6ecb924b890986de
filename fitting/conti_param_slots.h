// The rows of the continuous-model fits' parameter vector (one per
// non-linear parameter a continuous model may float), in vector order. Each
// row says when it is in the vector, how the model's value is read with its
// packing bound, how a trial value is written back with its unpacking bound
// (and to which slots of ModelParams as well), and the Marquardt-Levenberg
// step. fitting/conti_param_vector.h walks them.
#pragma once

#include <functional>
#include <vector>

// The positions packing records.
enum class ContiSlotRecord { None, Meniscus, Bottom, Lamella };

struct ContiSlot {
    std::function<bool()> included;
    // The model's value, after the packing bound (which also corrects the
    // model).
    std::function<float()> pack;
    // Writes a trial value into the model with the unpacking bound; bounds
    // marked so also correct the trial value.
    std::function<void(float&)> unpack;
    ContiSlotRecord recorded = ContiSlotRecord::None;
    double derivFactor = 1.0001;
    double derivAbs = 0.0001;
    // The absolute step while the fits are parameterized by mass (0: the
    // same as derivAbs).
    double derivAbsByMass = 0;
    // The spread of a start simplex's vertices around a value of exactly 0
    // (0: the absolute step). A start at 0 spread by a step as small as the
    // derivative's sees a surface too flat for the simplex to leave.
    double zeroSpread = 0;
};

// The rows in vector order, built once.
const std::vector<ContiSlot>& ContiSlots();

// The continuous models with a discrete component beside the distribution.
bool DiscreteComponentModel();
