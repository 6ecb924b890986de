// The plain controls the dialog templates are built of: a group box and a
// label, which take no part in the transfer record, a check box, an edit
// field, a radio button and the OK and Cancel buttons; and the transfer
// slots of a dialog whose record keeps an order of its own.
#pragma once

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialogs/field_text.h"
#include "platform/ui.h"

// A control of the kind at (row, col) of its box or of the dialog.
inline platform::ControlTemplate PlacedControl(platform::Ctl kind, int id, std::string text,
                                               int row, int col) {
    return {.id = id, .kind = kind, .text = std::move(text), .row = row, .col = col};
}

// A group box or a label: placed, but no part of the transfer record.
inline platform::ControlTemplate UnboundControl(platform::Ctl kind, std::string text, int row,
                                                int col) {
    platform::ControlTemplate control = PlacedControl(kind, -1, std::move(text), row, col);
    control.bound = false;
    return control;
}

inline platform::ControlTemplate GroupBox(std::string title, int row, int col) {
    return UnboundControl(platform::Ctl::Group, std::move(title), row, col);
}

inline platform::ControlTemplate StaticLabel(std::string text, int row, int col) {
    return UnboundControl(platform::Ctl::Static, std::move(text), row, col);
}

inline platform::ControlTemplate CheckBox(int id, std::string text, int row, int col) {
    return PlacedControl(platform::Ctl::Check, id, std::move(text), row, col);
}

// An edit field taking up to limit characters.
inline platform::ControlTemplate EditField(int id, std::string label, int row, int col,
                                           int limit = static_cast<int>(kEditFieldChars)) {
    platform::ControlTemplate edit =
        PlacedControl(platform::Ctl::Edit, id, std::move(label), row, col);
    edit.limit = limit;
    return edit;
}

// What a field that holds a number within the range declares; name: what a
// refusal calls it where its label does not say it.
inline platform::FieldContent NumberContent(const platform::ValueRange& range,
                                            std::string name = {}) {
    platform::FieldContent content;
    content.holds = platform::Holds::Number;
    content.range = range;
    content.name = std::move(name);
    return content;
}

inline platform::ControlTemplate NumberEdit(platform::ControlTemplate edit,
                                            const platform::ValueRange& range,
                                            std::string name = {}) {
    edit.content = NumberContent(range, std::move(name));
    return edit;
}

// An edit field that takes any finite number (an offset, a logarithm).
inline platform::ControlTemplate AnyNumberEdit(platform::ControlTemplate edit,
                                               std::string name = {}) {
    edit.content.holds = platform::Holds::AnyNumber;
    edit.content.name = std::move(name);
    return edit;
}

// An edit field that takes free text.
inline platform::ControlTemplate TextEdit(platform::ControlTemplate edit) {
    edit.content.holds = platform::Holds::Text;
    return edit;
}

// A radio button; startsGroup opens a new radio group.
inline platform::ControlTemplate RadioButton(int id, std::string text, int row, int col,
                                             bool startsGroup = false) {
    platform::ControlTemplate radio =
        PlacedControl(platform::Ctl::Radio, id, std::move(text), row, col);
    radio.groupStart = startsGroup;
    return radio;
}

// Appends a group box at (row, col) of the dialog and the controls it holds;
// the last of them closes the box.
inline void AddGroup(std::vector<platform::ControlTemplate>& controls, std::string title, int row,
                     int col, std::initializer_list<platform::ControlTemplate> members) {
    controls.push_back(GroupBox(std::move(title), row, col));
    controls.insert(controls.end(), members);
    controls.back().endsGroup = true;
}

// Appends the OK and Cancel buttons, which the back end places itself.
inline void AddOkCancel(std::vector<platform::ControlTemplate>& controls) {
    controls.push_back(
        {.id = platform::IdOk, .kind = platform::Ctl::Ok, .text = "OK", .bound = false});
    controls.push_back({.id = platform::IdCancel,
                        .kind = platform::Ctl::Cancel,
                        .text = "Cancel",
                        .bound = false});
}

// The transfer slot of control id: its place in the dialog's record order.
// An id the dialog does not have is a programming error.
inline int TransferSlot(std::span<const int> order, int id, std::string_view dialog) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == id) {
            return static_cast<int>(i);
        }
    }
    throw std::logic_error("the " + std::string(dialog) + " has no control " + std::to_string(id));
}

// Gives each bound control of a dialog whose record follows its own order
// of ids (not the order the controls are made in) its transfer slot.
inline void AssignTransferSlots(std::vector<platform::ControlTemplate>& controls,
                                std::span<const int> order, std::string_view dialog) {
    for (platform::ControlTemplate& control : controls) {
        if (control.bound) {
            control.transferSlot = TransferSlot(order, control.id, dialog);
        }
    }
}
