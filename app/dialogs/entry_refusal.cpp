/*
 * Works out a readable name for an edit field from the cells around it in the template, and
 * reports a refused entry to the user.
 */
#include "app/dialogs/entry_refusal.h"

#include <cstddef>
#include <vector>

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// The shown control of the same box at the cell, or null.
const ControlTemplate* At(const platform::DialogTemplate& dialog, const std::vector<int>& groups,
                          int group, int row, int col) {
    // The groups run parallel to the controls, so one index serves both.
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
        // Column 0 has no cell to its left, so the field's own text is returned there even when it
        // is empty.
        if (!field.text.empty() || field.row < 0 || field.col < 1) {
            return field.text;
        }
        const ControlTemplate* left = At(dialog, groups, groups[i], field.row, field.col - 1);
        if (!left) {
            return {};
        }
        // A column whose top cell has no field beside it has a heading there.
        const ControlTemplate* heading = At(dialog, groups, groups[i], 0, field.col - 1);
        // With "c" to the left, "species 1" at the top of that column and nothing beside it, the
        // name is "c of species 1". A field beside the top cell makes that cell an ordinary label.
        if (field.row > 0 && heading && !At(dialog, groups, groups[i], 0, field.col)) {
            return left->text + " of " + heading->text;
        }
        return left->text;
    }
    return {};
}

bool RefuseEntry(const std::string& mustBe) {
    platform::beep(platform::Icon::Exclamation);
    platform::messageBox("Invalid Entry\n" + mustBe, "Input Error",
                         {.owner = platform::Owner::TopDialog});
    // RunCheckedDialog passes this on as its close test's answer, which keeps the dialog open.
    return false;
}
