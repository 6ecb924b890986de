// The dialog of the buffer-mismatch model, "Buffer Mismatch": template 575
// when the species are entered by molar mass (the buffer by Mb), 572 when by
// D; its transfer record filled from the entries and read back, and the test
// of the entries before it closes.
#pragma once

#include "models/buffer_sed_model.h"
#include "platform/ui.h"

platform::DialogTemplate BufferSedDialog(bool byMass);

// The record of the entries: the check boxes' states and the edits' texts
// ("%.3f " or "%.4f ").
platform::Transfer BufferSedTransfer(const BufferSedEntries& entries);
// The entries of a confirmed record (texts parsed as decimal numbers).
BufferSedEntries BufferSedEntriesFromTransfer(const platform::Transfer& record);

// The D or Mb fields (556, 568) are numbers not below 0, the others numbers;
// otherwise "Invalid Entry" ("Input Error") with a line that names the first
// field refused, from top to bottom, and what it must be, and the dialog of
// the template stays open.
bool BufferSedCanClose(const platform::DialogTemplate& dialog, const platform::Transfer& record);
