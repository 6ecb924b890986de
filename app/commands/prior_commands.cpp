// "Use Prior Probabilities" (529), the f/f0 prior's Gaussians and the QZ
// prior import.
#include "app/commands/prior_commands.h"

#include "app/dialogs/prior_dialog.h"
#include "app/window/txla_window.h"
#include "distributions/distribution_state.h"
#include "distributions/prior_settings.h"
#include "distributions/qz_prior.h"
#include "numerics/error_box.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_flags.h"

std::uint8_t bPriorPeaksToDialog = 0;
int nDialogPeaks = 0;

namespace {

constexpr const char* kPriorCaption = "REGULARIZATION";
// The user sees and enters the enhancement 1000 times larger than it is stored: an answer of 50 is
// kept as 0.05.
constexpr float kEnhancementScale = 1000.0f;

bool YesToPrior(const char* question) {
    return platform::messageBox(question, kPriorCaption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

// One value of a Gaussian; false on Cancel or 0.
bool AskPriorValue(const char* prompt, const NumberField& field, float shown, float& answer) {
    // The answer is compared with 0 only after the entry was accepted, so a Cancel never depends
    // on what the variable holds.
    return EnterCheckedFloat(nullptr, field, &answer, shown, true, prompt, kPriorCaption) &&
           answer != 0;
}

// A frictional ratio and a width within the ratios of real particles, an
// enhancement within a millionfold; 0 ends the Gaussians.
const NumberField kPosition{.name = "the f/f0 value", .low = 0, .high = kFrictionalRatioRange.high};
const NumberField kPriorWidth{.name = "the width", .low = 0, .high = kFrictionalRatioRange.high};
const NumberField kEnhancement{.name = "the enhancement", .low = 0, .high = 1e6};

// Each value is stored as soon as it is accepted, so a Cancel at the width leaves the new position
// behind; the caller has to clear the Gaussian when this returns false. Answers of 1.2, 0.2 and 50
// are stored as 1.2, 0.1 and 0.05, and are offered again as 1.2, 0.2 and 50.
bool AskGaussian(int j) {
    float position = 0, width = 0, enhancement = 0;
    if (!AskPriorValue("at (f/f0)-value", kPosition, float(pFf0GaussPosition[j]), position)) {
        return false;
    }
    pFf0GaussPosition[j] = position;
    if (!AskPriorValue("width ", kPriorWidth, float(2 * pFf0GaussHalfWidth[j]), width)) {
        return false;
    }
    pFf0GaussHalfWidth[j] = width / 2;
    if (!AskPriorValue("enhancement (default 10-100) ", kEnhancement,
                       float(kEnhancementScale * pFf0GaussEnhancement[j]), enhancement)) {
        return false;
    }
    pFf0GaussEnhancement[j] = enhancement / kEnhancementScale;
    return true;
}

void ClearGaussian(int j) {
    pFf0GaussPosition[j] = pFf0GaussHalfWidth[j] = pFf0GaussEnhancement[j] = 0;
}

}  // namespace

void AskFf0PriorGaussians() {
    // The prior is off until the question is answered, so a No leaves it off, with the stored
    // Gaussians untouched.
    bPriorFf0Enabled = 0;
    if (!YesToPrior("assemble prior p(f/f0) from Gaussians?")) {
        return;
    }
    bPriorFf0Enabled = 1;
    bool stopped = false;
    for (int j = 1; j <= nPriorPeaks; ++j) {
        // Once stopped is true the || no longer calls AskGaussian, and the loop only clears. A
        // Cancel at Gaussian 3 keeps 1 and 2 and empties 3 up to nPriorPeaks.
        stopped = stopped || !AskGaussian(j);
        if (stopped) {
            ClearGaussian(j);
        }
    }
    // A Cancel at the first Gaussian arrives here with three zeros, so the prior does not stay on
    // without a peak.
    if (pFf0GaussPosition[1] == 0 || pFf0GaussHalfWidth[1] == 0 || pFf0GaussEnhancement[1] == 0) {
        ClearGaussian(1);
        bPriorFf0Enabled = 0;
    }
}

void TXLAWindow::CmUsePriorProbabilities() {
    RunPriorParamsDialog(*this);
    // For the other models bPriorEnabled keeps the value it has after the dialog.
    if (ModelIsTwoDimensional()) {
        bPriorEnabled = YesToPrior("use prior probability?") ? 1 : 0;
        AskFf0PriorGaussians();
    }
    // The one menu item stands for both priors and is checked if either is on.
    platform::mainWindow().checkItem(529, bPriorEnabled || bPriorFf0Enabled);
    if (bPriorEnabled) {
        bPriorFromPeaks = 0;
    }
}

bool TXLAWindow::ImportQzPrior() {
    // The continuous flag alone is not enough, as it can be set together with the flags of the
    // variants; each of those refuses the import before the file is touched.
    if (!bModelContinuous || bModelVanHoldeWeischet || bModelHybrid || bModelLsgStarPlusDiscrete ||
        bModelElectroLsgV || bModelZoneLsgStar || ModelIsTwoDimensional() || bModelLsGStar) {
        ErrorBox("Error: Importing QZ Prior requires c(s) model to be active", 0);
        return false;
    }
    return ImportQzPriorFile(szPriorFileName);
}
