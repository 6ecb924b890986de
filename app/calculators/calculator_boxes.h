// What the calculators share: a number asked with its default shown, a
// Yes/No question, the result box, and the temperature they propose.
#pragma once

#include <string>

// Asks for a number with the default shown (no owner window); false on
// Cancel, value then untouched.
bool AskNumber(float& value, float def, const char* prompt, const char* caption);
// A Yes/No box; true on Yes.
bool AskYes(const std::string& text, const char* caption);
// An OK box with the text.
void ShowResult(const std::string& text, const char* caption);
// An OK box with the error icon.
void ShowError(const std::string& text, const char* caption);
// Temperature in degrees Celsius the calculators propose: 20 without scans,
// else the last loaded scan's, or the solution's for light-scattering data.
float CalculatorTemperatureDefault();
// True when the right fitting limit is set; otherwise the info sound and
// "Set Fitting Limits First".
bool FittingLimitsSet();
