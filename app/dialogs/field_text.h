// The text a template dialog shows in an edit field for a value.
#pragma once

#include <cstddef>
#include <string>

// The characters an edit field of the program's dialogs takes.
inline constexpr std::size_t kEditFieldChars = 15;

// The value printed with the printf format. A value that the format rounds to
// zero is shown without a minus sign: "-0.00000" reads back as no number, so
// a fit that left a parameter a hair below zero would otherwise make the
// dialog refuse its own text when OK is pressed. A number whose printed
// text is longer than the field takes (an s of 1e30 held behind an unticked box
// is 37 characters in "%.5f") is shown in the shortest exponent form that
// reads back as the same float, so that the field holds it whole and an
// untouched OK keeps the value instead of the field's cut text.
std::string FieldText(const char* format, double value);

// The value as FieldText shows it, or, where that text reads back as another
// number (a range typed as 0.001 S reads "0.0" in "%.1f"), in the shortest
// form that reads back as the value: a value the user set is shown with the
// digits it has.
std::string HeldValueText(const char* format, double value);
