#include "numerics/refused_value.h"

#include <cmath>
#include <cstdlib>

std::string ShownValue(std::string_view value) {
    std::size_t cut = value.size();
    if (cut > kShownValueBytes) {
        cut = kShownValueBytes;
        // A UTF-8 continuation byte belongs to the character before the cut.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) {
            --cut;
        }
    }
    std::string shown(value.substr(0, cut));
    // Control characters of a file that is not text would garble the box.
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return cut < value.size() ? shown + "\u2026" : shown;
}

std::string RefusedValueOnLine(int line, std::string_view value, std::string_view why) {
    return "line " + std::to_string(line) + ": " + ShownValue(value) + " " + std::string(why);
}

std::string RefusedValueText(std::string_view path, int line, std::string_view value,
                             std::string_view why) {
    return std::string(path) + ", " + RefusedValueOnLine(line, value, why);
}

TokenNumber ReadTokenNumber(std::string_view text) {
    // strtof needs a terminated string; a number is at most a few hundred
    // characters, so only the token's first piece is copied.
    std::size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' ||
            text[start] == '\n' || text[start] == '\v' || text[start] == '\f')) {
        ++start;
    }
    const std::string piece(text.substr(start, 400));
    char* end = nullptr;
    const float value = std::strtof(piece.c_str(), &end);
    TokenNumber number;
    if (end == piece.c_str()) {
        return number;
    }
    number.isNumber = true;
    number.value = value;
    number.finite = std::isfinite(value);
    number.text = text.substr(start, static_cast<std::size_t>(end - piece.c_str()));
    return number;
}
