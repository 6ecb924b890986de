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

bool DeclaresNumber(const ControlTemplate& c) {
    return Editable(c) && c.content.holds != Holds::Text;
}

// The check box shown beside the field that decides whether it counts
// (FieldContent::onlyWith), or -1.
int ShownBoxOf(const DialogTemplate& dialog, const ControlTemplate& c) {
    const int with = c.content.onlyWith;
    if (with < 0) {
        return -1;
    }
    const int box = IndexOf(dialog, with);
    if (box < 0 || dialog.controls[static_cast<std::size_t>(box)].hidden) {
        return -1;
    }
    return with;
}

bool Ticked(const DialogTemplate& dialog, const Transfer& record, int box) {
    const platform::TransferField* state = FieldOf(dialog, record, box);
    return !state || state->checked;
}

// A declared number field the user can type in and the dialog reads.
bool Counts(const DialogTemplate& dialog, const Transfer& entered, const ControlTemplate& c) {
    if (!DeclaresNumber(c)) {
        return false;
    }
    const int box = ShownBoxOf(dialog, c);
    return box < 0 || Ticked(dialog, entered, box);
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

// Whether the field is checked as typed: changed itself, used for the first
// time (its box ticked since the dialog opened: what it holds was kept while
// nothing read it), or the upper of an order whose lower changed.
bool ToCheck(const DialogTemplate& dialog, const Transfer& opened, const Transfer& entered,
             const ControlTemplate& c) {
    if (Changed(dialog, opened, entered, c.id)) {
        return true;
    }
    if (const int box = ShownBoxOf(dialog, c); box >= 0 && !Ticked(dialog, opened, box)) {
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
// follows in an order while that one counts and holds a finite number ("s
// max must be finite, above s min and at most 1e+06"). The order holds
// whether or not that number lies in its own range: a lower value held
// beyond it is no reason to take an upper one below it.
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
        const FieldNumber lowNumber = ReadFieldNumber(lowField->text);
        if (!lowNumber.why().empty()) {
            continue;
        }
        const std::string ownName = NameOf(dialog, *lower);
        const double low = lowNumber.value;
        if (low >= accepted.low) {
            lowName = ownName;
            accepted.low = low;
            accepted.lowIncluded = false;
            accepted.lowName = lowName.c_str();
        }
    }
    const std::string& text = FieldOf(dialog, entered, c.id)->text;
    std::string refusal = NumberRefusal(accepted, text.c_str());
    const FieldNumber typed = ReadFieldNumber(text);
    if (!refusal.empty() && !c.content.why.empty() && typed.why().empty() &&
        typed.value < accepted.low) {
        refusal += ": " + c.content.why;
    }
    return refusal;
}

// A field of a ticked box left as it opened shows the value the program
// holds, which its text may show rounded or which a fit may have taken
// beyond what a user types: it is refused only when it is no finite number
// at all, which no value can be.
bool HeldValueRefused(const DialogTemplate& dialog, const Transfer& entered,
                      const ControlTemplate& c) {
    return ShownBoxOf(dialog, c) >= 0 &&
           !ReadFieldNumber(FieldOf(dialog, entered, c.id)->text).why().empty();
}

// A field whose box is off that the user changed to a text that is no
// finite number ("0,5", nan, nothing): no value can be kept from it, and
// dropping it without a word would lose what was typed.
bool UnusedFieldTypedNoNumber(const DialogTemplate& dialog, const Transfer& opened,
                              const Transfer& entered, const ControlTemplate& c) {
    return DeclaresNumber(c) && Changed(dialog, opened, entered, c.id) &&
           !ReadFieldNumber(FieldOf(dialog, entered, c.id)->text).why().empty();
}

std::string Refusal(const DialogTemplate& dialog, const Transfer& opened, const Transfer& entered) {
    for (const ControlTemplate& c : dialog.controls) {
        if (!FieldOf(dialog, entered, c.id)) {
            continue;
        }
        const bool counts = Counts(dialog, entered, c);
        if (counts ? !ToCheck(dialog, opened, entered, c) && !HeldValueRefused(dialog, entered, c)
                   : !UnusedFieldTypedNoNumber(dialog, opened, entered, c)) {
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
