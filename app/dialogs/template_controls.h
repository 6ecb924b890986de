// The plain controls the dialog templates are built of: a group box and a
// label, which take no part in the transfer record, and a check box.
#pragma once

#include <string>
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
