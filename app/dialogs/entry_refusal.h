// The one refusal of an entry in a template dialog, and the name a person
// sees for an edit field of a template.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"

// What a person reads beside the edit field with the id: its own label, else
// the text of the control to its left in the same box, followed by the
// heading of that column when the column has one ("c of species 1"). Empty
// when the template has no such field.
std::string FieldName(const platform::DialogTemplate& dialog, int id);

// Refuses the entry of the named field that NumberRefusal turned down: the
// exclamation beep, then a box over the dialog captioned "Input Error" that
// says "Invalid Entry" and, on its second line, what the field must be
// ("resolution must be finite and at least 0"). A field without a name gets
// the first line only. Returns false, for the dialog's close test to return.
bool RefuseEntry(const std::string& field, bool nonNegative, const std::string& text);
// The same for a field with bounds of its own ("s max must be finite, above
// s min and at most 100000").
bool RefuseEntry(const NumberField& field, const std::string& text);

// A field of a dialog that holds a physical quantity, and the range of that
// quantity (numerics/physical_ranges.h), the same a prompt asking for it
// checks.
struct QuantityField {
    int id;
    PhysicalRange range;
};

// The text of a field by its control id.
using FieldTextOf = std::function<const std::string&(int id)>;

// What the first of the fields that the dialog shows and enables, and whose
// text its range refuses, must be, named as FieldName names it ("vbar (ml/g)
// must be finite, at least 0.04 and at most 3"); empty when every such field
// passes. Fields the dialog hides or disables hold nothing the user typed.
std::string QuantityRefusal(const platform::DialogTemplate& dialog,
                            std::span<const QuantityField> fields, const FieldTextOf& text);
// The check on OK of the fields: the first refused one is refused as
// RefuseEntry refuses an entry ("Invalid Entry" and what it must be), and the
// result is false; true when all pass.
bool QuantitiesPass(const platform::DialogTemplate& dialog, std::span<const QuantityField> fields,
                    const FieldTextOf& text);
