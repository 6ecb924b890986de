// One-line prompts that ask for a single number, and the tests that decide
// whether a typed text is a number.
#pragma once

#include <functional>
#include <limits>
#include <string>

namespace platform {
class Window;
}

// Characters the entry field of a number prompt holds.
inline constexpr int kNumberEntryChars = 14;

// Ask for a number until the entry is one or the user cancels. On OK the
// number is stored in *result and the result is true; on Cancel *result is
// left as it was and the result is false. With showDefault the entry starts
// with the default ("%f" above 0.01, else "%e"), otherwise empty. A null
// prompt shows no prompt line; a null caption shows "enter float" or "enter
// positive float". The plain variants have no owner window; the InWindow
// variants are owned by the main window (none when it is null). The Positive
// variants accept only numbers >= 0. An answer is judged as EnterCheckedFloat
// judges it, for the field the prompt line names (without a leading "enter "
// and the trailing ":", "?", "=" or "<"; the caption when there is no prompt
// line): a refused answer is named in a box and asked for again.
bool EnterFloat(float* result, float def, bool showDefault, const char* prompt,
                const char* caption);
bool EnterPositiveFloat(float* result, float def, bool showDefault, const char* prompt,
                        const char* caption);
bool EnterFloatInWindow(platform::Window* mainWindow, float* result, float def, bool showDefault,
                        const char* prompt, const char* caption);
bool EnterPositiveFloatInWindow(platform::Window* mainWindow, float* result, float def,
                                bool showDefault, const char* prompt, const char* caption);

// The text counts as a number when the whole of it, but white space around
// it, is one decimal number (as a file reader's ReadFieldNumber reads a
// field) and that number narrowed to float is finite: "5 junk" or "5" with
// control characters after it is none, so that no prompt takes the leading
// digits of a mistyped entry. Every spelling of zero ("0", "-0", "+0", ".0",
// " 0") is a number.
bool IsNumber(const char* text);
// As IsNumber, and the value is not negative.
bool IsNonNegativeNumber(const char* text);

// What a typed number may be for one field: finite, and within the field's
// bounds. A bound may be named after the field it depends on ("s min"); an
// unnamed bound is shown as its value. Infinite bounds are no bounds.
struct NumberField {
    const char* name;
    double low = -std::numeric_limits<double>::infinity();
    bool lowIncluded = true;
    const char* lowName = nullptr;
    double high = std::numeric_limits<double>::infinity();
    bool highIncluded = true;
    const char* highName = nullptr;
};

// Empty when the text is a number that, narrowed to float, is finite and
// within the field's bounds; otherwise the sentence that says what the field
// must be, e.g. "s max must be finite and above s min".
std::string NumberRefusal(const NumberField& field, const char* text);

// True when the default, as the entry of a prompt shows it, passes the
// field's NumberRefusal: a prompt offering it takes OK on it.
bool NumberFieldAccepts(const NumberField& field, float def);

// Asks for the field's number until the answer passes NumberRefusal or the
// user cancels. A refused answer is named in a box (caption "Input Error")
// and the prompt opens again with the answer as typed. Otherwise as
// EnterFloatInWindow: owned by the main window when it is given, *result set
// only on OK.
bool EnterCheckedFloat(platform::Window* mainWindow, const NumberField& field, float* result,
                       float def, bool showDefault, const char* prompt, const char* caption);

// As EnterCheckedFloat, and a value the field takes is refused as well when
// check gives a reason for it (a non-empty text, shown in the refusal's box).
bool EnterCheckedFloat(platform::Window* mainWindow, const NumberField& field, float* result,
                       float def, bool showDefault, const char* prompt, const char* caption,
                       const std::function<std::string(float)>& check);

// As EnterCheckedFloat for a count: the entry starts with the default as a
// whole number ("10", not "10.000000"), and a number with a fraction is
// refused ("<name> must be a whole number" and the bounds).
bool EnterCheckedCount(platform::Window* mainWindow, const NumberField& field, int* result, int def,
                       const char* prompt, const char* caption);
