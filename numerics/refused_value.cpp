#include "numerics/refused_value.h"

#include <cmath>
#include <cstdlib>

std::string RefusedValueText(std::string_view path, int line, std::string_view value,
                             std::string_view why) {
    return std::string(path) + ", line " + std::to_string(line) + ": " + std::string(value) + " " +
           std::string(why);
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
