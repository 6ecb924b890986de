// The dialog of the Lamm-equation options, "Numerical Control of Lamm
// Equation Solution" (631): its template, whose fields each declare the
// range of their setting (numerics/physical_ranges.h), and its transfer
// record of 30 fields.
#pragma once

#include "platform/ui.h"

inline constexpr int kLammOptionsDialogId = 631;

platform::DialogTemplate LammOptionsDialog();

// Empties the record: 30 fields, no text, nothing checked.
void ClearLammPBoxTransfer(platform::Transfer& record);

// The record's field of the control.
platform::TransferField& LammField(platform::Transfer& record, int id);
const platform::TransferField& LammField(const platform::Transfer& record, int id);
