// What the calculators share: a number asked with its default shown, a
// Yes/No question, the result box, and the temperature they propose.
#pragma once

#include <initializer_list>
#include <string>

#include "numerics/number_prompts.h"

// Asks for a number with the default shown (no owner window); false on
// Cancel, value then untouched.
bool AskNumber(float& value, float def, const char* prompt, const char* caption);
// As AskNumber, refusing an answer outside the field's bounds in a box that
// names the field, and asking again.
bool AskCheckedNumber(float& value, float def, const NumberField& field, const char* prompt,
                      const char* caption);
// A Yes/No box; true on Yes.
bool AskYes(const std::string& text, const char* caption);
// An OK box with the text.
void ShowResult(const std::string& text, const char* caption);
// A number a result shows, with the name a refusal gives it.
struct ResultValue {
    const char* name;
    double value;
};
// Shows the result when every number it shows is finite and returns true.
// Otherwise shows instead, with the error icon and the same caption, the
// first of them that the values entered leave without a finite value, and
// returns false: no result shows nan or inf.
bool ShowFiniteResult(const std::string& text, const char* caption,
                      std::initializer_list<ResultValue> values);
// An OK box with the error icon.
void ShowError(const std::string& text, const char* caption);
// Temperature in degrees Celsius the calculators propose: 20 without scans,
// else the last loaded scan's, or the solution's for light-scattering data.
float CalculatorTemperatureDefault();
// True when the right fitting limit is set; otherwise the info sound and
// "Set Fitting Limits First".
bool FittingLimitsSet();
