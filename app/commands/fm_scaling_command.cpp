// "f(M) vs M (with scaling law)": c(M) whose sedimentation coefficients
// follow a scaling law s = Ks M^b, selected through its row of the variant
// table. The distribution plot stays hidden until the next Run or Fit. A new
// calibration of the law may be entered at once, and the model is
// regularized by Tikhonov-Phillips.
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/commands/power_law_calibration.h"
#include "app/window/txla_window.h"
#include "platform/ui.h"
#include "state/preference_settings.h"

void TXLAWindow::CmModelFMScalingLaw() {
    if (SelectContiSVariant(887) != VariantOutcome::Selected) {
        return;
    }
    // The model's regularization is set, and said, before the calibration,
    // which a Cancel may end.
    if (!bRegTikhonov && !bRegShowBoth) {
        // c(s), entered from this model by a change of flags alone, gets the
        // regularization back that the model found.
        VELMOR_PARK_FOR_THE_NEXT_MODEL(bRegTikhonov);
        VELMOR_PARK_FOR_THE_NEXT_MODEL(bRegMaxEnt);
        SwitchToTikhonovWithNote("f(M) vs M (with scaling law)");
    }
    constexpr const char* kCaption = "C(M) POWERLAW";
    if (platform::messageBox("enter new s(M) power-law calibration?", kCaption,
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes &&
        CalibrateCofMPowerLaw(*this) == CalibrationOutcome::Failed) {
        platform::messageBox("sorry, s(M) power-law calibration failed!", kCaption);
    }
}
