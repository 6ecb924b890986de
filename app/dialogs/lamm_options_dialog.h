// The dialog of the Lamm-equation options, "Numerical Control of Lamm
// Equation Solution" (631): its template, its transfer record of 30 fields
// and the test of its entries before it closes.
#pragma once

#include "platform/ui.h"

inline constexpr int kLammOptionsDialogId = 631;

platform::DialogTemplate LammOptionsDialog();

// Empties the record: 30 fields, no text, nothing checked.
void ClearLammPBoxTransfer(platform::Transfer& record);

// The record's field of the control.
platform::TransferField& LammField(platform::Transfer& record, int id);
const platform::TransferField& LammField(const platform::Transfer& record, int id);

// Whether the entries may close the dialog: the sizes, levels and
// tolerances are numbers not below 0 (the grid sizes at most the largest
// grid), the truncation exponent is a number. Otherwise the refusal box
// "Invalid Entry" (caption "Input Error") names the field, and the dialog
// stays open.
bool LammOptionsCanClose(const platform::Transfer& record);
