// The commands of the Model menu as a user walks it: every command id with
// the popup that holds it, and the answers a model command asks for before
// it switches the model.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/menu_resource.h"
#include "platform/headless/headless.h"

namespace modelmenu {

// The command ids of a menu and its sub-menus, with the title of the popup
// that holds each.
inline void CollectCommands(const std::vector<platform::MenuItem>& items, const std::string& popup,
                            std::vector<std::pair<int, std::string>>& out) {
    for (const platform::MenuItem& item : items) {
        if (!item.popup.empty()) {
            CollectCommands(item.popup, item.text, out);
        } else if (item.id != 0) {
            out.emplace_back(item.id, popup);
        }
    }
}

inline std::vector<std::pair<int, std::string>> ModelMenuCommands() {
    for (const platform::MenuItem& top : MainMenu()) {
        if (top.text == "M&odel") {
            std::vector<std::pair<int, std::string>> commands;
            CollectCommands(top.popup, top.text, commands);
            return commands;
        }
    }
    return {};
}

inline void AsksNothing(platform::headless::Session&) {}

// What the model commands that ask before they switch ask, answered with
// what they offer.
inline std::function<void(platform::headless::Session&)> ModelQuestions(int model) {
    switch (model) {
        case 279:
        case 536:
        case 281:
        case 255:
        case 256:
            return [](platform::headless::Session& s) {
                for (int k = 0; k < 6; ++k) {
                    s.enterShown();
                }
            };
        case 887:
            return [](platform::headless::Session& s) {
                s.answer(platform::IdNo, "power-law calibration?");
            };
        default:
            return AsksNothing;
    }
}

}  // namespace modelmenu
