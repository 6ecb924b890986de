// Holding a parameter of the discrete models at a trial value for the refits
// of the confidence limits and error surfaces: its slot of ModelParams is
// set and no longer floated, and so is the record the slot mirrors.
#pragma once

// Slots of ModelParams the refits hold.
inline constexpr int kHeldMOrDSlot = 1;  // M or D of the first species
inline constexpr int kHeldLogKSlot = 3;  // lg K of the self-association models
inline constexpr int kHeldSSlot = 5;     // s of the first species
inline constexpr int kHeldS2Slot = 6;    // s of the second species

// Which record mirrors the held slot: the first species' entry of
// DiscreteSpecies (slots 1 and 5), or the association record (s of the
// two species in slots 5 and 6, lg K in slot 3).
enum class HeldTwin { FirstSpecies, Association };

void HoldParameter(int slot, float value, HeldTwin twin);
