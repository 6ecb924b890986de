// The dialog of the buffer-mismatch model, "Buffer Mismatch": template 575
// when the species are entered by molar mass (the buffer by Mb), 572 when by
// D, whose fields each declare the range of their value; its transfer record
// filled from the entries and read back.
#pragma once

#include "models/buffer_sed_model.h"
#include "platform/ui.h"

platform::DialogTemplate BufferSedDialog(bool byMass);

// The record of the entries: the check boxes' states and the edits' texts
// ("%.3f " or "%.4f ").
platform::Transfer BufferSedTransfer(const BufferSedEntries& entries);
// The entries of a confirmed record (texts parsed as decimal numbers).
BufferSedEntries BufferSedEntriesFromTransfer(const platform::Transfer& record);
