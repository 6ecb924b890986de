// Texts as a window shows them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text without its control characters (the bell the program puts before
// an alarm, among them), which a window would draw as boxes; line ends and
// tabs stay.
std::string shownText(std::string_view text);

// The text of a message box as shown: shownText without the empty lines
// before its first words, so that a box begins with its message ("\n\a
// Attention: ..." shows from "Attention").
std::string shownBoxText(std::string_view text);

}  // namespace platform
