// The Display commands that subtract the fitted systematic noise from the
// loaded scans (and put the TI noise back), and "Data Range", which zooms the
// data plot onto the fitted region.
#include <algorithm>

#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/noise_subtraction.h"
#include "numerics/key_polling.h"
#include "platform/ui.h"
#include "plot/data_plot_zoom.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

namespace {

// Margins of the data range: cm beside meniscus and fit range, signal units
// above and below the data.
constexpr float kRangeMarginX = 0.01f;
constexpr float kRangeMarginY = 0.1f;

// Shows the on-screen "remove TI and RI" button pressed for a moment, so that
// Ctrl+N looks like a click on it.
void FlashRemoveNoiseButton() {
    if (!pRemoveNoiseButton) {
        return;
    }
    constexpr double kPressedSeconds = 0.1;
    pRemoveNoiseButton->Toggle();
    pRemoveNoiseButton->Show(platform::mainWindow());
    WaitSeconds(kPressedSeconds);
    pRemoveNoiseButton->Toggle();
    pRemoveNoiseButton->Show(platform::mainWindow());
}

// Explains a subtraction when wizard messages are on, except during the
// real-time update.
void ShowNoiseNote(const char* text) {
    if (bWizardMessages && !bRealtimeUpdate) {
        platform::messageBox(text, "ATTENTION");
    }
}

}  // namespace

void TXLAWindow::CmSubtractTiNoise() {
    if (!FitControl.bFitTINoise) {
        SayCannotAct("Subtract Calculated TI Noise", kNoTiNoise);
        return;
    }
    ShowNoiseNote(
        "This operation subtracts the current calculated TI noise from the raw data.\nThis is "
        "for presentation purpose, the analysis is invariant to this.\nHowever, all subsequent "
        "analyses must include TI noise calculation, otherwise a bias is introduced.");
    SubtractTINoise();
    platform::mainWindow().invalidate(true);
}

void TXLAWindow::CmRestoreTiNoise() {
    if (!FitControl.bFitTINoise) {
        SayCannotAct("Restore Original TI Noise", kNoTiNoise);
        return;
    }
    RestoreTINoise();
    platform::mainWindow().invalidate(true);
}

void TXLAWindow::CmSubtractRiNoise() {
    if (!bFitRINoise) {
        SayCannotAct("Subtract Calculated RI Noise", kNoRiNoise);
        return;
    }
    ShowNoiseNote(
        "This operation subtracts the current calculated RI noise from the raw data.\nThis is "
        "for presentation purpose, the analysis is invariant to this.\nHowever, all subsequent "
        "analyses must include RI noise (jitter) calculation, otherwise a bias is introduced.");
    SubtractRINoise();
    platform::mainWindow().invalidate(true);
}

void TXLAWindow::CmSubtractAllNoise() {
    if (nScans < 1 || !bFitRINoise) {
        // The real-time update subtracts after each reload: no noise, no word.
        if (!bRealtimeUpdate) {
            const char* const notFitted = FitControl.bFitTINoise ? kNoRiNoise : kNoNoise;
            SayCannotAct("Subtract All Systematic Noise", notFitted);
        }
        return;
    }
    FlashRemoveNoiseButton();
    ShowNoiseNote(
        "This operation subtracts the current calculated systematic (TI and RI) noise from the "
        "raw data.\nThis is for presentation purpose, the analysis is invariant to this.\nHowever, "
        "all subsequent analyses must include TI and RI noise (jitter) calculation, otherwise a "
        "bias is introduced.");
    SubtractAllSystematicNoise();
    platform::mainWindow().invalidate(true);
}

void TXLAWindow::CmDataRange() {
    if (nScans < 1 || nGridPoints < 1) {
        SayCannotAct("Data Range", kNoDataLoaded);
        return;
    }
    const int first = std::clamp(iGridFitFirst, 1, nGridPoints);
    const int last = std::clamp(iGridFitLast, first, nGridPoints);
    float low = ppGridData[piScanOrder[1]][first], high = low;
    for (int p = 1; p <= nScans; ++p) {
        const float* row = ppGridData[piScanOrder[p]];
        for (int k = first; k <= last; ++k) {
            low = std::min(low, row[k]);
            high = std::max(high, row[k]);
        }
    }
    ShowDataRange(Meniscus.fValue - kRangeMarginX, pGridRadius[last] + kRangeMarginX,
                  low - kRangeMarginY, high + kRangeMarginY);
    platform::mainWindow().invalidate(true);
}
