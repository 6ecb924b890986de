// The text a template dialog shows in an edit field for a value.
#pragma once

#include <string>

// The value printed with the printf format. A value that the format rounds to
// zero is shown without a minus sign: "-0.00000" reads back as no number, so
// a fit that left a parameter a hair below zero would otherwise make the
// dialog refuse its own text when OK is pressed.
std::string FieldText(const char* format, double value);
