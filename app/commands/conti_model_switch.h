// A switch between the continuous models, by one rule read from the table
// of what each model's slots hold (conti_slot_meanings.h). Each slot of the
// new model B whose meaning changes from model to model, and B's grid
// range, is filled:
// - with the value of the model A the user left where A holds the same
//   quantity (its range, a frictional ratio, vbar, an invariant D);
// - for a range of sedimentation coefficients and one of molar masses, by
//   converting A's ends once with the relation of c(M) (a compact particle
//   of the frictional ratio B holds, in the solution's vbar, density and
//   viscosity); molar masses become s only with scans loaded;
// - else with B's own value from when the user last left B, else B's
//   default (for a frictional ratio the last one any model held).
// The solution values (slots 4, 7 and 12) are written from the solution
// constants. A value is never read as another quantity.
#pragma once

#include "state/conti_models_left.h"

// The model the user leaves, taken by a model command before it changes the
// selection: its range and slots 3 and 11 as they are. With a continuous
// model selected it is that model, kept as the model's own values for its
// next selection; with none, the continuous model the user left last (the
// start selection counts as c(M)).
ContiModelValues LeaveContiModel();

// Called by the reset of the model flags before it clears them: a model
// command that resets the flags first still finds the continuous model the
// user left.
void NoteContiModelLeft();

// After the model command has set the new model's flags: its range and its
// slots 3 and 11 filled by the rule, the range in slots 1 and 5, the
// solution values in theirs, the values behind the slots following them.
// Nothing when no continuous model is selected.
void EnterContiModel(const ContiModelValues& left);
