/*
 * Turns pieces of scan text into numbers without exceptions or locale: unreadable input becomes 0.
 * TokenStream cuts the text at white space, and its nextNumber passes each token on to
 * leadingNumber. The stream and its tokens are views, so the text must outlive them.
 */
#include "data/scan_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace scan_text {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

namespace {

std::string_view skipLeadingWhite(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i])) {
        ++i;
    }
    return text.substr(i);
}

// from_chars takes no '+'; a '+' directly before the digits is the C library's
// optional sign.
std::string_view dropPlusSign(std::string_view text) {
    // "+-5" keeps its plus, so from_chars rejects it and the result is 0, not -5.
    if (!text.empty() && text.front() == '+' && (text.size() == 1 || text[1] != '-')) {
        return text.substr(1);
    }
    return text;
}

}  // namespace

double leadingNumber(std::string_view text) {
    text = dropPlusSign(skipLeadingWhite(text));
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" without an error, hence the second test.
    if (error != std::errc{} || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

int leadingInteger(std::string_view text) {
    text = dropPlusSign(skipLeadingWhite(text));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so "12.7" gives 12.
    return error == std::errc{} ? value : 0;
}

float toFloat(double value) {
    // Negated so that a NaN, which fails every comparison, also gives 0.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        return 0;
    }
    return static_cast<float>(value);
}

int truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Casting a double outside the int range is undefined, so both limits are handled before the
    // cast.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Clamping start keeps pos_ within the text, which the end tests by equality rely on.
TokenStream::TokenStream(std::string_view text, std::size_t start)
    : text_(text), pos_(start < text.size() ? start : text.size()) {}

void TokenStream::skipWhite() {
    while (pos_ < text_.size() && isWhite(text_[pos_])) {
        ++pos_;
    }
}

bool TokenStream::next(std::string_view& token) {
    skipWhite();
    if (pos_ == text_.size()) {
        return false;
    }
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && !isWhite(text_[pos_])) {
        ++pos_;
    }
    token = text_.substr(begin, pos_ - begin);
    return true;
}

bool TokenStream::nextChar(char& c) {
    skipWhite();
    if (pos_ == text_.size()) {
        return false;
    }
    c = text_[pos_++];
    return true;
}

// A token that is no number is still consumed and gives 0, just like the end of the text.
double TokenStream::nextNumber() {
    std::string_view token;
    return next(token) ? leadingNumber(token) : 0;
}

}  // namespace scan_text
