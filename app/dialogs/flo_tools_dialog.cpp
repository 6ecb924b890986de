/*
 * Carries the fluorescence options between two global state records, FluorescenceSignalOptions and
 * NonlinearDetectionState, and the text fields and check boxes of one dialog.
 * FillFloToolBoxTransfer prints the settings into a transfer record, and ApplyFloToolBoxTransfer
 * parses the record back, one option group at a time, and sets the matching window checks. Both
 * reach a field through its control id, which is looked up in kFloToolBoxControls. A scale or
 * format changed on one side needs its inverse on the other, or an untouched OK would alter the
 * setting.
 */
#include "app/dialogs/flo_tools_dialog.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/dialogs/field_text.h"
#include "app/dialogs/template_controls.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/physical_ranges.h"
#include "platform/window.h"
#include "state/fluorescence_options.h"
#include "state/nonlinear_detection.h"

namespace {

using platform::Transfer;

// The depletion's ks is kept as log10; an entry at or below this is 1e-8.
constexpr double kLeastKs = 1e-8;

// The ids are not in numeric order in the record, so the slot comes from the position in
// kFloToolBoxControls and never from arithmetic on the id.
int FieldIndex(int controlId) {
    return TransferSlot(kFloToolBoxControls, controlId, "FloTools dialog");
}

// An empty text, or one that starts with no number, gives 0, because strtod then converts nothing;
// text after a number is ignored.
double FloToolsFieldNumber(const Transfer& record, int id) {
    return std::strtod(FloToolBoxField(record, id).text.c_str(), nullptr);
}

// The scale takes the dialog's unit to the stored one, and the product is formed in double before
// it is narrowed: "5" with scale 0.01 is stored as 0.05f.
float Entry(const Transfer& record, int id, double scale = 1.0) {
    return static_cast<float>(FloToolsFieldNumber(record, id) * scale);
}

std::uint8_t FloToolsChecked(const Transfer& record, int id) {
    return FloToolBoxField(record, id).checked ? 1 : 0;
}

// Sets two window items to the same state, for options that are shown at two ids.
void CheckFloToolsPair(int first, int second, bool on) {
    platform::Window& window = platform::mainWindow();
    window.checkItem(first, on);
    window.checkItem(second, on);
}

// The depletion's ks (ml/mg): none, up to far beyond any interaction.
constexpr PhysicalRange kDepletionKs{0.0, 1e10};

// Binds the range to the field at its declaration, since the Apply functions parse the entries
// without checking them again.
platform::ControlTemplate FloToolsField(int id, std::string label, int row, int col,
                                        const PhysicalRange& range) {
    return NumberEdit(EditField(id, std::move(label), row, col), range);
}

// The fit flags are stored as ticked even with the depletion off, unlike those of the drifts.
void ApplyDepletion(const Transfer& r, FluorescenceSignalOptionsRecord& f) {
    f.bJODepletion = FloToolsChecked(r, 401);
    f.fJOS = Entry(r, 414);
    f.fJOD = Entry(r, 413, 1e-7);
    f.fJOAmplitude = Entry(r, 405);
    const double ks = FloToolsFieldNumber(r, 412);
    // The floor keeps log10 away from 0, where it would give minus infinity. An entry of 0 is
    // stored as -8, which Fill prints as "0.00000" and which reads back as 0, so it becomes -8
    // again.
    f.fJOLog10Ks = ks > kLeastKs ? static_cast<float>(std::log10(ks)) : -8.0f;
    f.bFitJOS = FloToolsChecked(r, 404);
    f.bFitJOD = FloToolsChecked(r, 403);
    f.bFitJOAmplitude = FloToolsChecked(r, 402);
    f.bFitJOKs = FloToolsChecked(r, 409);
    platform::mainWindow().checkItem(925, f.bJODepletion != 0);
}

void ApplyGradient(const Transfer& r, FluorescenceSignalOptionsRecord& f) {
    f.bFitMagnification = FloToolsChecked(r, 613);
    f.fMagnificationFactor = Entry(r, 612);
    f.bMagnificationGradient = FloToolsChecked(r, 615);
    CheckFloToolsPair(905, 907, f.bMagnificationGradient != 0);
}

// The fit flags depend on their own drift's switch, so each switch is stored before the flags that
// test it.
void ApplyDrift(const Transfer& r, FluorescenceSignalOptionsRecord& f) {
    f.bLinearDrift = FloToolsChecked(r, 621);
    // A tick at "fit" is dropped when the drift itself is off, so that no parameter of an unused
    // drift is marked for fitting.
    f.bFitLinearDrift = f.bLinearDrift ? FloToolsChecked(r, 620) : 0;
    f.fLinearDriftPerHour = Entry(r, 614, 0.01);
    f.bExpDrift = FloToolsChecked(r, 835);
    f.fExpRatePerHour = Entry(r, 834);
    f.fExpLevel = Entry(r, 450, 0.01);
    f.bFitExpRate = f.bExpDrift ? FloToolsChecked(r, 832) : 0;
    f.bFitExpLevel = f.bExpDrift ? FloToolsChecked(r, 449) : 0;
    // Derived from both switches, so it has to follow them: with only the exponential change
    // ticked, it is 1 and items 909 and 910 are checked.
    f.bSignalDrift = f.bLinearDrift || f.bExpDrift;
    CheckFloToolsPair(909, 910, f.bSignalDrift != 0);
}

void ApplyShadow(const Transfer& r, FluorescenceSignalOptionsRecord& f) {
    f.bFitConeRadius = FloToolsChecked(r, 622);
    f.fShadowConeRadius = Entry(r, 616);
    f.bExcitationShadow = FloToolsChecked(r, 623);
    CheckFloToolsPair(913, 914, f.bExcitationShadow != 0);
}

void ApplyConvolution(const Transfer& r, FluorescenceSignalOptionsRecord& f) {
    f.bFitConvolutionWidth = FloToolsChecked(r, 624);
    f.fConvolutionWidth = Entry(r, 617);
    f.fConvolutionRange = Entry(r, 619);
    f.bRadialConvolution = FloToolsChecked(r, 625);
    CheckFloToolsPair(911, 912, f.bRadialConvolution != 0);
}

// Switching on takes the dialog's power, baseline, fit and show entries as
// well, so that what the user typed with the switch is what is shown.
// Switching off shows the measured data first.
void ApplyNonlinearDetection(const Transfer& r) {
    NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    const bool on = FloToolsChecked(r, 626) != 0;
    const bool wasOn = n.bNonlinearDetection != 0;
    // Switching off returns before the other entries are read, so the stored power, baseline, fit
    // and show settings are not replaced by what the dialog holds.
    if (!on && wasOn) {
        SwitchNonlinearDetectionOff();
        CheckFloToolsPair(906, 908, false);
        return;
    }
    const float power = Entry(r, 618);
    const float baseline = Entry(r, 627);
    const std::uint8_t show = FloToolsChecked(r, 640);
    // The comparison has to come before the assignments below, after which the entries and the
    // state would always agree. The fit box is left out, as it does not count as a change of the
    // shown data.
    const bool changed =
        power != n.fNLDPower || baseline != n.fNLDBaseline || show != n.bShowTransformed;
    n.bFitNLDPower = FloToolsChecked(r, 630);
    n.bShowTransformed = show;
    n.fNLDBaseline = baseline;
    n.fNLDPower = power;
    n.bNonlinearDetection = on ? 1 : 0;
    CheckFloToolsPair(906, 908, on);
    // With detection already on and the same power, baseline and show setting, nothing is set
    // again. With detection off before and after, the entries are only stored.
    if (on && (!wasOn || changed)) {
        SetNonlinearDetection(power, baseline, show != 0);
    }
}

}  // namespace

// The two numbers after a label are the row and column within its group; a "fit" box stands in
// column 1 beside the value it frees.
platform::DialogTemplate FloToolBoxTemplate() {
    platform::DialogTemplate d{
        .id = kFloToolBoxId, .title = "Tools For Fitting Fluorescence AUC data", .controls = {}};
    auto& c = d.controls;
    AddGroup(c, "radial magnification gradient", 0, 0,
             {CheckBox(613, "fit", 1, 1),
              FloToolsField(612, "1+da/dr", 1, 0, kMagnificationGradientRange),
              CheckBox(615, "with radial magnification gradient", 0, 0)});
    AddGroup(c, "magnification change with time", 1, 0,
             {CheckBox(621, "with temporal linear magnification drift", 0, 0),
              CheckBox(620, "fit", 1, 1),
              FloToolsField(614, "drift (% per h)", 1, 0, kMagnificationDriftRange),
              CheckBox(835, "exponential photophysical intensity change", 2, 0),
              FloToolsField(834, "rate per h", 3, 0, kPhotophysicsRateRange),
              FloToolsField(450, "limiting level %", 4, 0, kLimitingSignalLevelRange),
              CheckBox(832, "fit", 3, 1), CheckBox(449, "fit", 4, 1)});
    AddGroup(c, "excitation shadow", 2, 0,
             {CheckBox(622, "fit", 1, 1),
              FloToolsField(616, "cone radius (cm)", 1, 0, kRadialWidthRange),
              CheckBox(623, "with excitation shadow", 0, 0)});
    AddGroup(c, "radial convolution", 0, 1,
             {CheckBox(624, "fit", 1, 1), FloToolsField(617, "width (cm)", 1, 0, kRadialWidthRange),
              FloToolsField(619, "calculate Gaussian within # std", 2, 0, kConvolutionReachRange),
              CheckBox(625, "with radial convolution from detection cone", 0, 0)});
    AddGroup(c, "nonlinear detection", 1, 1,
             {CheckBox(626, "with nonlinear detection", 0, 0),
              FloToolsField(618, "power coefficient d(log(a))/dc", 1, 0, kDetectionPowerRange),
              FloToolsField(627, "baseline for tranform", 2, 0, kSignalRange),
              CheckBox(630, "fit", 1, 1), CheckBox(640, "show transformed", 3, 0)});
    // The s field borrows only the upper end of the general s range and starts at 0.
    AddGroup(
        c, "Johnston-Ogston depletion", 2, 1,
        {CheckBox(401, "with JO depletion", 0, 0),
         FloToolsField(414, "s (S)", 1, 0, {0.0, kSValueRange.high}),
         FloToolsField(413, "D (1e-7 cm^2/s)", 2, 0, kDiffusionRange),
         FloToolsField(405, "amplitude", 3, 0, kConcentrationRange),
         FloToolsField(412, "ks", 4, 0, kDepletionKs), CheckBox(404, "JO s (S)", 1, 1),
         CheckBox(403, "JO D", 2, 1), CheckBox(402, "JO amp", 3, 1), CheckBox(409, "JO ks", 4, 1)});
    AddOkCancel(c);
    return d;
}

// The lookup is bounds-checked, so a record that was not yet cleared or filled throws instead of
// being read past its end.
platform::TransferField& FloToolBoxField(Transfer& record, int controlId) {
    return record.fields.at(FieldIndex(controlId));
}

const platform::TransferField& FloToolBoxField(const Transfer& record, int controlId) {
    return record.fields.at(FieldIndex(controlId));
}

// Replaces the whole list, so a record of another size also ends with kFloToolBoxFields entries.
void ClearFloToolBoxTransfer(Transfer& record) {
    record.fields.assign(kFloToolBoxFields, platform::TransferField{});
}

// Clearing first gives the record its full size, which the two helpers need because they write
// into existing fields.
void FillFloToolBoxTransfer(Transfer& r) {
    ClearFloToolBoxTransfer(r);
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    const NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    const auto check = [&r](int id, std::uint8_t on) { FloToolBoxField(r, id).checked = on != 0; };
    const auto text = [&r](int id, const char* format, double value) {
        FloToolBoxField(r, id).text = FieldText(format, value);
    };
    check(613, f.bFitMagnification);
    text(612, "%.4f", f.fMagnificationFactor);
    check(615, f.bMagnificationGradient);
    check(621, f.bLinearDrift);
    check(620, f.bFitLinearDrift);
    // Undoes the 0.01 that ApplyDrift applies: a stored 0.005 is shown as "0.5000".
    text(614, "%.4f", f.fLinearDriftPerHour * 100.0f);
    check(835, f.bExpDrift);
    text(834, "%.3f", f.fExpRatePerHour);
    text(450, "%.3f", f.fExpLevel * 100.0f);
    check(832, f.bFitExpRate);
    check(449, f.bFitExpLevel);
    check(622, f.bFitConeRadius);
    text(616, "%.4f", f.fShadowConeRadius);
    check(623, f.bExcitationShadow);
    check(624, f.bFitConvolutionWidth);
    text(617, "%.4f", f.fConvolutionWidth);
    text(619, "%.4f", f.fConvolutionRange);
    check(625, f.bRadialConvolution);
    check(626, n.bNonlinearDetection);
    text(618, "%.4f", n.fNLDPower);
    text(627, "%.4f", n.fNLDBaseline);
    check(630, n.bFitNLDPower);
    check(640, n.bShowTransformed);
    check(401, f.bJODepletion);
    text(414, "%.4f", f.fJOS);
    // Undoes the 1e-7 of ApplyDepletion: a stored 6e-7 is shown as "6.0000".
    text(413, "%.4f", f.fJOD * 1e7f);
    text(405, "%.4f", f.fJOAmplitude);
    // A stored log10 of 10 would print as 17 characters, more than the 15 the field takes, so
    // FieldText shows "1e+10".
    text(412, "%.5f", std::pow(10.0, f.fJOLog10Ks));
    check(404, f.bFitJOS);
    check(403, f.bFitJOD);
    check(402, f.bFitJOAmplitude);
    check(409, f.bFitJOKs);
}

// The nonlinear detection comes last, so the other five groups are already stored when it calls
// the functions that switch or set the detection.
void ApplyFloToolBoxTransfer(const Transfer& record) {
    FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    ApplyDepletion(record, f);
    ApplyGradient(record, f);
    ApplyDrift(record, f);
    ApplyShadow(record, f);
    ApplyConvolution(record, f);
    ApplyNonlinearDetection(record);
}
