// The fluorescence signal options, set one question at a time from
// Options/Fluorescence Tools: radial convolution (912 and 911), excitation
// shadow at the bottom (914 and 913), magnification drift with time (910 and
// 909), radial magnification gradient (907 and 905), nonlinear detection (908
// and 906), and the switch of the Johnston-Ogston depletion (925). Both ids of a pair are checked
// while the option is on. A number prompt shows the current value, refuses what the option cannot
// take and keeps the value on Cancel, which ends the command: the option stays as far as it
// was set.
#include <cstdint>

#include "app/dialogs/fluorescence_data_question.h"
#include "app/dialogs/yes_no_question.h"
#include "app/window/txla_window.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "state/fluorescence_options.h"
#include "state/nonlinear_detection.h"

namespace {

void CheckPair(int first, int second, bool on) {
    platform::Window& window = platform::mainWindow();
    window.checkItem(first, on);
    window.checkItem(second, on);
}

// Asks, with data loaded, whether to use the option. Declined, the option
// and the fit of its value are off; either way both ids of its pair show the
// answer. True when the option is on.
bool SwitchedOn(const char* question, const char* caption, std::uint8_t& option,
                std::uint8_t& fitted, int first, int second) {
    if (!ProceedWithTheData(caption) || !AskYesNo(question, caption)) {
        option = fitted = 0;
        CheckPair(first, second, false);
        return false;
    }
    option = 1;
    CheckPair(first, second, true);
    return true;
}

// Asks for value / scale, shown, and stores the answer times scale; false
// (the value kept) on Cancel.
bool AskFluorescenceOption(const NumberField& field, const char* prompt, const char* caption,
                           float& value, float scale = 1.0f) {
    float entry = value / scale;
    if (!EnterCheckedFloat(&platform::mainWindow(), field, &entry, entry, true, prompt, caption)) {
        return false;
    }
    value = entry * scale;
    return true;
}

constexpr NumberField kConvolutionWidth = PhysicalField("the convolution width", kRadialWidthRange);
constexpr NumberField kRange = PhysicalField("the dist factor", kConvolutionReachRange);
constexpr NumberField kCone = PhysicalField("the cone radius", kRadialWidthRange);
constexpr NumberField kDrift = PhysicalField("the drift", kMagnificationDriftRange);
constexpr NumberField kRate = PhysicalField("the rate", kPhotophysicsRateRange);
constexpr NumberField kLevel =
    PhysicalField("the limiting signal level", kLimitingSignalLevelRange);
constexpr NumberField kGradient = PhysicalField("1+da/dr", kMagnificationGradientRange);
constexpr NumberField kPower = PhysicalField("the power coefficient", kDetectionPowerRange);
constexpr NumberField kBaseline = PhysicalField("the baseline", kSignalRange);

}  // namespace

void TXLAWindow::CmSignalRadialConvolution() {
    constexpr const char* kCaption = "Signal Radial Convolution";
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (!SwitchedOn("use radial convolution?", kCaption, f.bRadialConvolution,
                    f.bFitConvolutionWidth, 911, 912)) {
        return;
    }
    if (!AskFluorescenceOption(kConvolutionWidth, "characteristic width (cm)", kCaption,
                               f.fConvolutionWidth)) {
        return;
    }
    f.bFitConvolutionWidth = AskYesNo("fit characteristic convolution width?", kCaption);
    AskFluorescenceOption(kRange, "consider dist factor", kCaption, f.fConvolutionRange);
}

void TXLAWindow::CmExcitationShadow() {
    constexpr const char* kCaption = "Signal Excitation Shadow";
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (!SwitchedOn("account for excitation shadow at bottom of cell??", kCaption,
                    f.bExcitationShadow, f.bFitConeRadius, 913, 914)) {
        return;
    }
    if (!AskFluorescenceOption(kCone, "cone radius (cm)", kCaption, f.fShadowConeRadius)) {
        return;
    }
    f.bFitConeRadius = AskYesNo("fit cone radius?", kCaption);
}

void TXLAWindow::CmSignalMagnificationDrift() {
    constexpr const char* kCaption = "Signal Amplitude Change With Time";
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    // Everything of the drift is off until the answers turn it on again.
    f.bSignalDrift = f.bFitExpRate = f.bFitExpLevel = f.bFitLinearDrift = 0;
    f.bLinearDrift = f.bExpDrift = 0;
    CheckPair(909, 910, false);
    if (!ProceedWithTheData(kCaption)) {
        return;
    }
    // A Cancel at a value ends the questions; the menu shows what was set.
    [&] {
        if (AskYesNo("use linear temporal magnification drift?", kCaption)) {
            f.bSignalDrift = f.bLinearDrift = 1;
            if (!AskFluorescenceOption(kDrift, "(df/dt) [%/h]", kCaption, f.fLinearDriftPerHour,
                                       0.01f)) {
                return;
            }
            f.bFitLinearDrift = AskYesNo("fit temporal magnification drift?", kCaption);
        }
        if (AskYesNo("use exponential photophysics model?", kCaption)) {
            f.bSignalDrift = f.bExpDrift = 1;
            if (!AskFluorescenceOption(kRate, "rate [per h]", kCaption, f.fExpRatePerHour) ||
                !AskFluorescenceOption(kLevel, "limiting signal level [%]", kCaption, f.fExpLevel,
                                       0.01f)) {
                return;
            }
            f.bFitExpLevel = AskYesNo("fit limiting signal level?", kCaption);
            f.bFitExpRate = AskYesNo("fit temporal magnification drift?", kCaption);
        }
    }();
    CheckPair(909, 910, f.bSignalDrift != 0);
}

void TXLAWindow::CmSignalMagnificationGradient() {
    constexpr const char* kCaption = "Signal Amplitude Change With Radius";
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (!SwitchedOn("use radial magnification gradient?", kCaption, f.bMagnificationGradient,
                    f.bFitMagnification, 905, 907)) {
        return;
    }
    if (!AskFluorescenceOption(kGradient, "1+da/dr", kCaption, f.fMagnificationFactor)) {
        return;
    }
    f.bFitMagnification = AskYesNo("fit radial magnification gradient?", kCaption);
}

void TXLAWindow::CmNonlinearDetection() {
    constexpr const char* kCaption = "Nonlinear Detection";
    NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    if (!ProceedWithTheData(kCaption) || !AskYesNo("account for nonlinear detection", kCaption)) {
        SwitchNonlinearDetectionOff();
        CheckPair(906, 908, false);
        return;
    }
    n.bNonlinearDetection = 1;
    CheckPair(906, 908, true);
    // A Cancel at a value ends the questions; the detection is applied with
    // the values it has.
    [&] {
        if (!AskFluorescenceOption(kPower, "power coeff d(log(a))/dc", kCaption, n.fNLDPower)) {
            return;
        }
        n.bFitNLDPower = AskYesNo("fit power coefficient?", kCaption);
        if (!AskFluorescenceOption(kBaseline, "baseline for power law", kCaption, n.fNLDBaseline)) {
            return;
        }
        n.bShowTransformed =
            AskYesNo("want to show transformed data (YES) or original (NO)?", kCaption);
    }();
    SetNonlinearDetection(n.fNLDPower, n.fNLDBaseline, n.bShowTransformed != 0);
    RequestRedraw();
}

// The depletion's switch alone: its values and fit flags are kept, saved and
// shown, and no simulation has a term for it.
void TXLAWindow::CmJohnstonOgstonSignalDepletion() {
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    f.bJODepletion = !f.bJODepletion;
    platform::mainWindow().checkItem(925, f.bJODepletion != 0);
}
