// The c(M) variants with prior knowledge: an invariant D (the distribution
// becomes one of buoyant masses), a power law s(M) and a vbar(M) relation.
// Each selects c(M) through the base step and then its own relation, taking
// its range and slots by the switch rule; a relation whose values the user
// does not give is switched off again, leaving plain c(M).
#include <cmath>

#include "app/commands/conti_model_switch.h"
#include "app/commands/model_selection.h"
#include "app/window/txla_window.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"

namespace {

constexpr double kLargestScale = 1e9;

// A double asked through the float prompt: false when cancelled.
bool EnterDouble(double& value, const char* prompt) {
    float entry = 0;
    if (!EnterFloat(&entry, static_cast<float>(value), true, prompt, "")) {
        return false;
    }
    value = entry;
    return true;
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
    platform::messageBox("distribution will be c(Mbuoyant)", "");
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
    const bool gotA = EnterDouble(a, "Using power-law s(M) = a*M^b. Enter a:");
    const bool gotB = EnterDouble(b, "Using power-law s(M) = a*M^b. Enter b:");
    // A non-positive a gives every grid point s <= 0 and D <= 0, which no
    // kernel can be computed for: such an entry counts as missing.
    if (!gotA || !gotB || !(a > 0) || !std::isfinite(a) || !std::isfinite(b)) {
        platform::messageBox("information missing, switching off s(M)", "");
        bModelPowerLaw = 0;
        CheckItem(278, false);
        return;
    }
    platform::messageBox("using power law s(M) \n(disregard f/f0 and viscosity entry)", "");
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
    platform::messageBox("using vbar(M)= v0 + a*[(M/10^s)]^1/3", "");
    double v0 = dVbarOfMOffset;
    double a = dVbarOfMIncrement;
    double scale = iVbarOfMScale;
    // The scale is a whole power of ten; one beyond any int is no answer.
    if (!EnterDouble(v0, "Enter zero offset v0 (M=0):") || !EnterDouble(a, "Enter increment a:") ||
        !EnterDouble(scale, "Enter M-scale s:") || !(std::fabs(scale) < kLargestScale)) {
        platform::messageBox("information missing, switching off vbar(M)", "");
        bModelVbarM = 0;
        CheckItem(279, false);
        return;
    }
    platform::messageBox("using vbar(M) relationship \n(disregard vbar entry)", "");
    dVbarOfMOffset = v0;
    dVbarOfMIncrement = a;
    iVbarOfMScale = static_cast<int>(scale);
}
