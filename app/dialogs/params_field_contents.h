// What each edit field of the models' Parameters dialogs holds, by the name
// a person reads beside it: one table for every layout the dialogs take.
#pragma once

#include <optional>
#include <string>

#include "platform/ui.h"

// The labels of the meniscus and bottom fields with light-scattering records
// loaded, which hold the range of their lag times there.
inline constexpr const char* kFirstLagTimeLabel = "first log10 lag time (s)";
inline constexpr const char* kLastLagTimeLabel = "last log10 lag time (s)";

// The content of a field so named ("s of species 1", "M min", "monomer M")
// with the data loaded and the model selected now, or nothing for a name the
// table does not know.
std::optional<platform::FieldContent> ParamsFieldContent(const std::string& name);

// Declares every edit field of the dialog by its name (a field that already
// declares what it holds keeps it): a field of a species column counts only
// while its present box is checked; a field whose name holds "min" comes
// below the one that holds "max" in its place, the meniscus below the bottom
// and the first lag time below the last.
void DeclareParamsFields(platform::DialogTemplate& dialog);
