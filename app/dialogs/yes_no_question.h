// A question the user answers Yes or No in a box with the given caption.
#pragma once

#include <string_view>

#include "platform/ui.h"

inline bool AskYesNo(std::string_view question, std::string_view caption) {
    return platform::messageBox(question, caption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}
