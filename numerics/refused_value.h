// What the file readers say when a file holds a value that cannot be a
// measurement: the file, the line and the value, and why.
#pragma once

#include <string>
#include <string_view>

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
