// The one refusal of an entry in a template dialog, and the name a person
// sees for an edit field of a template.
#pragma once

#include <string>

#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"

// What a person reads beside the edit field with the id: its own label, else
// the text of the control to its left in the same box, followed by the
// heading of that column when the column has one ("c of species 1"). Empty
// when the template has no such field.
std::string FieldName(const platform::DialogTemplate& dialog, int id);

// Refuses an entry: the exclamation beep, then a box over the dialog
// captioned "Input Error" that says "Invalid Entry" and, on its second line,
// what the field must be ("resolution must be finite and at least 2").
// Returns false, for the dialog's close test to return.
bool RefuseEntry(const std::string& mustBe);
