// The calculators' prompts and boxes.
#include "app/calculators/calculator_boxes.h"

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/time_stamp_files.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "state/solution_params.h"

// The null owner is left to EnterFloat's overload here, while AskCheckedNumber passes it
// explicitly.
bool AskNumber(float& value, float def, const char* prompt, const char* caption) {
    return EnterFloat(&value, def, true, prompt, caption);
}

bool AskCheckedNumber(float& value, float def, const NumberField& field, const char* prompt,
                      const char* caption) {
    return EnterCheckedFloat(nullptr, field, &value, def, true, prompt, caption);
}

bool AskYes(const std::string& text, const char* caption) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(text, caption, style) == platform::IdYes;
}

void ShowResult(const std::string& text, const char* caption) {
    platform::messageBox(text, caption);
}

bool ShowFiniteResult(const std::string& text, const char* caption,
                      std::initializer_list<ResultValue> values) {
    // The values are checked in the order given and the first bad one is named, so callers should
    // list a quantity before those computed from it.
    for (const ResultValue& v : values) {
        // The isfinite test comes first, so a NaN or an infinity is reported as not finite, and
        // the sign matters just for values marked positive.
        if (!std::isfinite(v.value) || (v.positive && !(v.value > 0))) {
            PlayErrorSound();
            ShowError(FormatText("the values entered give no %s %s",
                                 std::isfinite(v.value) ? "positive" : "finite", v.name),
                      caption);
            return false;
        }
    }
    ShowResult(text, caption);
    return true;
}

void ShowError(const std::string& text, const char* caption) {
    platform::BoxStyle style;
    style.icon = platform::Icon::Stop;
    platform::messageBox(text, caption, style);
}

float CalculatorTemperatureDefault() {
    if (nScans <= 0) {
        return 20.0f;
    }
    // The solution's temperature is held in kelvin, so 293.15 becomes 20 here; the scan headers'
    // value is returned without conversion.
    if (bDlsData) {
        return SolutionParams.fTemperature - 273.15f;
    }
    // Scan headers count from 1, so index nScans is the last loaded scan.
    return pScanHeaders[nScans].fTemperature;
}

bool FittingLimitsSet() {
    // A right limit of 0 means that no limit has been set.
    if (FitRightLim != 0 && !bDlsData) {
        return true;
    }
    PlayInfoSound();
    ShowResult(bDlsData ? kNeedsSedimentationScans : "Set Fitting Limits First", "ERROR");
    return false;
}
