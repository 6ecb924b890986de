#include "app/dialogs/checked_dialog.h"

#include <stdexcept>

#include "app/dialogs/entry_refusal.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/refused_value.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;
using platform::DialogTemplate;
using platform::Holds;
using platform::Transfer;

bool Editable(const ControlTemplate& c) {
    return c.kind == Ctl::Edit && !c.hidden && !c.disabled && !c.readOnly;
}

// The index of the control with the id in the template, or -1.
int IndexOf(const DialogTemplate& dialog, int id) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const platform::TransferField* FieldOf(const DialogTemplate& dialog, const Transfer& record,
                                       int id) {
    const int index = IndexOf(dialog, id);
    if (index < 0) {
        return nullptr;
    }
    const int field = platform::transferField(dialog, static_cast<std::size_t>(index));
    if (field < 0 || static_cast<std::size_t>(field) >= record.fields.size()) {
        return nullptr;
    }
    return &record.fields[static_cast<std::size_t>(field)];
}

// A declared number field the user can type in and the dialog reads.
bool Counts(const DialogTemplate& dialog, const Transfer& entered, const ControlTemplate& c) {
    if (!Editable(c) || c.content.holds == Holds::Text) {
        return false;
    }
    const int with = c.content.onlyWith;
    if (with < 0) {
        return true;
    }
    const int box = IndexOf(dialog, with);
    if (box < 0 || dialog.controls[static_cast<std::size_t>(box)].hidden) {
        return true;
    }
    const platform::TransferField* state = FieldOf(dialog, entered, with);
    return !state || state->checked;
}

std::string NameOf(const DialogTemplate& dialog, const ControlTemplate& c) {
    std::string name = c.content.name.empty() ? FieldName(dialog, c.id) : c.content.name;
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

NumberField Accepted(const std::string& name, const ControlTemplate& c) {
    if (c.content.holds == Holds::AnyNumber) {
        return NumberField{.name = name.c_str()};
    }
    return PhysicalField(name.c_str(), c.content.range);
}

bool Changed(const DialogTemplate& dialog, const Transfer& opened, const Transfer& entered,
             int id) {
    const platform::TransferField* before = FieldOf(dialog, opened, id);
    const platform::TransferField* after = FieldOf(dialog, entered, id);
    return !before || !after || before->text != after->text;
}

const ControlTemplate* ControlOf(const DialogTemplate& dialog, int id) {
    const int index = IndexOf(dialog, id);
    return index < 0 ? nullptr : &dialog.controls[static_cast<std::size_t>(index)];
}

// Whether the field is checked: changed itself, or the upper of an order
// whose lower changed.
bool ToCheck(const DialogTemplate& dialog, const Transfer& opened, const Transfer& entered,
             const ControlTemplate& c) {
    if (Changed(dialog, opened, entered, c.id)) {
        return true;
    }
    for (const platform::FieldOrder& order : dialog.orders) {
        if (order.upper == c.id && Changed(dialog, opened, entered, order.lower)) {
            return true;
        }
    }
    return false;
}

// What the field must hold, or empty: its range, and above the field it
// follows in an order while that one counts and holds a number of its own
// range ("s max must be finite, above s min and at most 1e+06").
std::string FieldRefusal(const DialogTemplate& dialog, const Transfer& entered,
                         const ControlTemplate& c) {
    const std::string name = NameOf(dialog, c);
    NumberField accepted = Accepted(name, c);
    std::string lowName;
    for (const platform::FieldOrder& order : dialog.orders) {
        const ControlTemplate* lower =
            order.upper == c.id ? ControlOf(dialog, order.lower) : nullptr;
        const platform::TransferField* lowField =
            lower ? FieldOf(dialog, entered, lower->id) : nullptr;
        if (!lowField || !Counts(dialog, entered, *lower)) {
            continue;
        }
        const std::string ownName = NameOf(dialog, *lower);
        if (!NumberRefusal(Accepted(ownName, *lower), lowField->text.c_str()).empty()) {
            continue;
        }
        const double low = ReadFieldNumber(lowField->text).value;
        if (low >= accepted.low) {
            lowName = ownName;
            accepted.low = low;
            accepted.lowIncluded = false;
            accepted.lowName = lowName.c_str();
        }
    }
    return NumberRefusal(accepted, FieldOf(dialog, entered, c.id)->text.c_str());
}

std::string Refusal(const DialogTemplate& dialog, const Transfer& opened, const Transfer& entered) {
    for (const ControlTemplate& c : dialog.controls) {
        if (!Counts(dialog, entered, c) || !FieldOf(dialog, entered, c.id) ||
            !ToCheck(dialog, opened, entered, c)) {
            continue;
        }
        if (std::string refusal = FieldRefusal(dialog, entered, c); !refusal.empty()) {
            return refusal;
        }
    }
    return {};
}

}  // namespace

std::string DeclaredFieldsRefusal(const DialogTemplate& dialog, const Transfer& opened,
                                  const Transfer& entered) {
    return Refusal(dialog, opened, entered);
}

std::vector<int> UndeclaredFields(const DialogTemplate& dialog) {
    std::vector<int> ids;
    for (const ControlTemplate& c : dialog.controls) {
        if (Editable(c) && c.content.holds == Holds::Undeclared) {
            ids.push_back(c.id);
        }
    }
    return ids;
}

platform::Answer RunCheckedDialog(const DialogTemplate& dialog, Transfer& record,
                                  const std::function<bool(const Transfer&)>& canClose) {
    const std::vector<int> undeclared = UndeclaredFields(dialog);
    if (!undeclared.empty()) {
        throw std::logic_error("the dialog \"" + dialog.title + "\" shows the field " +
                               std::to_string(undeclared.front()) +
                               " without saying what it holds");
    }
    const Transfer opened = record;
    return platform::runDialog(dialog, record, [&](const Transfer& entered) {
        const std::string refusal = DeclaredFieldsRefusal(dialog, opened, entered);
        if (!refusal.empty()) {
            return RefuseEntry(refusal);
        }
        return !canClose || canClose(entered);
    });
}
