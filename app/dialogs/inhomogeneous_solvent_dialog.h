// The dialog of the inhomogeneous-solvent model, "Inhomogeneous Solvent
// Parameters" (template 866): the model's switch, the static gradient of a
// compressible solvent or the dynamic one of a sedimenting co-solute with
// its constants, the co-solute's grid and display, and the check boxes that
// ask for new coefficient files. The record holds one field per control in
// the order of the template's bound controls. Each number field declares the
// range of its quantity (numerics/physical_ranges.h; the co-solute's grid
// has at least the 3 nodes its finite elements need),
// which the dialog checks on the fields the user changed, with the model
// switched on or off: the entries are read back either way.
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
