// The dialog of the inhomogeneous-solvent model, "Inhomogeneous Solvent
// Parameters" (template 866): the model's switch, the static gradient of a
// compressible solvent or the dynamic one of a sedimenting co-solute with
// its constants, the co-solute's grid and display, and the check boxes that
// ask for new coefficient files. The record holds one field per control in
// the order of the template's bound controls.
#pragma once

#include "platform/ui.h"

inline constexpr int kInhomogeneousSolventDialogId = 866;

platform::DialogTemplate InhomogeneousSolventDialog();

// A record of empty fields, one per bound control.
platform::Transfer EmptyDensgradTransfer();

// The field of the control with the id (857 ... 865); throws for an id the
// dialog does not have.
platform::TransferField& DensgradField(platform::Transfer& record, int id);
const platform::TransferField& DensgradField(const platform::Transfer& record, int id);

// The vbar, compressibility, density, viscosity, solvated vbar, loading, s
// and D entries must lie within the ranges of their quantities
// (numerics/physical_ranges.h; a co-solute's s is not negative) and the
// co-solute grid must be a number of at least 3 (its finite elements need
// three nodes) and at most 100000, with the model switched on or off (the
// entries are read back either way: the vbar becomes the solution's);
// otherwise the refusal names the field and its range and the dialog stays
// open.
bool DensgradCanClose(const platform::Transfer& record);
