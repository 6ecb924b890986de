// What the calculators share: a number asked with its default shown, a
// Yes/No question, the result box, and the temperature they propose.
#pragma once

#include <initializer_list>
#include <string>

#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"

// A temperature in degrees Celsius lies above absolute zero.
inline constexpr NumberField kTemperatureField =
    PhysicalField("the temperature", kTemperatureRange);
// The quantities of a sample, its solvent and the rotor, each within what
// real samples and instruments have, so that no result is computed from a
// zero, negative or absurd value.
inline constexpr NumberField kMassField = PhysicalField("the molar mass", kMolarMassRange);
inline constexpr NumberField kVbarField = PhysicalField("the partial specific volume", kVbarRange);
inline constexpr NumberField kDensityField = PhysicalField("the buffer density", kDensityRange);
inline constexpr NumberField kPoiseField =
    PhysicalField("the absolute viscosity", kViscosityPoiseRange);
inline constexpr NumberField kRelViscosityField =
    PhysicalField("the relative viscosity", kRelativeViscosityRange);
inline constexpr NumberField kRpmField = PhysicalField("the rotor speed", kRotorSpeedRange);
inline constexpr NumberField kRadiusField = PhysicalField("the radius position", kRadiusRange);
inline constexpr NumberField kSField = PhysicalField("the s-value", kSValueRange);
inline constexpr NumberField kFf0Field =
    PhysicalField("the frictional ratio", kFrictionalRatioRange);
inline constexpr NumberField kHydrationField = PhysicalField("the hydration", kHydrationRange);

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
// A number a result shows, with the name a refusal gives it; a positive one
// is a quantity that no particle has at zero or below (a radius, a
// diffusion coefficient, a frictional ratio).
struct ResultValue {
    const char* name;
    double value;
    bool positive = false;
};
// Shows the result when every number it shows is finite, and above 0 where
// it must be, and returns true. Otherwise shows instead, with the error icon
// and the same caption, the first of them that the values entered leave
// without a finite or a positive value, and returns false: no result shows
// nan, inf or an impossible negative quantity.
bool ShowFiniteResult(const std::string& text, const char* caption,
                      std::initializer_list<ResultValue> values);
// An OK box with the error icon.
void ShowError(const std::string& text, const char* caption);
// Temperature in degrees Celsius the calculators propose: 20 without scans,
// else the last loaded scan's, or the solution's for light-scattering data.
float CalculatorTemperatureDefault();
// What the boundary calculators say with light-scattering data loaded.
inline constexpr const char* kNeedsSedimentationScans =
    "this calculator needs sedimentation scans: light-scattering data have no radial boundary";
// True when sedimentation scans are loaded and the right fitting limit is
// set; otherwise the info sound and the reason: kNeedsSedimentationScans, or
// "Set Fitting Limits First".
bool FittingLimitsSet();
