// What the file readers say when a file holds a value that cannot be a
// measurement: the file, the line and the value, and why; and the one check
// of whether a field of a file is a number at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A value of a file as a box shows it: at most kShownValueBytes bytes, then
// "…", with every control character and every byte of 0x80 and above shown
// as "?". A line of megabytes would otherwise make a box that takes the
// window minutes to lay out, and the bytes of a file that is not text would
// garble it.
inline constexpr std::size_t kShownValueBytes = 80;
std::string ShownValue(std::string_view value);

// "line <n>: <value> <why>" with the value shown as above, for example
// "line 3: nan is not a finite number".
std::string RefusedValueOnLine(int line, std::string_view value, std::string_view why);

// "<file>, line <n>: <value> <why>", for example
// "/data/c.txt, line 3: nan is not a finite number".
std::string RefusedValueText(std::string_view path, int line, std::string_view value,
                             std::string_view why);

// "could not read <file>: <the system's reason>", for a file that opened but
// could not be read (a folder, a failing disk).
std::string UnreadFileText(std::string_view path, int error);

inline constexpr std::string_view kNotANumber = "is not a number";
inline constexpr std::string_view kNotFinite = "is not a finite number";

// A field of a file read as a number. The field is a number only when the
// whole of it, but white space around it, is one decimal number ("-1.5e3",
// "+.5", "7"): "1<SOH>5" or "0.5cm" is not, so that no reader takes the
// leading digits of a broken field. A number is finite when it is finite as a
// float (nan, inf and 1e308 are not); one too small for a double (written
// with a negative exponent) reads as 0, one too large for a double as an
// infinity.
struct FieldNumber {
    bool isNumber = false;
    bool finite = false;
    // A field that is no number and begins with a letter: a word of text,
    // which some readers take as the end of their numbers.
    bool isWord = false;
    double value = 0;  // 0 when the field is not a number
    // Empty when the field is a finite number, else kNotANumber or kNotFinite.
    std::string_view why() const;
};
FieldNumber ReadFieldNumber(std::string_view field);

// A float as a file or an entry holds it: "%f" where that reads back (as
// ReadFieldNumber reads it) as the same float, so that ordinary values keep
// the six decimals they always had, else nine significant digits, which give
// back every float. Six decimals alone would move a value to another float:
// a fitting limit of 7.02999973 cm written "7.030000" reads back as
// 7.0300002 and takes in the scans' point at 7.03 cm, so that the analysis
// fits other points.
std::string FloatTextReadingBack(float value);

// The first word of a line, white space around it left out. A file of one
// value per line holds the value there; words after it (a key, a unit) are
// not read.
std::string_view FirstWord(std::string_view line);
