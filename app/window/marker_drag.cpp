// The left mouse button on the main window: on-screen buttons, picking a
// marker line and dragging it, the slide after the release, the decision
// that waits for confirm or cancel, the scan-point read-out and the hover
// highlight of the lines.
#include "app/window/marker_drag.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/window/integrate_button.h"
#include "app/window/marker_lines.h"
#include "app/window/peak_labels.h"
#include "app/window/plot_mouse_steps.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_state.h"
#include "numerics/arrays.h"
#include "numerics/key_polling.h"
#include "numerics/mouse_sliding.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"

namespace {

// Pick rank: the order in which a press tests the lines.
constexpr int kPickOrder[] = {LineLeftFitLimit,     LineRightFitLimit,     LineMeniscus,
                              LineMeniscusRangeLow, LineMeniscusRangeHigh, LineBottom,
                              LineBottomRangeLow,   LineBottomRangeHigh,   LineReferenceMeniscus};

// Hover rank and highlight colours; the reference meniscus is tested last,
// on its own.
struct HoverEntry {
    int kind;
    platform::Rgb color;
};
// Tried from the top, and the first hit ends the search, so a meniscus lying within tolerance of
// the left fit limit is the one highlighted.
constexpr HoverEntry kHoverOrder[] = {
    {LineMeniscus, platform::rgb(180, 0, 0)},
    {LineRightFitLimit, platform::rgb(0, 180, 0)},
    {LineMeniscusRangeLow, platform::rgb(80, 80, 80)},
    {LineMeniscusRangeHigh, platform::rgb(80, 80, 80)},
    {LineBottomRangeLow, platform::rgb(80, 80, 80)},
    {LineBottomRangeHigh, platform::rgb(80, 80, 80)},
    {LineLeftFitLimit, platform::rgb(0, 180, 0)},
    {LineBottom, platform::rgb(180, 180, 255)},
};
constexpr platform::Rgb kReferenceHover = platform::rgb(150, 0, 150);
constexpr int kHoverDashes = 30;

// Relies on the numbering of the kinds: the four range bounds must be numbered from
// LineMeniscusRangeLow upwards, and the meniscus, bottom and fit limits below it.
bool IsRangeBound(int kind) {
    return kind >= LineMeniscusRangeLow;
}

bool RubberBandDrawn() {
    return bRubberBandActive && (bRubberBandInDataPlot || bRubberBandInDistPlot);
}

void WriteReadout() {
    const std::unique_ptr<platform::Canvas> dc = platform::mainWindow().clientCanvas();
    dc->textOut({10, 50}, szReadoutLine1);
    dc->textOut({10, 70}, szReadoutLine2);
}

}  // namespace

float MarkerLineValue(int kind) {
    switch (kind) {
        case LineMeniscus:
            return Meniscus.fValue;
        case LineReferenceMeniscus:
            // The reference line has no stored position of its own, so it follows the meniscus:
            // with a meniscus of 6.00 and a difference of 0.05 it stands at 5.95.
            return static_cast<float>(Meniscus.fValue - BufferSedParams.dMeniscusDifference);
        case LineBottom:
            return Bottom.fValue;
        case LineLeftFitLimit:
            return FitLeftLim;
        case LineRightFitLimit:
            return FitRightLim;
        case LineMeniscusRangeLow:
            return FitControl.fMeniscusMin;
        case LineMeniscusRangeHigh:
            return FitControl.fMeniscusMax;
        case LineBottomRangeLow:
            return FitControl.fBottomMin;
        case LineBottomRangeHigh:
            return FitControl.fBottomMax;
        default:
            return 0.0f;
    }
}

bool MarkerLineShown(int kind) {
    // A value of 0 stands for a line that is not set, and it is also what MarkerLineValue returns
    // for an unknown kind.
    if (MarkerLineValue(kind) == 0.0f) {
        return false;
    }
    const MarkerLinesRecord& m = MarkerLines;
    switch (kind) {
        case LineMeniscus:
            // The equilibrium display shows the meniscus even when its hide flag is set, whereas
            // the bottom's hide flag below holds in both displays.
            return bEqDisplayActive || (!bDlsData && !m.bHideMeniscus);
        case LineReferenceMeniscus:
            // The meniscus itself is tested for 0 as well, because an unset meniscus with a
            // difference of 0.05 would put the reference at -0.05 and slip past the test at the
            // top.
            return !bEqDisplayActive && !bDlsData && !m.bHideMeniscus &&
                   !m.bHideReferenceMeniscus && BufferSedParams.bBufferMismatchOn &&
                   BufferSedParams.bMeniscusMismatch && Meniscus.fValue != 0.0f;
        case LineBottom:
            return !m.bHideBottom && (bEqDisplayActive || !bDlsData);
        case LineLeftFitLimit:
            return !m.bHideLeftLimit;
        case LineRightFitLimit:
            return !m.bHideRightLimit;
        default:
            return !bEqDisplayActive && !bDlsData;
    }
}

// Clears the whole state of a pick, from the drag through the pending decision to the offers to
// shift a range. It neither restores line values nor redraws, so a caller that needs either must
// do it separately.
void EndLineDecision() {
    for (LinePick& pick : LinePicks) {
        pick.bPicked = false;
    }
    bLineDragActive = bLineDecisionPending = false;
    bMeniscusRangeShiftOffered = bBottomRangeShiftOffered = false;
    xPendingLine = 0;
    MarkerLines.bCursorMarkerOn = 0;
    MarkerLines.fCursorMarkerPos = 0.0f;
}

// Uses the client width at the time of the call, not the plot scale handed to UpdateLineWindowX.
// Without a data plot the answer is 0.
int WindowXOfValue(float value) {
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    return plot ? ScreenXOfPlotValue(*plot, value, platform::mainWindow().clientSize().cx) : 0;
}

// Refreshes the stored window positions that LineHit compares with. It has to run before a hit
// test, because the stored positions do not follow a resize or a changed line value by themselves.
void UpdateLineWindowX(float plotScale) {
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    for (int kind = 0; kind < kMarkerLineKinds; ++kind) {
        LinePicks[kind].xWindow =
            plot ? ScreenXOfPlotValue(*plot, MarkerLineValue(kind), plotScale) : 0;
    }
}

bool LineHit(int kind, int x) {
    const int xw = LinePicks[kind].xWindow;
    // Both ends are exclusive: with a tolerance of 5, a line at 300 is hit from 296 to 304. Hidden
    // and unset lines cannot be hit.
    return MarkerLineShown(kind) && xw - nLineHitTolerance < x && x < xw + nLineHitTolerance;
}

// Marks the first line hit in kPickOrder and leaves earlier marks alone, so EndLineDecision must
// have cleared the previous pick. Returns -1 when nothing is near.
int PickLineAt(int x) {
    for (const int kind : kPickOrder) {
        if (LineHit(kind, x)) {
            LinePicks[kind].bPicked = true;
            return kind;
        }
    }
    return -1;
}

int PickedLine() {
    for (int kind = 0; kind < kMarkerLineKinds; ++kind) {
        if (LinePicks[kind].bPicked) {
            return kind;
        }
    }
    return -1;
}

// The values are matched to the members by position, so this list must keep the declaration order
// of the struct. Restore puts the same nine values back.
MarkerValues MarkerValues::Take() {
    return {Meniscus.fValue,       Bottom.fValue,           FitLeftLim,
            FitRightLim,           FitControl.fMeniscusMin, FitControl.fMeniscusMax,
            FitControl.fBottomMin, FitControl.fBottomMax,   BufferSedParams.dMeniscusDifference};
}

void MarkerValues::Restore() const {
    Meniscus.fValue = meniscus;
    Bottom.fValue = bottom;
    FitLeftLim = left;
    FitRightLim = right;
    FitControl.fMeniscusMin = menLow;
    FitControl.fMeniscusMax = menHigh;
    FitControl.fBottomMin = botLow;
    FitControl.fBottomMax = botHigh;
    BufferSedParams.dMeniscusDifference = meniscusDifference;
}

// Call this after the line values have changed: it compares the snapshot with the current values
// and paints white over the old places of the lines that moved. An old value of 0 is skipped
// because it marks an unset line.
void EraseMovedMarkers(TXLAWindow& window, const MarkerValues& before) {
    constexpr platform::Rgb kWhite = platform::rgb(255, 255, 255);
    const MarkerValues after = MarkerValues::Take();
    const auto erase = [&](float old, float now, bool dashed) {
        if (old != now && old != 0) {
            const int xw = WindowXOfValue(old);
            if (dashed) {
                // The old dashes are covered only if the white line uses the same dash count as
                // the line that was drawn.
                window.DrawMarkerLines(xw, kWhite, kRangeLineDashes);
            } else {
                window.DrawVerticalMarker(xw, kWhite);
            }
        }
    };
    erase(before.meniscus, after.meniscus, false);
    erase(before.bottom, after.bottom, false);
    erase(before.left, after.left, false);
    erase(before.right, after.right, false);
    erase(before.menLow, after.menLow, true);
    erase(before.menHigh, after.menHigh, true);
    erase(before.botLow, after.botLow, true);
    erase(before.botHigh, after.botHigh, true);
}

// Only the height counts. A point left or right of the axes is still inside when y lies in the
// data band.
int TXLAWindow::IsInDataPlot(int, int y) const {
    if (!CurrentPlots.pDataPlot || !CurrentPlots.bShowData) {
        return 0;
    }
    return InDataPlotBand(y, platform::mainWindow().clientSize().cy) ? 1 : 0;
}

bool TXLAWindow::IsInDistributionPlot(int, int y) const {
    return pContiDistPlot && InDistributionBand(y, platform::mainWindow().clientSize().cy);
}

void TXLAWindow::RedrawDataPlot() {
    if (!bBatchMode) {
        ReplayDataPlot();
        DrawFitLimitMarkers();
    }
}

// The leading :: in the body is essential. Without it the call would find this member again and
// recurse without end.
void TXLAWindow::RedrawDataPlot(bool rescale) {
    ::RedrawDataPlot(rescale);
}

// Works down a fixed priority: m* buttons, peak labels, scan-point menu and decision pair, noise
// and integration buttons, a pending decision, marker lines, then scan points. Buttons are tested
// in their own coordinates (at), lines and points in window pixels (x, y).
void TXLAWindow::EvLButtonDown(const platform::Message& message) {
    if (!PlotMouseHandlerProceeds(*this, true)) {
        return;
    }
    const int x = message.pt.x;
    const int y = message.pt.y;
    const ButtonPosition at = ButtonPositionOf(x, y);
    if (bEqDisplayActive && nMstarButtons > 0) {
        // Index 0 means that no button was hit, so the buttons count from 1.
        if (const int index = MstarButtonAt(at.x, at.y)) {
            HandleMstarButtonClick(index);
            return;
        }
    }
    const auto hit = [&](const std::unique_ptr<CScreenButton>& button) {
        return button && button->HitTest(at.x, at.y);
    };
    // The scan-point menu with its second level, then the decision pair, in
    // this order; the first hit ends the press.
    struct MenuButton {
        const std::unique_ptr<CScreenButton>* button;
        void (TXLAWindow::*action)(int);
        int which;
    };
    for (int k = 1; k <= nPeakLabels; ++k) {
        if (hit(ppPeakLabelButtons[k])) {
            OnPeakLabelButton(k);
            return;
        }
    }
    // The entries point to the owning pointers, so a button that does not exist at the moment is
    // passed over by hit. The last number is handed to the action and tells it which button was
    // pressed; 0 is cancel.
    const MenuButton menuButtons[] = {
        {&pScanEditButton, &TXLAWindow::OnScanPointMenuButton, 1},
        {&pDeletePointButton, &TXLAWindow::OnScanEditButton, 1},
        {&pNotepadButton, &TXLAWindow::OnScanEditButton, 2},
        {&pScanDeleteButton, &TXLAWindow::OnScanPointMenuButton, 2},
        {&pScanMenuCancelButton, &TXLAWindow::OnScanPointMenuButton, 0},
        {&pConfirmButton, &TXLAWindow::OnLineDecisionButton, 1},
        {&pDecisionCancelButton, &TXLAWindow::OnLineDecisionButton, 0},
    };
    for (const MenuButton& entry : menuButtons) {
        if (hit(*entry.button)) {
            (this->*entry.action)(entry.which);
            return;
        }
    }
    // A noise button acts, flashing, and the press goes on.
    const auto press = [&](std::unique_ptr<CScreenButton>& button, void (TXLAWindow::*action)()) {
        if (!hit(button)) {
            return;
        }
        // Toggled twice, so the button is back in its first state before the action runs. The wait
        // of 0.1 s holds up the handler.
        button->Toggle();
        button->Show(platform::mainWindow());
        WaitSeconds(0.1);
        button->Toggle();
        button->Show(platform::mainWindow());
        (this->*action)();
    };
    press(pRemoveNoiseButton, &TXLAWindow::OnRemoveNoiseButton);
    press(pRestoreNoiseButton, &TXLAWindow::OnRestoreNoiseButton);
    // The hit test has switched the integration button already.
    if (hit(pIntegrateButton)) {
        ShowIntegrateButton();
        OnIntegrateButton();
    }
    // With a decision pending, a press that reaches this point takes the same path as Esc during
    // the slide, and no new line can be picked until that decision is settled.
    if (bLineDecisionPending) {
        ApplyDraggedLine(false);
        return;
    }
    if (!RubberBandDrawn() && CurrentPlots.pDataPlot && IsInDataPlot(x, y) == 1) {
        // Lines are tried before scan points, so a line close to a data point wins the press.
        UpdateLineWindowX(fPlotScale);
        if (PickLineAt(x) >= 0) {
            bLineDragActive = true;
            DrawCursorMarker(x, false);
            MarkerLines.bCursorMarkerOn = 1;
            // The slide is worked out from the recorded pointer positions, so records from an
            // earlier drag must go before the first one of this drag is taken.
            MouseSlidingReset();
            MouseSlidingRecord(message.pt);
            return;
        }
    }
    if (nScans <= 0) {
        return;
    }
    // The position counts in display order from 1. piScanOrder turns it into the scan number that
    // ppRadius and ppData need, while the menu is given the position itself.
    const int position = FindScanPointAt(x, y, fPlotScale, fPlotScaleY);
    if (position > 0) {
        // A menu still open from an earlier press is cancelled before the new one is shown.
        if (pScanMenuCancelButton) {
            OnScanPointMenuButton(0);
        }
        const int s = piScanOrder[position];
        char line[64];
        std::snprintf(line, sizeof line, "r = %1.4f    ", ppRadius[s][iPickedPoint]);
        szReadoutLine1 = line;
        std::snprintf(line, sizeof line, "a = %1.4f    ", ppData[s][iPickedPoint]);
        szReadoutLine2 = line;
        WriteReadout();
        ShowScanPointMenu(x, y, position);
        return;
    }
    // Fourteen blanks match the length of a read-out such as "r = 6.1234    ", so the text drawn
    // before is overwritten.
    szReadoutLine1.assign(14, ' ');
    szReadoutLine2.assign(14, ' ');
    WriteReadout();
    if (pScanMenuCancelButton) {
        CloseScanPointMenu();
    }
}

void TXLAWindow::EvLButtonUp(const platform::Message& message) {
    if (!PlotMouseHandlerProceeds(*this, false)) {
        return;
    }
    // A release counts only when the press picked a line.
    if (RubberBandDrawn() || !bLineDragActive) {
        return;
    }
    bLineDragActive = false;
    xPendingLine = message.pt.x;
    // The pending position is kept twice, as a window x and as a plot value. Both must be set
    // together, here and at each later step.
    MarkerLines.fCursorMarkerPos = WindowToPlotX(*CurrentPlots.pDataPlot, message.pt.x, fPlotScale);
    // Cleared before the slide because EndLineDrag can return early without setting it, and a
    // leftover true would skip the decision below.
    bLineDecidedByKey = false;
    MouseSlidingRecord(message.pt);
    EndLineDrag();
    // A key typed during the slide has decided the line already; the decision
    // it left (none, or the offer to shift the range) stands.
    if (bLineDecidedByKey) {
        return;
    }
    bLineDecisionPending = true;
    // The equilibrium display asks for no confirmation: Enter is passed on at once in place of
    // showing the buttons.
    if (bEqDisplayActive) {
        EvChar(13);
    } else {
        ShowLineDecisionButtons(xPendingLine, message.pt.y);
    }
}

// Lets the released line slide on along a trajectory computed from the recorded pointer positions,
// held between its neighbours. It moves only the pending position; the line's value is left to
// ApplyDraggedLine.
void TXLAWindow::EndLineDrag() {
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return;
    }
    // Plot edges are given on a scale of 1400 across the window: an edge at 140 with a plot scale
    // of 700 falls on pixel 70.
    const auto edge = [&](int logical) {
        return static_cast<int>(std::floor(logical * static_cast<double>(fPlotScale) / 1400.0));
    };
    const int left = edge(plot->nLeft);
    const int right = edge(plot->nRight);
    // A line released outside the plot stays where it was dropped, without a slide.
    if (xPendingLine < left || xPendingLine > right) {
        return;
    }
    const auto lineX = [&](int kind) { return WindowXOfValue(MarkerLineValue(kind)); };
    int low = left;
    int high = right;
    const auto picked = [](int kind) { return LinePicks[kind].bPicked; };
    // The neighbours set the bounds, so that a slide cannot carry a line past them. A side not set
    // in the chosen branch keeps the plot edge: the meniscus may slide left to the edge but right
    // only to the lower bound of the bottom range.
    if (picked(LineMeniscus) || picked(LineReferenceMeniscus)) {
        high = lineX(LineBottomRangeLow);
    } else if (picked(LineBottom)) {
        low = lineX(LineMeniscusRangeHigh);
    } else if (picked(LineLeftFitLimit)) {
        low = lineX(LineMeniscusRangeHigh);
        high = lineX(LineRightFitLimit);
    } else if (picked(LineRightFitLimit)) {
        low = lineX(LineLeftFitLimit);
        high = lineX(LineBottomRangeLow);
    } else if (picked(LineMeniscusRangeLow)) {
        high = lineX(LineMeniscusRangeHigh);
    } else if (picked(LineMeniscusRangeHigh)) {
        low = lineX(LineMeniscusRangeLow);
        high = lineX(LineLeftFitLimit);
    } else if (picked(LineBottomRangeLow)) {
        low = lineX(LineRightFitLimit);
        high = lineX(LineBottomRangeHigh);
    } else if (picked(LineBottomRangeHigh)) {
        low = lineX(LineBottomRangeLow);
    }
    int* positions = nullptr;
    float* delays = nullptr;
    int n = 0;
    // A false return means that there is nothing to play, and the release point stands. The arrays
    // are freed here only after a true return.
    if (!MouseSlidingTrajectory(&positions, &delays, &n, low, high, xPendingLine)) {
        return;
    }
    bLineDecidedByKey = false;
    int key = 0;
    bool typed = false;
    // The arrays count from 1. Steps without a positive delay are skipped entirely, position
    // included.
    for (int i = 1; i <= n; ++i) {
        if (delays[i] <= 0) {
            continue;
        }
        // Polled before each step, so a key stops the line at the last position drawn.
        if (GetTypedChar(&key)) {
            typed = true;
            break;
        }
        WaitSeconds(delays[i]);
        xPendingLine = positions[i];
        MarkerLines.fCursorMarkerPos = WindowToPlotX(*plot, xPendingLine, fPlotScale);
        DrawCursorMarker(xPendingLine, true);
    }
    // Reached whether the slide ran out or a key broke it off, so the arrays are released on both
    // ways and before the line is applied.
    free_ivector(positions, 1, n);
    free_vector(delays, 1, n);
    if (!typed) {
        return;
    }
    // Tab (9) and Enter (13) accept, Esc (27) cancels. Another key only stops the slide, and
    // EvLButtonUp then asks for the decision as usual.
    if (key == 9 || key == 13) {
        bLineDecidedByKey = true;
        ApplyDraggedLine(true);
    } else if (key == 27) {
        bLineDecidedByKey = true;
        ApplyDraggedLine(false);
    }
}

// The drag and hover steps of a pointer move (the rest is app/plot_input/rubber_band.cpp).
void DragOrHoverStep(TXLAWindow& window, platform::Point pt) {
    // While a line is dragged the pointer only moves the cursor marker. The line's own value is
    // unchanged until the decision, so a cancelled drag has no value to undo here.
    if (bLineDragActive) {
        if (!bLineDecisionPending) {
            MouseSlidingRecord(pt);
        }
        window.DrawCursorMarker(pt.x, true);
        xPendingLine = pt.x;
        MarkerLines.fCursorMarkerPos =
            WindowToPlotX(*CurrentPlots.pDataPlot, pt.x, window.fPlotScale);
        return;
    }
    if (RubberBandDrawn() || window.IsInDataPlot(pt.x, pt.y) != 1) {
        return;
    }
    // Hover uses the same stored positions as a press, and they may be stale after a resize or a
    // fit.
    UpdateLineWindowX(window.fPlotScale);
    for (const HoverEntry& entry : kHoverOrder) {
        const bool rangeOrLimit = IsRangeBound(entry.kind) || entry.kind == LineLeftFitLimit ||
                                  entry.kind == LineRightFitLimit;
        // The equilibrium display does not show the range bounds, so they are passed over. The fit
        // limits are still tested there and get the sizing cursor, but no highlight.
        if (bEqDisplayActive && IsRangeBound(entry.kind)) {
            continue;
        }
        if (!LineHit(entry.kind, pt.x)) {
            continue;
        }
        if (!(bEqDisplayActive && rangeOrLimit)) {
            window.DrawMarkerLines(LinePicks[entry.kind].xWindow, entry.color, kHoverDashes);
        }
        platform::mainWindow().setCursor(platform::Cursor::SizeWE);
        // Notes that a highlight or a sizing cursor is in place, for the step at the end of this
        // function to undo.
        bHoverCleared = false;
        return;
    }
    // The dragged line waits at a place that its stored value does not yet reflect, so LineHit
    // cannot find it and its distance is tested directly.
    if (bLineDecisionPending && std::abs(pt.x - xPendingLine) < nLineHitTolerance) {
        platform::mainWindow().setCursor(platform::Cursor::SizeWE);
        bHoverCleared = false;
        return;
    }
    if (LineHit(LineReferenceMeniscus, pt.x)) {
        window.DrawMarkerLines(LinePicks[LineReferenceMeniscus].xWindow, kReferenceHover,
                               kHoverDashes);
        platform::mainWindow().setCursor(platform::Cursor::SizeWE);
        bHoverCleared = false;
        return;
    }
    // Runs once after the pointer leaves the lines. Without the flag, each move over empty plot
    // would redraw the markers.
    if (!bHoverCleared) {
        platform::mainWindow().setCursor(platform::Cursor::Arrow);
        window.DrawFitLimitMarkers();
        bHoverCleared = true;
    }
}
