// The main window's on-screen buttons (app/window/window_buttons.h): where they
// stand, what they say and what pressing them does.
#include "app/window/window_buttons.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/window/integrate_button.h"
#include "app/window/marker_lines.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/noise_subtraction.h"
#include "distributions/linear_fits.h"
#include "equilibrium/mstar_state.h"
#include "numerics/key_polling.h"
#include "plot/main_plots.h"
#include "plot/scan_colors.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

// Lays out the main window's small buttons around a pointer position or the plot's corner, draws
// them and carries out their presses. The pointers below hold a button only while it exists, so a
// null pointer means there is none. Positions arrive in window pixels and go through
// ButtonLogicalX and ButtonLogicalY before a button is rendered. The scan menu, its second level
// and the name label save the pixels under them before being shown and put them back on closing;
// the noise and confirm/cancel buttons save nothing and depend on a redraw. PlayWindowButtons
// replays whatever exists during a paint.
std::unique_ptr<CScreenButton> pRemoveNoiseButton;
std::unique_ptr<CScreenButton> pRestoreNoiseButton;
std::unique_ptr<CScreenButton> pConfirmButton;
std::unique_ptr<CScreenButton> pDecisionCancelButton;
std::unique_ptr<CScreenButton> pScanEditButton;
std::unique_ptr<CScreenButton> pScanDeleteButton;
std::unique_ptr<CScreenButton> pScanMenuCancelButton;
std::unique_ptr<CScreenButton> pDeletePointButton;
std::unique_ptr<CScreenButton> pNotepadButton;
std::unique_ptr<CScreenButton> pScanNameLabel;
int xDecisionButtons = 0;
int yDecisionButtons = 0;
int iMenuScan = 0;
int iMenuPoint = 0;
int xMenuClick = 0;
int yMenuClick = 0;
int xMenuAnchor = 0;
int yMenuAnchor = 0;
bool bMenuOnRight = false;
int iLabelScan = 0;
int xLabel = 0;
int yLabel = 0;

namespace {

constexpr platform::Rgb kOnFace = platform::rgb(255, 150, 150);
constexpr double kPressSeconds = 0.1;

// Holds the addresses of the pointers, not the buttons, so one fixed table serves whatever exists
// at the moment. A new button variable must be entered here, or it is neither replayed in a paint
// nor dropped by DeleteAllWindowButtons. The order is also the drawing order: a later entry covers
// an earlier one where they overlap.
std::unique_ptr<CScreenButton>* const kAllButtons[] = {
    &pRemoveNoiseButton,    &pRestoreNoiseButton, &pConfirmButton,     &pDecisionCancelButton,
    &pScanEditButton,       &pScanDeleteButton,   &pDeletePointButton, &pNotepadButton,
    &pScanMenuCancelButton, &pScanNameLabel,      &pIntegrateButton,
};

platform::Window& Frame() {
    return platform::mainWindow();
}

// The standard button height in pixels for the last painted client height.
float ButtonHeight() {
    // Proportional to the height: a client area 1000 pixels high gives 18 pixels.
    return 0.018f * static_cast<float>(nClientHeight);
}

// A new button over the window-pixel rectangle, with the same text in both
// states, recorded.
std::unique_ptr<CScreenButton> MakeButton(float top, float left, float bottom, float right,
                                          const std::string& text, int type) {
    auto button = std::make_unique<CScreenButton>();
    button->iType = type;
    button->crFaceOn = kOnFace;
    // SetRect takes top, left, bottom, right, the same order as the parameters here; swapping a
    // pair would still compile.
    button->SetRect(ButtonLogicalY(top), ButtonLogicalX(left), ButtonLogicalY(bottom),
                    ButtonLogicalX(right));
    // The length passed to SetTexts counts the terminating null.
    const int n = static_cast<int>(text.size()) + 1;
    button->SetTexts(text.c_str(), n, text.c_str(), n);
    button->Render();
    return button;
}

// Puts back the window area under the button and deletes it.
void CloseButton(std::unique_ptr<CScreenButton>& button) {
    if (button) {
        // The background has to go back before the reset, because the button itself is what
        // restores it. Use this only for buttons whose SaveBackground was called; the
        // confirm/cancel pair is reset directly instead.
        button->RestoreBackground(Frame());
        button.reset();
    }
}

// The pressed button is shown for a moment before its action.
void ShowPressed(const std::unique_ptr<CScreenButton>& button) {
    if (button) {
        button->Show(Frame());
    }
    // The wait runs even when there is no button to show, so each handled press takes at least
    // this long.
    WaitSeconds(kPressSeconds);
}

// The file name of the scan at a display position, "" outside the set.
std::string ScanFileName(int position) {
    // Display positions count from 1, so 0, the value for no scan, yields an empty name.
    if (position < 1 || position > nScans) {
        return {};
    }
    // piScanOrder turns the display position into the scan's own index, which is what the data
    // arrays are subscripted with.
    const int s = piScanOrder[position];
    return s >= 1 && s < static_cast<int>(ppFileNames.size()) ? ppFileNames[s] : std::string{};
}

// The format must contain exactly one %s. A result longer than 599 characters is cut, and snprintf
// still terminates it.
std::string Format(const char* format, const std::string& name) {
    char text[600];
    std::snprintf(text, sizeof text, format, name.c_str());
    return text;
}

}  // namespace

float ButtonLogicalX(float px) {
    const float w = static_cast<float>(nClientWidth);
    return w > 0 ? std::trunc(px) * PlotAspectFactor * PlotLogicalHeight / w : 0.0f;
}

float ButtonLogicalY(float py) {
    const float h = static_cast<float>(nClientHeight);
    return h > 0 ? std::trunc(py) * PlotLogicalHeight / h : 0.0f;
}

void PlayWindowButtons(platform::Canvas& dc) {
    for (auto* button : kAllButtons) {
        // The pointer may be null and an existing button may be hidden; both are skipped.
        if (*button && !(*button)->bHidden) {
            PlayPlotPicture(dc, (*button)->hMetafile);
        }
    }
}

void DeleteAllWindowButtons() {
    for (auto* button : kAllButtons) {
        button->reset();
    }
    // The positions must be cleared along with the buttons, since 0 is what marks no menu and no
    // label. The menu's click, anchor and side stay as they are, because ShowScanPointMenu sets
    // them again whenever it opens.
    iMenuScan = iMenuPoint = 0;
    iLabelScan = xLabel = yLabel = 0;
    xDecisionButtons = yDecisionButtons = 0;
}

// --- noise buttons -------------------------------------------------------------

void MakeNoiseButtons() {
    // The buttons are laid out in logical units, as the plot's right edge and
    // top are: the standard height and width in pixels are converted, so
    // that the buttons keep their size beside their labels on any window.
    const float pixels = static_cast<float>(nClientHeight);
    // The client height cancels out, leaving 0.018 of the logical height, or 18 units of 1000. The
    // test avoids a division by zero before the window has a size.
    const float h = pixels > 0 ? ButtonHeight() * PlotLogicalHeight / pixels : 0.0f;
    const float w =
        ButtonLogicalX(3.0f * 16.0f * static_cast<float>(nClientWidth) / 1400.0f + 60.0f);
    // The plot's right edge is scaled by the aspect factor to reach logical x; the buttons end 10
    // units to the left of it.
    const float r = static_cast<float>(CurrentPlots.iPlotRight) * PlotAspectFactor - 10.0f;
    const float t = static_cast<float>(CurrentPlots.iPlotTop);
    const auto make = [&](float top, float bottom, const char* text) {
        auto button = std::make_unique<CScreenButton>();
        button->iType = CScreenButton::PushButton;
        button->crFaceOn = kOnFace;
        button->SetRect(top, r - w, bottom, r);
        // Both texts have 16 characters, so 17 includes the terminating null. A text of another
        // length needs this number changed.
        button->SetTexts(text, 17, text, 17);
        button->Render();
        return button;
    };
    if (!pRemoveNoiseButton) {
        // The pair is stacked upwards from the plot's top with one unit between. For t = 50 and h
        // = 18 this button covers 13 to 30 and the restore button 31 to 48.
        pRemoveNoiseButton = make(t - 1 - 2 * h, t - 2 - h, "remove TI and RI");
    }
    if (!pRestoreNoiseButton) {
        pRestoreNoiseButton = make(t - 1 - h, t - 2, "restore TI noise");
    }
}

void FreeNoiseButtons() {
    pRemoveNoiseButton.reset();
    pRestoreNoiseButton.reset();
}

void TXLAWindow::CreateNoiseButtons() {
    MakeNoiseButtons();
    RedrawDataPlot();
}

void TXLAWindow::DeleteNoiseButtons() {
    FreeNoiseButtons();
    RedrawDataPlot();
}

void TXLAWindow::OnRemoveNoiseButton() {
    if (nScans > 0 && bFitRINoise && !bRealtimeUpdate) {
        SubtractAllSystematicNoise();
        RedrawDataPlot();
    }
}

void TXLAWindow::OnRestoreNoiseButton() {
    if (nScans > 0 && FitControl.bFitTINoise) {
        RestoreTINoise();
        RedrawDataPlot();
    }
}

// --- the confirm/cancel pair of a moved line -------------------------------------

void TXLAWindow::ShowLineDecisionButtons(int x, int y) {
    // The follow-up question takes the place stored by the previous pair and ignores the
    // coordinates passed in.
    if (bOfferRangeShift) {
        x = xDecisionButtons;
        y = yDecisionButtons;
    }
    constexpr float n = 21.0f;
    const float h = ButtonHeight();
    const float width = static_cast<float>(nClientWidth);
    // The longer question needs the wider button: at a client width of 1400 it is 131 pixels,
    // against 57.5 for the plain confirm.
    const float w = (bOfferRangeShift ? n * 6.0f : n * 2.5f) * width / 1400.0f + 5.0f;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // Near the right end of the logical space the pair flips to the left of the pointer so that it
    // stays inside the window.
    const bool onLeft = ButtonLogicalX(fx) >= 1250.0f;
    const float left = onLeft ? fx - w : fx + 1;
    const float right = onLeft ? fx - 1 : fx + w;
    // An existing button keeps its text and place. The wording therefore changes only if
    // DeleteLineDecisionButtons ran before this call.
    if (!pConfirmButton) {
        pConfirmButton = MakeButton(fy - 1 - h, left, fy - 1, right,
                                    bOfferRangeShift ? "move fit limits, too?" : "confirm",
                                    CScreenButton::ToggleButton);
    }
    if (!pDecisionCancelButton) {
        pDecisionCancelButton =
            MakeButton(fy, left, fy + h, right, "cancel", CScreenButton::ToggleButton);
    }
    xDecisionButtons = x;
    yDecisionButtons = y;
    pConfirmButton->Show(Frame());
    pDecisionCancelButton->Show(Frame());
}

void TXLAWindow::DeleteLineDecisionButtons() {
    pConfirmButton.reset();
    pDecisionCancelButton.reset();
    // No background was saved for this pair, so the redraw is what removes it from the screen. It
    // is left out while the equilibrium display is active, as it would draw the data plot.
    if (!bEqDisplayActive) {
        RedrawDataPlot();
    }
}

void TXLAWindow::OnLineDecisionButton(int commit) {
    ShowPressed(commit ? pConfirmButton : pDecisionCancelButton);
    ApplyDraggedLine(commit != 0);
}

// --- the scan-point menu ---------------------------------------------------------------

void TXLAWindow::ShowScanPointMenu(int x, int y, int position) {
    if (bDlsData) {
        return;
    }
    // The label must be gone before the menu saves its background, otherwise closing the menu
    // would bring the label's pixels back.
    HideScanNameLabel();
    iMenuScan = position;
    iMenuPoint = iPickedPoint;
    const float h = ButtonHeight();
    const std::string name = ScanFileName(position);
    const float n = static_cast<float>(name.size());
    // At a client width of 1400 a name of 10 characters gives 7 * 10 + 40 + 10 = 120 pixels.
    const float w = (7.0f * n + 40.0f) * static_cast<float>(nClientWidth) / 1400.0f + 10.0f;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    float left = 0;
    float right = 0;
    if (ButtonLogicalX(fx) >= 1200.0f) {
        left = fx - 10 - w;
        right = fx - 10;
        bMenuOnRight = false;
        // The anchor lies 2 pixels beyond the menu's outer edge, where the second level attaches.
        // With that width of 120, a click at x = 1250 puts the menu at 1120 to 1240 and the anchor
        // at 1118; a click at 600 puts it at 610 to 730 and the anchor at 732.
        xMenuAnchor = static_cast<int>(fx - 10 - w - 2);
    } else {
        left = fx + 10;
        right = fx + 10 + w;
        bMenuOnRight = true;
        xMenuAnchor = static_cast<int>(fx + 10 + w + 2);
    }
    yMenuAnchor = y - 20;
    constexpr int kToggle = CScreenButton::ToggleButton;
    if (!pScanEditButton) {
        // The three buttons share their edges and the middle one is centred on the click's height.
        pScanEditButton = MakeButton(fy - 1.5f * h, left, fy - 0.5f * h, right,
                                     Format("edit %s?", name), kToggle);
    }
    if (!pScanDeleteButton) {
        pScanDeleteButton = MakeButton(fy - 0.5f * h, left, fy + 0.5f * h, right,
                                       Format("delete %s?", name), kToggle);
    }
    if (!pScanMenuCancelButton) {
        pScanMenuCancelButton =
            MakeButton(fy + 0.5f * h, left, fy + 1.5f * h, right, "cancel", kToggle);
    }
    xMenuClick = x;
    yMenuClick = y;
    platform::Window& frame = Frame();
    // All three backgrounds are saved before anything is drawn, so no saved area contains a
    // neighbour's pixels or the marker.
    pScanEditButton->SaveBackground(frame);
    pScanDeleteButton->SaveBackground(frame);
    pScanMenuCancelButton->SaveBackground(frame);
    pScanEditButton->Show(frame);
    const int s = piScanOrder[position];
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    // Points count from 1 to pnPoints[s]; with no plot or a point outside that range the menu
    // opens without a marker.
    if (plot && iMenuPoint >= 1 && iMenuPoint <= pnPoints[s]) {
        const int px = ScreenXOfPlotValue(*plot, ppRadius[s][iMenuPoint], fPlotScale);
        const int py = static_cast<int>(
            std::floor(plot->PixelY(ppData[s][iMenuPoint]) * fPlotScaleY / PlotLogicalHeight));
        pScanEditButton->DrawMarker(frame, px, py, 5, platform::rgb(255, 0, 0),
                                    ScanColor(position));
    }
    pScanDeleteButton->Show(frame);
    pScanMenuCancelButton->Show(frame);
}

void TXLAWindow::CloseScanPointMenu() {
    if (bDlsData) {
        return;
    }
    // Only the scan position is cleared here; iMenuPoint keeps the last point.
    iMenuScan = 0;
    CloseButton(pScanDeleteButton);
    CloseButton(pScanEditButton);
    CloseScanEditButtons();
    CloseButton(pScanMenuCancelButton);
}

void TXLAWindow::OnScanPointMenuButton(int which) {
    if (bDlsData) {
        return;
    }
    switch (which) {
        case 0:
            ShowPressed(pScanMenuCancelButton);
            CloseScanPointMenu();
            break;
        case 1:
            ShowPressed(pScanEditButton);
            // The first level stays open beside the second, and CloseScanPointMenu later takes
            // down both.
            ShowScanEditButtons(xMenuAnchor, yMenuAnchor, bMenuOnRight);
            break;
        case 2:
            ShowPressed(pScanDeleteButton);
            if (iMenuScan >= 1 && iMenuScan <= nScans) {
                // The index has to be read first, because CloseScanPointMenu sets iMenuScan to 0.
                // If position 3 holds scan 5, DeleteScan receives 5.
                const int s = piScanOrder[iMenuScan];
                CloseScanPointMenu();
                DeleteScan(s);
            } else {
                CloseScanPointMenu();
            }
            break;
        default:
            break;
    }
}

void TXLAWindow::ShowScanEditButtons(int x, int y, bool onRight) {
    if (bDlsData) {
        return;
    }
    // A repeated press on edit would otherwise save the old pair's pixels as the background of the
    // new one.
    CloseScanEditButtons();
    const float h = ButtonHeight();
    // Computed in integers: a client width of 1000 gives 70 + 10 = 80 pixels.
    const float w = static_cast<float>(98 * nClientWidth / 1400 + 10);
    float left = static_cast<float>(x);
    if (!onRight) {
        // On this side the anchor marks the right end: for x = 500 and w = 80 the buttons run from
        // 419 to 499.
        left = static_cast<float>(x - 1) - w;
    }
    const float right = left + w;
    const float fy = static_cast<float>(y);
    pDeletePointButton =
        MakeButton(fy - 1 - h, left, fy - 1, right, "delete point?", CScreenButton::ToggleButton);
    pNotepadButton =
        MakeButton(fy, left, fy + h, right, "-> notepad?", CScreenButton::ToggleButton);
    platform::Window& frame = Frame();
    pDeletePointButton->SaveBackground(frame);
    pNotepadButton->SaveBackground(frame);
    pDeletePointButton->Show(frame);
    pNotepadButton->Show(frame);
}

void TXLAWindow::CloseScanEditButtons() {
    if (bDlsData) {
        return;
    }
    CloseButton(pDeletePointButton);
    CloseButton(pNotepadButton);
}

// --- the scan-name label ---------------------------------------------------------------

void TXLAWindow::ShowScanNameLabel(int position, int x, int y) {
    // While the pointer stays on the same scan the label remains where it first appeared, which
    // avoids redrawing it on each call.
    if (position == iLabelScan && pScanNameLabel) {
        return;
    }
    // This also zeroes the label's position and scan, so it has to come before they are set.
    HideScanNameLabel();
    xLabel = x;
    yLabel = y;
    iLabelScan = position;
    const std::string name = ScanFileName(position);
    const float t =
        8.0f * static_cast<float>(name.size()) * static_cast<float>(nClientWidth) / 1400.0f + 5.0f;
    const float h = ButtonHeight();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const bool onLeft = ButtonLogicalX(fx) >= 1300.0f;
    auto label = std::make_unique<CScreenButton>();
    label->SetRect(ButtonLogicalY(fy - h), ButtonLogicalX(onLeft ? fx - 1 - t : fx + 1),
                   ButtonLogicalY(fy - 1), ButtonLogicalX(onLeft ? fx - 1 : fx + 1 + t));
    const int n = static_cast<int>(name.size()) + 1;
    label->SetTexts(name.c_str(), n, name.c_str(), n);
    label->SetBaselineText();
    label->bOutlined = 1;
    label->crText = platform::rgb(0, 0, 0);
    label->crFace = ScanColor(position);
    label->SetBoldText();
    label->Render();
    // The background must be saved before Show, since HideScanNameLabel puts back exactly what was
    // saved.
    label->SaveBackground(Frame());
    label->Show(Frame());
    pScanNameLabel = std::move(label);
}

void TXLAWindow::HideScanNameLabel() {
    CloseButton(pScanNameLabel);
    xLabel = yLabel = iLabelScan = 0;
}

void FreeScanNameLabel() {
    // Unlike HideScanNameLabel this puts no pixels back, so whatever is on screen stays until the
    // next paint.
    pScanNameLabel.reset();
    xLabel = yLabel = iLabelScan = 0;
}
