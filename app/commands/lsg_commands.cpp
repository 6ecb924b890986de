// The ls-g*(s) model commands: ls-g*(s) itself (288), ls-g*(s) with one
// discrete Lamm-equation component (539) and the hybrid of c(s) and ls-g*(s)
// (950). They take the second-derivative regularization, a confidence level
// of one standard deviation and the scans' w^2t time base, in which the
// non-diffusing boundaries of ls-g*(s) are exact.
#include "app/commands/conti_model_switch.h"
#include "app/commands/conti_s_variants.h"
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "data/speed_steps.h"
#include "data/time_base.h"
#include "fitting/model_params_transfer.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr float kLsgConfidenceLevel = 0.683f;
constexpr float kLsgResolution = 100;
// The caption of the regularization note of the ls-g*(s) models themselves.
constexpr const char* kLsgNoteCaption = "ls-g(s)";
constexpr float kHybridResolution = 101;

// "times from w^2t" on, saying so, unless it is on already, a rotor-speed
// profile gives the times or the data are light-scattering or
// electrophoresis measurements;
// true when it was switched on. The next model switches it off again and
// gets back the simulated rotor acceleration, which it replaces.
bool SwitchOnTimeBase() {
    if (bTimesFromW2t || bUseSpeedSteps || bDlsData || bAltScanFormat) {
        return false;
    }
    VELMOR_PARK_FOR_THE_NEXT_MODEL(bRampRotorSpeed);
    SwitchOnTimesFromW2t();
    platform::messageBox("switching on times from w^2t option", "TIMES FROM W^2T");
    return true;
}

// The discrete component in slots 10 and 6: its M and s.
void PresetLsgDiscreteComponent() {
    ModelParams.pValue[10] = fDiscreteM;
    ModelParams.pValue[6] = fDiscreteS;
}

}  // namespace

void SetLsgGrid() {
    // The ls-g*(s) models' own confidence level and resolution; the next
    // model gets back those they found.
    ParkConfidenceLevelForTheNextModel();
    ParkResolutionForTheNextModel();
    ModelParams.pValue[2] = fContiConfidenceLevel = fConfidenceLevel = kLsgConfidenceLevel;
    ModelParams.pValue[9] = fContiResolution = kLsgResolution;
}

void FixLsgVariantParams() {
    // The species mirror the slots the ls-g*(s) set-up wrote before they are
    // collected again, fixed.
    ApplyModelParams();
    FixAllParams();
    // Slots 11 and 12 hold the frictional ratio and the buffer viscosity in
    // the continuous models: zeroing them would leave a viscosity of 0 in
    // the solution constants at the next Run. Only the slots without a
    // quantity of these models are cleared.
    ModelParams.pValue[10] = 0;
    SetLsgGrid();
}

void SwitchToTikhonov() {
    bRegTikhonov = 1;
    CheckItem(294, true);
    bRegMaxEnt = 0;
    CheckItem(295, false);
}

void SwitchToTikhonovWithNote(const char* model) {
    platform::messageBox("Please Note: Switching now to Tikhonov-Phillips Regularization", model);
    SwitchToTikhonov();
}

bool TXLAWindow::LsgBaseStep(std::uint8_t& tikhonovBefore) {
    tikhonovBefore = bRegTikhonov;
    const std::uint8_t quiet = bQuietRegularizationSwitch;
    bQuietRegularizationSwitch = 1;
    const bool done = ContinuousBaseStep();
    bQuietRegularizationSwitch = quiet;
    if (tikhonovBefore && !bRegTikhonov) {
        SwitchToTikhonov();
    }
    return done;
}

void TXLAWindow::CmModelLsgStar() {
    SelectLsgStar(kLsgNoteCaption, nullptr);
}

bool TXLAWindow::SelectLsgStar(const char* model, std::uint8_t* builtOn) {
    if (RefusedForDlsData()) {
        return false;
    }
    const ContiModelValues left = LeaveContiModel();
    std::uint8_t tikhonovBefore = 0;
    if (!LsgBaseStep(tikhonovBefore)) {
        return false;
    }
    if (bRegMaxEnt) {
        SwitchToTikhonovWithNote(model);
    }
    if (SwitchOnTimeBase()) {
        bAutoTimesFromW2t = 1;
    }
    bModelLsGStar = 1;
    bModelContinuousInS = 1;
    // A model built on ls-g*(s) is entered with its own row.
    if (builtOn != nullptr) {
        *builtOn = 1;
    }
    SetLsgGrid();
    EnterContiModel(left);
    CheckItem(288, true);
    CheckItem(235, false);
    return true;
}

void TXLAWindow::CmModelLsgStarPlusDiscrete() {
    if (RefusedForDlsData()) {
        return;
    }
    const ContiModelValues left = LeaveContiModel();
    std::uint8_t tikhonovBefore = 0;
    if (!LsgBaseStep(tikhonovBefore)) {
        return;
    }
    if (!tikhonovBefore && !bRegShowBoth) {
        SwitchToTikhonovWithNote(kLsgNoteCaption);
    }
    // As for ls-g*(s), the time base switched on here is switched off again
    // when another model is chosen.
    if (SwitchOnTimeBase()) {
        bAutoTimesFromW2t = 1;
    }
    bModelLsgStarPlusDiscrete = 1;
    bModelContinuousInS = 1;
    SetLsgGrid();
    EnterContiModel(left);
    PresetLsgDiscreteComponent();
    KeepModelSlots();
    CheckItem(539, true);
    CheckItem(235, false);
}

void TXLAWindow::CmModelHybridCsLsg() {
    if (!bModelHybrid) {
        const std::uint8_t quiet = bQuietRegularizationSwitch;
        bQuietRegularizationSwitch = 1;
        const VariantOutcome setUp = SelectContiSVariant(870, &bModelHybrid);
        bQuietRegularizationSwitch = quiet;
        if (setUp == VariantOutcome::Ended) {
            return;
        }
        // From its own set-up model the hybrid is entered by the rule all
        // the same: 870 is the model left.
        if (setUp == VariantOutcome::AlreadySelected) {
            const ContiModelValues left = LeaveContiModel();
            bModelHybrid = 1;
            EnterContiModel(left);
        }
        CheckItem(870, false);
        bModelBimodalPlusDiscrete = 0;
        ModelParams.pFloated[6] = 0;
        SwitchToTikhonov();
        ParkResolutionForTheNextModel();
        ModelParams.pValue[9] = fContiResolution = kHybridResolution;
        bDiscreteMFloated = bDiscreteSFloated = 0;
        DiscreteSpecies.pConcFloated[2] = DiscreteSpecies.pSFloated[2] = 0;
        ModelParams.pFloated[10] = 0;
        bHybridDiscreteComponent = 0;
    }
    bModelHybrid = 1;
    CheckItem(950, true);
    ModelParams.pValue[10] = fDiscreteM;
    ModelParams.pValue[6] = fDiscreteS;
    KeepModelSlots();
}
