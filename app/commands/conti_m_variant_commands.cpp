// The c(M) variants with prior knowledge: an invariant D (the distribution
// becomes one of buoyant masses), a power law s(M) and a vbar(M) relation.
// Each selects c(M) through the base step and then its own relation, taking
// its range and slots by the switch rule; a relation whose values the user
// does not give is switched off again, leaving plain c(M).
#include <cmath>
#include <cstdint>

#include "app/commands/conti_model_switch.h"
#include "app/commands/model_selection.h"
#include "app/window/txla_window.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"

namespace {

// A double asked through the float prompt under the caption, checked against
// the field when one is given: false when cancelled.
bool EnterDouble(double& value, const char* prompt, const char* caption,
                 const NumberField* field = nullptr) {
    float entry = 0;
    const bool entered = field
                             ? EnterCheckedFloat(nullptr, *field, &entry, static_cast<float>(value),
                                                 true, prompt, caption)
                             : EnterFloat(&entry, static_cast<float>(value), true, prompt, caption);
    if (!entered) {
        return false;
    }
    value = entry;
    return true;
}

// vbar(M) = v0 + a (M / 10^s)^(1/3): v0 is a partial specific volume, a
// changes it by no more than a partial specific volume per step of the cube
// root, and the scale is a whole power of ten that brings masses from 1 Da
// to 1e13 Da to the order of 1.
constexpr NumberField kVbarOffsetField = PhysicalField("the zero offset v0", kVbarRange);
constexpr NumberField kVbarIncrementField{
    .name = "the increment a", .low = -kVbarRange.high, .high = kVbarRange.high};
// The captions of the boxes of the power-law and vbar(M) variants.
constexpr const char* kPowerLawCaption = "power law s(M)";
constexpr const char* kVbarOfMCaption = "vbar(M)";
constexpr NumberField kMassScaleField{.name = "the M-scale s", .low = -30, .high = 30};

// The relation of the variant switched off again, leaving plain c(M).
void SwitchOffRelation(std::uint8_t& flag, int item) {
    flag = 0;
    CheckItem(item, false);
}

}  // namespace

void TXLAWindow::CmModelCMInvariantD() {
    const ContiModelValues left = LeaveContiModel();
    if (RefusedForDlsData() || !ContinuousBaseStep()) {
        return;
    }
    bModelCMInvariantD = 1;
    bModelContiV = 0;
    EnterContiModel(left);
    CheckItem(277, true);
    platform::messageBox("distribution will be c(Mbuoyant)", "c(Mbuoyant)");
}

void TXLAWindow::CmModelPowerLawSM() {
    const ContiModelValues left = LeaveContiModel();
    if (RefusedForDlsData() || !ContinuousBaseStep()) {
        return;
    }
    bModelPowerLaw = 1;
    EnterContiModel(left);
    CheckItem(278, true);
    double a = dPowerLawA;
    double b = dPowerLawB;
    // A Cancel ends the command with plain c(M), asking and saying nothing more.
    if (!EnterDouble(a, "Using power-law s(M) = a*M^b. Enter a:", kPowerLawCaption) ||
        !EnterDouble(b, "Using power-law s(M) = a*M^b. Enter b:", kPowerLawCaption)) {
        SwitchOffRelation(bModelPowerLaw, 278);
        return;
    }
    // A non-positive a gives every grid point s <= 0 and D <= 0, which no
    // kernel can be computed for: such an entry counts as missing.
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(b)) {
        platform::messageBox("information missing, switching off s(M)", kPowerLawCaption);
        SwitchOffRelation(bModelPowerLaw, 278);
        return;
    }
    platform::messageBox("using power law s(M) \n(disregard f/f0 and viscosity entry)",
                         kPowerLawCaption);
    dPowerLawA = a;
    dPowerLawB = b;
}

void TXLAWindow::CmModelCMVbarPrior() {
    const ContiModelValues left = LeaveContiModel();
    if (RefusedForDlsData() || !ContinuousBaseStep()) {
        return;
    }
    bModelVbarM = 1;
    EnterContiModel(left);
    CheckItem(279, true);
    platform::messageBox("using vbar(M)= v0 + a*[(M/10^s)]^1/3", kVbarOfMCaption);
    double v0 = dVbarOfMOffset;
    double a = dVbarOfMIncrement;
    int scale = iVbarOfMScale;
    // Values out of their fields are asked for again; a Cancel ends the
    // command with plain c(M), asking and saying nothing more.
    if (!EnterDouble(v0, "Enter zero offset v0 (M=0):", kVbarOfMCaption, &kVbarOffsetField) ||
        !EnterDouble(a, "Enter increment a:", kVbarOfMCaption, &kVbarIncrementField) ||
        !EnterCheckedCount(nullptr, kMassScaleField, &scale, scale,
                           "Enter M-scale s:", kVbarOfMCaption)) {
        SwitchOffRelation(bModelVbarM, 279);
        return;
    }
    platform::messageBox("using vbar(M) relationship \n(disregard vbar entry)", kVbarOfMCaption);
    dVbarOfMOffset = v0;
    dVbarOfMIncrement = a;
    iVbarOfMScale = scale;
}
