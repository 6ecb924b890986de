// What each edit field of the models' Parameters dialogs holds, by the name
// a person reads beside it: one table for every layout the dialogs take.
#pragma once

#include <optional>
#include <string>

#include "platform/ui.h"

// The content of a field so named ("s of species 1", "M min", "monomer M")
// with the data loaded and the model selected now (the "meniscus (cm)" of
// light-scattering records holds their first log10 lag time), or nothing for
// a name the table does not know.
std::optional<platform::FieldContent> ParamsFieldContent(const std::string& name);

// Declares every edit field of the dialog by its name (a field that already
// declares what it holds keeps it): a field of a species column counts only
// while its present box is checked; a field whose name holds "min" comes
// below the one that holds "max" in its place, and the meniscus below the
// bottom.
void DeclareParamsFields(platform::DialogTemplate& dialog);
