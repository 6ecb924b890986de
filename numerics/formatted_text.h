// Text made by printf formatting, as long as the values make it: no buffer of
// a fixed size cuts a long path, a long list of ranges or a long note off.
#pragma once

#include <cstdio>
#include <string>

template <class... Values>
std::string FormattedText(const char* format, Values... values) {
    static_assert(sizeof...(Values) > 0, "a text without values needs no formatting");
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}
