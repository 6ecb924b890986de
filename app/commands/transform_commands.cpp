// The transform analyses of the Model menu: the van Holde-Weischet transform
// (292), which chooses sedimentation or flotation and the resolution, and
// the extrapolation of ls-g*(s) area fractions (293), which sets its grid,
// fractions and subsets in the parameter vector. Both ask whether the s(app)
// plot follows; Run then analyses the scans.
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/extrapolation_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr const char* kVhwCaption = "Van Holde Weischet Analysis";
constexpr const char* kAreaExtrapolationCaption = "Extrapolate Area Fractions of ls-g*(s)";

bool Yes(const char* question, const char* caption) {
    return platform::messageBox(question, caption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

void AskSedimentationOrFlotation() {
    bVhwFlotation = 0;
    if (!Yes("van Holde-Weischet for sedimentation? ('no' for flotation)", kVhwCaption)) {
        bVhwFlotation = 1;
    }
}

// The number of boundary fractions: the analysis divides no boundary into
// fewer than 4.
bool AskResolution() {
    const NumberField field{.name = "resolution", .low = 4, .high = 1000};
    return EnterCheckedFloat(&platform::mainWindow(), field, &fContiResolution, fContiResolution,
                             true, "enter resolution", kVhwCaption);
}

// Asked in a box captioned with the name of the command that asks.
void AskExtrapolationPlot(const char* caption) {
    bShowLsgExtrapolationPlot = 0;
    if (Yes("show plot with extrapolation of s(app) vs 1/sqrt(time)? \n(switch off by pressing "
            "the ESCAPE key)",
            caption)) {
        bShowLsgExtrapolationPlot = 1;
    }
}

}  // namespace

void TXLAWindow::CmVanHoldeWeischet() {
    if (bModelVanHoldeWeischet && !bLsgAreaExtrapolation) {
        AskSedimentationOrFlotation();
        if (AskResolution()) {
            FreeGsExtrapolationArrays();
            bExtrapolationPlotShown = 0;
        }
        return;
    }
    ResetModelFlags();
    AskSedimentationOrFlotation();
    bModelVanHoldeWeischet = 1;
    // The mark goes with the flag: a Cancel at the resolution below leaves
    // the transform chosen, and choosing it again only asks again.
    platform::mainWindow().checkItem(292, true);
    // The transform fits no noise; the user's choice comes back with the
    // next model.
    ParkNoiseFitsForTheNextModel();
    FitControl.bFitTINoise = 0;
    bFitRINoise = 0;
    // The transform's resolution is asked into the grid's; the next model
    // gets back the one it found.
    ParkResolutionForTheNextModel();
    if (!AskResolution()) {
        return;
    }
    if (bInterferenceData) {
        platform::messageBox(
            "this function is only for absorbance data, \nrecommending "
            "extrapolation of s(app) vs 1/sqrt(time) for interference data",
            kVhwCaption);
    }
    AskExtrapolationPlot(kVhwCaption);
}

void TXLAWindow::CmExtrapolateLsgAreas() {
    if (bLsgAreaExtrapolation) {
        return;
    }
    platform::messageBox(
        "Please Note: This model has not been fully examined for the properties and stability. "
        "In my hands it appeared somewhat sensitive to starting conditions and seemed sometimes "
        "unstable.  Best results were obtained by manual jitter alignment and switching off RI "
        "noise, using data with both solvent and solution plateau.  Please see the helpfile for "
        "details. In general, I found the c(s) method to give generally better results. \nP.S.",
        "ATTENTION", {.icon = platform::Icon::Stop});
    ResetModelFlags();
    bModelVanHoldeWeischet = 1;
    bLsgAreaExtrapolation = 1;
    bModelContinuous = 1;
    ParkResolutionForTheNextModel();
    ParkConfidenceLevelForTheNextModel();
    float* slot = ModelParams.pValue;
    slot[1] = 1.0f;
    slot[5] = 10.0f;
    slot[9] = 50.0f;
    slot[11] = float(nGsFractions);
    slot[2] = 0.68f;
    slot[3] = float(nScansPerSubset);
    fConfidenceLevel = 0.9f;
    platform::mainWindow().checkItem(293, true);
    // One regularization at a time; both come back with the next model.
    VELMOR_PARK_FOR_THE_NEXT_MODEL(bRegShowBoth);
    bRegShowBoth = 0;
    AskExtrapolationPlot(kAreaExtrapolationCaption);
}
