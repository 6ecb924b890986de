// The plain controls the dialog templates are built of: a group box and a
// label, which take no part in the transfer record, a check box, and a
// control bound to its place in the dialog's transfer record.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui.h"

inline platform::ControlTemplate GroupBox(std::string title, int row, int col) {
    return {.kind = platform::Ctl::Group,
            .text = std::move(title),
            .bound = false,
            .row = row,
            .col = col};
}

inline platform::ControlTemplate StaticLabel(std::string text, int row, int col) {
    return {.kind = platform::Ctl::Static,
            .text = std::move(text),
            .bound = false,
            .row = row,
            .col = col};
}

inline platform::ControlTemplate CheckBox(int id, std::string text, int row, int col) {
    return {
        .id = id, .kind = platform::Ctl::Check, .text = std::move(text), .row = row, .col = col};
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

// An edit, check box or radio button bound to a transfer slot, taking up to
// 14 characters; groupStart opens a new radio group.
inline platform::ControlTemplate BoundControl(platform::Ctl kind, int id, std::string text,
                                              int slot, int row, int col, bool groupStart = false) {
    return {.id = id,
            .kind = kind,
            .text = std::move(text),
            .limit = 14,
            .groupStart = groupStart,
            .transferSlot = slot,
            .row = row,
            .col = col};
}
