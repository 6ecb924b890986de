// What the file readers say when a file holds a value that cannot be a
// measurement: the file, the line and the value, and why.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A value of a file as a box shows it: at most kShownValueBytes bytes (never
// half a character), then "…", with every control character shown as "?".
// A line of megabytes would otherwise make a box that takes the window
// minutes to lay out.
inline constexpr std::size_t kShownValueBytes = 80;
std::string ShownValue(std::string_view value);

// "line <n>: <value> <why>" with the value shown as above, for example
// "line 3: nan is not a finite number".
std::string RefusedValueOnLine(int line, std::string_view value, std::string_view why);

// "<file>, line <n>: <value> <why>", for example
// "/data/c.txt, line 3: nan is not a finite number".
std::string RefusedValueText(std::string_view path, int line, std::string_view value,
                             std::string_view why);

// The number of a token read as float. Holds whether the token begins with a
// number at all, and whether that number is finite as a float (nan, inf and
// 1e308 are not).
struct TokenNumber {
    bool isNumber = false;
    bool finite = false;
    float value = 0;
    std::string_view text;  // the number's own characters
};
// Reads the number at the start of text after white space, as strtof does.
TokenNumber ReadTokenNumber(std::string_view text);

inline constexpr std::string_view kNotFinite = "is not a finite number";
