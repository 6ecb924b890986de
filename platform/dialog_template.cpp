// Which group box of a dialog template holds each control: the one rule that
// every back end lays the controls out by.
#include "platform/ui.h"

namespace platform {

std::vector<int> controlGroups(const DialogTemplate& dialog) {
    std::vector<int> groups(dialog.controls.size(), -1);
    int open = -1;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        if (control.kind == Ctl::Group) {
            open = static_cast<int>(i);
            continue;
        }
        if (control.kind == Ctl::Ok || control.kind == Ctl::Cancel) {
            continue;
        }
        groups[i] = open;
        if (control.endsGroup) {
            open = -1;
        }
    }
    return groups;
}

int transferField(const DialogTemplate& dialog, std::size_t controlIndex) {
    const ControlTemplate& control = dialog.controls.at(controlIndex);
    if (!control.bound) {
        return -1;
    }
    if (control.transferSlot >= 0) {
        return control.transferSlot;
    }
    int place = 0;
    for (std::size_t i = 0; i < controlIndex; ++i) {
        place += dialog.controls[i].bound ? 1 : 0;
    }
    return place;
}

}  // namespace platform
