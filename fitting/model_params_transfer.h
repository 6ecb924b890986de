// The routines that keep the generic parameter vector ModelParams and
// the model globals it mirrors in step (state/model_params.h): start values,
// globals to vector, vector to globals, "fix everything", and the consistency
// of the floated flags with the linear parts of a fit.
#pragma once

// Start values, before the main window is built: species 1 present with
// c 0.5, M 50000 (or D 5.0 without the M parameterization) and s 4.0, all
// three floated; every other species entry zero; baseline 0 and fixed. Then
// CollectModelParams.
void AllocModelParams();

// Globals to vector, then the derivations of the selected model.
void CollectModelParams();

// Vector to globals with the same derivations. The flags of slots 25-34 stay
// as they are; negative positions, overlay fractions and loading weights
// (slots 25, 26, 27, 30, 31, 34) reach the globals as 0.
void ApplyModelParams();

// Meniscus and bottom into slots 13 and 14 (the bottom following the
// meniscus for electrophoresis): all that a moved marker line changes.
void CollectGeometrySlots();

// After a model command has put the model's own settings into the slots it
// keeps them in (1-12, 16-21: a continuous model's grid, confidence level,
// solution constants, frictional ratio and the values of its variant), the
// globals behind those slots take them with their flags, so that every later
// CollectModelParams keeps them. Meniscus, bottom, baseline and the other
// slots are left alone.
void KeepModelSlots();

// The reacting system's stored record into the slots with its own float
// flags, and AB's M = MA + MB into slot 3; applying the slots then gives the
// complex of the loading mixture (slot 11).
void ReactingRecordToSlots();

// Collect, clear every floated flag, Apply: a newly selected model starts
// with nothing floated.
void FixAllParams();

// Makes the floated flags consistent and decides which parts of the model
// the linear part of a fit solves (bLinearBaseline, bLinearAmplitudes). With
// light-scattering records neither meniscus nor bottom (their lag-time
// window) is floated.
void CheckFloatingParams();
// The discrete species' loadings as the Parameters dialog shows them (a
// present species' loading shown floated while bLinearAmplitudes is set)
// decided as its OK decides them, solved linearly or fitted: a load calls it,
// so that a Run uses what the dialog shows.
void DecideLoadingsAsShown();
