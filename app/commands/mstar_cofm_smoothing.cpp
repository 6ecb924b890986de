// c(M) smoothing of the M* display (see app/commands/mstar_cofm_smoothing.h).
#include "app/commands/mstar_cofm_smoothing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/commands/model_selection.h"
#include "app/window/mstar_window.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_state.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/scoped_value.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

constexpr const char* kCaption = "M* transformation";
constexpr float kChiSquareRatio = 1.01f;

// The molar-mass range (Da) to offer: half the smallest and twice the largest
// Mwavg of the scans (kDa, rounded down), or the current grid when a scan has
// no positive Mwavg; the answers in order.
std::pair<float, float> AskMassRange() {
    float low = std::floor(0.5f * *std::min_element(pMstarMwavg.begin() + 1, pMstarMwavg.end()));
    float high = std::floor(2.0f * *std::max_element(pMstarMwavg.begin() + 1, pMstarMwavg.end()));
    const bool positive =
        std::all_of(pMstarMwavg.begin() + 1, pMstarMwavg.end(), [](float m) { return m > 0.0f; });
    if (!positive) {
        low = fContiMin / 1000.0f;
        high = fContiMax / 1000.0f;
    }
    platform::Window* window = &platform::mainWindow();
    constexpr NumberField lowField{
        .name = "min Mw", .low = kMolarMassRange.low / 1000, .high = kMolarMassRange.high / 1000};
    constexpr NumberField highField{
        .name = "max Mw", .low = kMolarMassRange.low / 1000, .high = kMolarMassRange.high / 1000};
    EnterCheckedFloat(window, lowField, &low, low, true, "min Mw (kDa)", kCaption);
    EnterCheckedFloat(window, highField, &high, high, true, "max Mw (kDa)", kCaption);
    if (low > high) {
        std::swap(low, high);
    }
    return {low * 1000.0f, high * 1000.0f};
}

// The baseline of the run: per-scan baselines fitted again, or the user's
// choice between a floated and a fixed common baseline (the display's
// per-scan baselines taken over as fixed values).
void ChooseBaseline() {
    if (nScans > 1 && bFitRINoise) {
        platform::messageBox("recalculating individual baselines from c(M)", kCaption);
        return;
    }
    const bool floated =
        platform::messageBox("determine Baseline from c(M)?", kCaption,
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
    Baseline.bFloated = ModelParams.pFloated[kBaselineSlot] = floated ? 1 : 0;
    bLinearBaseline = floated ? 1 : 0;
    if (floated) {
        return;
    }
    ModelParams.pValue[kBaselineSlot] = Baseline.fValue;
    if (bFitRINoise) {
        for (int i = 1; i <= nScans && pRINoise; ++i) {
            pRINoise[i] = ppBaselineCurveY[i][1];
        }
        bFitRINoise = 0;
    }
}

void SelectSecondDerivativeRegularization(platform::Window& frame) {
    bRegTikhonov = 1;
    frame.checkItem(294, true);
    bRegMaxEnt = 0;
    frame.checkItem(295, false);
    bRegShowBoth = 0;
    frame.checkItem(642, false);
    fConfidenceLevel = fContiConfidenceLevel = kChiSquareRatio;
    ModelParams.pValue[2] = kChiSquareRatio;
    KeepModelSlots();
}

}  // namespace

void RunCofMSmoothing(TXLAWindow& window) {
    platform::Window& frame = platform::mainWindow();
    const bool askRange = bAskCofMRange && static_cast<int>(pMstarMwavg.size()) == nScans + 1;
    const std::pair<float, float> range =
        askRange ? AskMassRange() : std::pair<float, float>{fContiMin, fContiMax};
    if (nScans == 1) {
        FitControl.bFitTINoise = 0;
    }
    ChooseBaseline();
    LeaveMstarDisplay();
    window.CmModelContiM();
    fContiMin = range.first;
    fContiMax = range.second;
    CopyContiRangeToSlots();
    SelectSecondDerivativeRegularization(frame);
    {
        // The Run or Fit asks nothing; batch mode and the noise choice are
        // given back however it ends, a failure included.
        const ScopedValue batch(bBatchMode, std::uint8_t{1});
        const ScopedValue<std::uint8_t> riNoise(bFitRINoise);
        bAbortComputation = 0;
        frame.setCursor(platform::Cursor::Wait);
        if (nScans == 1) {
            window.CmRun();
        } else {
            Bottom.bFloated = ModelParams.pFloated[kBottomSlot] = 1;
            window.CmFit();
        }
        CalculateRmsd();
    }
    frame.setCursor(platform::Cursor::Arrow);
    window.RequestRedraw();
    bMstarPointsChanged = 0;
    bCofMSmoothing = 1;
    bMstarEntered = 0;
    EnterMstarDisplay(window);
}
