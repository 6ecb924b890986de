#include "app/dialogs/entry_refusal.h"

#include <cstddef>
#include <vector>

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// The shown control of the same box at the cell, or null.
const ControlTemplate* At(const platform::DialogTemplate& dialog, const std::vector<int>& groups,
                          int group, int row, int col) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& c = dialog.controls[i];
        if (groups[i] == group && c.row == row && c.col == col && !c.hidden) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

std::string FieldName(const platform::DialogTemplate& dialog, int id) {
    const std::vector<int> groups = platform::controlGroups(dialog);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& field = dialog.controls[i];
        if (field.id != id || field.kind != Ctl::Edit) {
            continue;
        }
        if (!field.text.empty() || field.row < 0 || field.col < 1) {
            return field.text;
        }
        const ControlTemplate* left = At(dialog, groups, groups[i], field.row, field.col - 1);
        if (!left) {
            return {};
        }
        // A column whose top cell has no field beside it has a heading there.
        const ControlTemplate* heading = At(dialog, groups, groups[i], 0, field.col - 1);
        if (field.row > 0 && heading && !At(dialog, groups, groups[i], 0, field.col)) {
            return left->text + " of " + heading->text;
        }
        return left->text;
    }
    return {};
}

namespace {

bool ShowRefusal(const std::string& shown) {
    platform::beep(platform::Icon::Exclamation);
    platform::messageBox(shown, "Input Error", {.owner = platform::Owner::TopDialog});
    return false;
}

}  // namespace

bool RefuseEntry(const std::string& field, bool nonNegative, const std::string& text) {
    if (field.empty()) {
        return ShowRefusal("Invalid Entry");
    }
    NumberField accepted{.name = field.c_str()};
    if (nonNegative) {
        accepted.low = 0;
    }
    return RefuseEntry(accepted, text);
}

bool RefuseEntry(const NumberField& field, const std::string& text) {
    return ShowRefusal("Invalid Entry\n" + NumberRefusal(field, text.c_str()));
}

namespace {

// The control with the id, or null.
const ControlTemplate* Control(const platform::DialogTemplate& dialog, int id) {
    for (const ControlTemplate& c : dialog.controls) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

std::string QuantityRefusal(const platform::DialogTemplate& dialog,
                            std::span<const QuantityField> fields, const FieldTextOf& text) {
    for (const QuantityField& q : fields) {
        const ControlTemplate* control = Control(dialog, q.id);
        if (!control || control->hidden || control->disabled) {
            continue;
        }
        const std::string name = FieldName(dialog, q.id);
        const std::string refusal =
            NumberRefusal(PhysicalField(name.c_str(), q.range), text(q.id).c_str());
        if (!refusal.empty()) {
            return refusal;
        }
    }
    return {};
}

bool QuantitiesPass(const platform::DialogTemplate& dialog, std::span<const QuantityField> fields,
                    const FieldTextOf& text) {
    const std::string refusal = QuantityRefusal(dialog, fields, text);
    return refusal.empty() || ShowRefusal("Invalid Entry\n" + refusal);
}
