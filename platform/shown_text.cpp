/*
 * Drops control characters from a text byte by byte and, for message boxes, the blank lines in
 * front as well.
 */
#include "platform/shown_text.h"

namespace platform {

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 sequences stay whole.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\n' || c == '\t') {
            shown += c;
        }
    }
    return shown;
}

std::string shownBoxText(std::string_view text) {
    std::string shown = shownText(text);
    std::size_t start = 0;
    for (std::size_t k = 0;
         k < shown.size() && (shown[k] == ' ' || shown[k] == '\t' || shown[k] == '\n'); ++k) {
        // Only a line end moves the start, so "\n  Hi" keeps its indent.
        if (shown[k] == '\n') {
            start = k + 1;
        }
    }
    return shown.substr(start);
}

}  // namespace platform
