// Entering and leaving the M* display (see equilibrium/mstar_display.h).
#include "equilibrium/mstar_display.h"

#include "data/common_grid.h"
#include "data/scan_file.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_compute.h"
#include "equilibrium/mstar_hooks.h"
#include "equilibrium/mstar_plots.h"
#include "equilibrium/mstar_state.h"
#include "numerics/formatted_text.h"
#include "platform/ui.h"
#include "state/model_params.h"

// The hooks may be left empty: each one is tested before it is called, and an absent
// cofMModelSelected counts as no c(M) model.
MstarHookTable MstarHooks;

namespace {

void RequestRedraw() {
    if (MstarHooks.requestRedraw) {
        MstarHooks.requestRedraw();
    }
}

}  // namespace

void StartMstarTransformation() {
    const bool cofMModel = MstarHooks.cofMModelSelected && MstarHooks.cofMModelSelected();
    // Asked only on a repeated entry with smoothing still off; a yes stays in force for later
    // entries, without a further question.
    if (!bCofMSmoothing && bMstarEntered && cofMModel) {
        const platform::Answer answer = platform::messageBox(
            "use c(M) smoothing?", "M* transformation", {.buttons = platform::Buttons::YesNo});
        bCofMSmoothing = answer == platform::IdYes ? 1 : 0;
    }
    bMstarEntered = 1;
    bEqDisplayActive = 1;
    bMstarView = 1;
    // False means that entry must not go on here: after a switch-off of smoothing, the nested
    // entry has already built the display.
    if (!BuildMstarSignalPlot()) {
        return;
    }
    BuildMstarPlot();
    BuildLncPlot();
    BuildMwappPlot();
    // The buttons must exist before the results are computed, because ComputeMstarResults ends by
    // writing its values into their texts.
    CreateMstarButtons();
    ComputeMstarResults();
    RequestRedraw();
}

// Leaves bMstarEntered and bCofMSmoothing as they are, so the next entry counts as a repeated one.
void EndMstarTransformation() {
    FreeMstarButtons();
    FreeMwappPlot();
    FreeLncPlot();
    FreeMstarPlot();
    FreeMstarSignalPlot();
    bEqDisplayActive = 0;
    bMstarView = 0;
    bMstarPointsChanged = 0;
    RequestRedraw();
}

void SwitchOffCofMSmoothing() {
    FreeMstarSignalPlot();
    bMstarPointsChanged = 0;
    bCofMSmoothing = 0;
    // Cleared so that the entry below doesn't ask about smoothing again, which could switch it
    // straight back on.
    bMstarEntered = 0;
    StartMstarTransformation();
}

bool MstarDisplayShown() {
    return bEqDisplayActive || bMstarView;
}

MstarResultTexts FormatMstarResults(int i) {
    MstarResultTexts texts;
    texts.mwavg = FormattedText("Mwavg(%d) = %.1f (kDa)", i, pMstarMwavg[i]);
    if (!bCofMSmoothing) {
        texts.line = FormattedText("linear fit to lnc(r^2)(%d) --> %.1f (kDa)", i, pMstarMlin[i]);
    }
    // With radial-invariant noise each scan has its own baseline, shown as 0.0000 while pRINoise
    // is null; otherwise all scans share one.
    texts.baseline = bFitRINoise
                         ? FormattedText("Baseline(%d) = %.4f", i, pRINoise ? pRINoise[i] : 0.0f)
                         : FormattedText("Baseline = %.4f", Baseline.fValue);
    texts.a0 = FormattedText(bInterferenceData ? "Ja(%d) = %.4f" : "A0(%d) = %.4f", i, pMstarA0[i]);
    return texts;
}
