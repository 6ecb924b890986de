/*
 * Reads a text field as a checked number and builds the messages that quote a refused value.
 * ReadFieldNumber sorts a field into finite number, non-finite number, word or other text, and
 * why() turns that into the end of a message. The message builders nest: the one with a path calls
 * the one with a line, which passes the value through ShownValue. FloatTextReadingBack tests its
 * own output with the same parser.
 */
#include "numerics/refused_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string ShownValue(std::string_view value) {
    const std::size_t cut = value.size() > kShownValueBytes ? kShownValueBytes : value.size();
    std::string shown(value.substr(0, cut));
    for (char& c : shown) {
        // Where char is signed, bytes from 0x80 up are negative; the cast lets them compare as
        // 128..255.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            c = '?';
        }
    }
    // The ellipsis is added after the replacement loop, which would turn its bytes into question
    // marks.
    return cut < value.size() ? shown + "\u2026" : shown;
}

std::string RefusedValueOnLine(int line, std::string_view value, std::string_view why) {
    return "line " + std::to_string(line) + ": " + ShownValue(value) + " " + std::string(why);
}

std::string RefusedValueText(std::string_view path, int line, std::string_view value,
                             std::string_view why) {
    return std::string(path) + ", " + RefusedValueOnLine(line, value, why);
}

std::string UnreadFileText(std::string_view path, int error) {
    return "could not read " + std::string(path) + ": " + std::strerror(error);
}

std::string_view FieldNumber::why() const {
    // isNumber is tested first, because finite is false for a field that is no number too.
    return !isNumber ? kNotANumber : !finite ? kNotFinite : std::string_view{};
}

FieldNumber ReadFieldNumber(std::string_view field) {
    std::size_t start = 0;
    while (start < field.size() && IsWhiteSpace(field[start])) {
        ++start;
    }
    std::size_t end = field.size();
    while (end > start && IsWhiteSpace(field[end - 1])) {
        --end;
    }
    std::string_view number = field.substr(start, end - start);
    // from_chars takes no '+'; a '+' directly before the digits is the
    // optional sign of a decimal number.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') {
        // "+-5" keeps its plus and is refused by from_chars; without it the field would read as
        // -5.
        number.remove_prefix(1);
    }
    FieldNumber read;
    double value = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || stop != number.data() + number.size() ||
        error == std::errc::invalid_argument) {
        // "nan" and "inf" do not get here as words, since from_chars accepts them; they fail the
        // finite test below.
        const char first = number.empty() ? '\0' : number.front();
        read.isWord = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
        return read;
    }
    read.isNumber = true;
    if (error == std::errc::result_out_of_range) {
        // Too small for a double (a negative exponent) reads as 0; too large
        // is not finite.
        const std::size_t exponent = number.find_first_of("eE");
        // "1e-400" counts as finite and keeps the default value 0, while "1e400" becomes infinity.
        read.finite = exponent != std::string_view::npos && exponent + 1 < number.size() &&
                      number[exponent + 1] == '-';
        if (!read.finite) {
            read.value = number.front() == '-' ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity();
        }
        return read;
    }
    // The limit is that of float: 1e39 is a number but not finite, though value still holds it. A
    // nan fails the comparison as well.
    read.finite = std::fabs(value) <= std::numeric_limits<float>::max();
    read.value = value;
    return read;
}

std::string FloatTextReadingBack(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    const FieldNumber read = ReadFieldNumber(text);
    // 1e-7f prints as "0.000000" and reads back as 0, so it is written as "1.00000001e-07"
    // instead.
    if (read.why().empty() && static_cast<float>(read.value) == value) {
        return text;
    }
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string_view FirstWord(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && IsWhiteSpace(line[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < line.size() && !IsWhiteSpace(line[end])) {
        ++end;
    }
    // A view into the caller's text, valid only as long as that text; a blank line gives an empty
    // one.
    return line.substr(start, end - start);
}
