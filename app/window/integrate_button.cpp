// The integration button of the distribution plot and its action
// (app/window/integrate_button.h).
#include "app/window/integrate_button.h"

#include "app/commands/integration_ranges.h"
#include "app/window/modal_message.h"
#include "app/window/peak_labels.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

// Null while no button exists, which the toggle, show and reset functions below take as a reason
// to do nothing.
std::unique_ptr<CScreenButton> pIntegrateButton;
bool bIntegrationRangeRequested = false;

// An existing button is left untouched, with its old size and state, so a button for a new client
// size needs DeleteIntegrateButton first.
void CreateIntegrateButton() {
    if (pIntegrateButton) {
        return;
    }
    // The height and width are standard sizes in window pixels, turned into
    // the logical units the plot's edges are given in, as the noise buttons'
    // are: on a window smaller than 1400 x 1000 the button keeps the logical
    // size its "select range" label needs.
    const float h = ButtonLogicalY(0.018f * static_cast<float>(nClientHeight) + 10.0f);
    // At a client width of 1400 this asks for 30 + 50 = 80 window pixels, and at a height of 1000
    // the line above asks for 18 + 10 = 28.
    const float w = ButtonLogicalX(30.0f * static_cast<float>(nClientWidth) / 1400.0f + 50.0f);
    const float r = static_cast<float>(CurrentPlots.iPlotRight) * PlotAspectFactor - 10.0f;
    const float top = static_cast<float>(iDistPlotTop);
    auto button = std::make_unique<CScreenButton>();
    button->iType = CScreenButton::ToggleButton;
    button->crFaceOn = platform::rgb(255, 150, 150);
    // The edges go in as top, left, bottom, right. The bottom lies 2 units above the plot's top
    // edge, and the button extends leftwards from r, so a wider one never passes the right end.
    button->SetRect(top - 1.0f - h, r - w, top - 2.0f, r);
    button->SetTexts("integrate", 10, "select range", 13);
    button->Render();
    pIntegrateButton = std::move(button);
}

void DeleteIntegrateButton() {
    pIntegrateButton.reset();
}

void ToggleIntegrateButton() {
    if (pIntegrateButton) {
        pIntegrateButton->Toggle();
    }
}

void ShowIntegrateButton() {
    if (pIntegrateButton) {
        pIntegrateButton->Show(platform::mainWindow());
    }
}

void ResetIntegrateButton() {
    // Testing bOn first makes a repeated reset harmless, since a bare Toggle would switch an idle
    // button to "select range".
    if (pIntegrateButton && pIntegrateButton->bOn) {
        pIntegrateButton->Toggle();
    }
    ShowIntegrateButton();
}

void TXLAWindow::OnIntegrateButton() {
    // An armed rectangle makes this press a cancellation. The hit test has already toggled the
    // button, so it only has to be drawn.
    if (bDistRectangleMode) {
        bRubberBandInDistPlot = bDistRectangleMode = bIntegrationRangeRequested = false;
        bZoomDistOnRelease = false;
        ShowIntegrateButton();
        platform::mainWindow().setCursor(platform::Cursor::Arrow);
        return;
    }
    if (nPeakLabels > 0) {
        DeletePeakLabels();
    }
    if (bIntegrRangesFromFile) {
        // Listed ranges need no drawing by hand, so the toggle made by the press is undone before
        // the integration starts.
        ResetIntegrateButton();
        IntegrateListedRanges(*this);
        return;
    }
    // Must be set before the prompt, which chooses its caption by this flag.
    bIntegrationRangeRequested = true;
    PromptDistributionRange();
}

void TXLAWindow::PromptDistributionRange() {
    if (!pContiDistPlot) {
        return;
    }
    if (bWizardMessages) {
        const ModalMessage modal(*this);
        platform::messageBox(
            "determine the range by drawing a rectangle while the right mouse "
            "button is down",
            bIntegrationRangeRequested ? "SELECT INTEGRATION RANGE" : "SELECT RANGE");
    }
    platform::mainWindow().setCursor(platform::Cursor::Cross);
    // Armed only after the message box has returned, and also when wizard messages are off.
    bDistRectangleMode = true;
}
