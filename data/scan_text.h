// Number reading for the scan files that never looks past the end of the text
// it is given: every function takes an explicit range, not a NUL-terminated
// string. Numbers are read as the C library reads them: the longest decimal
// number at the start of the text; a text that holds none reads as 0.
#pragma once

#include <cstddef>
#include <string_view>

namespace scan_text {

// Space, tab, line feed, carriage return, vertical tab and form feed.
bool isWhite(char c);

// Skips leading white space and reads a decimal number ("-1.5e3", "+.5",
// "7"). Reads 0 when there is none, or when it is not finite.
double leadingNumber(std::string_view text);

// Skips leading white space and reads an optionally signed whole number;
// 0 when there is none or it does not fit an int.
int leadingInteger(std::string_view text);

// A double as float; 0 when it lies beyond the range of float.
float toFloat(double value);

// A double truncated toward zero to an int, limited to the int range (0 for
// a value that is not a number).
int truncateToInt(double value);

// Blank-separated tokens of a text, in order.
class TokenStream {
  public:
    explicit TokenStream(std::string_view text, std::size_t start = 0);
    // Skips white space and takes the next token; false at the end of the text.
    bool next(std::string_view& token);
    // Skips white space and takes the next single character.
    bool nextChar(char& c);
    // The next token read as a number; 0 at the end of the text.
    double nextNumber();

  private:
    void skipWhite();
    std::string_view text_;
    std::size_t pos_;
};

}  // namespace scan_text
