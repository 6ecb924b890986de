#include "platform/shown_text.h"

namespace platform {

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\n' || c == '\t') {
            shown += c;
        }
    }
    return shown;
}

}  // namespace platform
