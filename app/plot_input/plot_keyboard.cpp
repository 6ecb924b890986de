// The keyboard on the main window: the arrow keys move the picking cursor of
// a keyboard placement; Esc leaves the current mode or cancels the current
// pick; Enter and Tab commit it, placing the meniscus, bottom, reference
// meniscus or a fitting limit at the cursor.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/commands/realtime_watch.h"
#include "app/hooks/load_command_hooks.h"
#include "app/window/integrate_button.h"
#include "app/window/marker_drag.h"
#include "app/window/marker_lines.h"
#include "app/window/modal_message.h"
#include "app/window/mstar_window.h"
#include "app/window/txla_window.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_state.h"
#include "fitting/meniscus_bottom_limits.h"
#include "fitting/model_params_transfer.h"
#include "numerics/key_polling.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"

namespace {

constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr int kTab = 9;
// One arrow key press moves the cursor by this much in plot units, so a hundred presses move it
// 0.03.
constexpr float kCursorStep = 0.0003f;

// While a placement runs from the keyboard, the marker being placed is hidden and the cursor
// stands in for it. EvChar uses this to tell such a placement from a dragged line that waits for a
// decision.
bool PlacementHidden() {
    return MarkerLines.bHideMeniscus || MarkerLines.bHideLeftLimit ||
           MarkerLines.bHideReferenceMeniscus;
}

bool Ask(TXLAWindow& window, const char* question) {
    const ModalMessage modal(window);
    return platform::messageBox(question, "PLACE MENISCUS OR BOTTOM",
                                {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

// Ends a keyboard placement without placing anything.
void EndPlacement(TXLAWindow& window) {
    bLineDecisionPending = false;
    window.DeleteLineDecisionButtons();
    LinePicks[LineMeniscus].bPicked = false;
    LinePicks[LineReferenceMeniscus].bPicked = false;
    LinePicks[LineLeftFitLimit].bPicked = false;
    MarkerLines.bCursorMarkerOn = 0;
    MarkerLines.fCursorMarkerPos = 0.0f;
    // With these flags cleared PlacementHidden is false again, so a later Esc or Enter can reach a
    // pending dragged line.
    MarkerLines.bHideMeniscus = MarkerLines.bHideLeftLimit = MarkerLines.bHideReferenceMeniscus = 0;
}

// The range bounds stay clear of the fitting limits after a placement.
void KeepRangesOffLimits(bool boundedByCell) {
    // Zero stands for a value that is not set, and such values are left alone. With a left limit
    // of 6.05, an upper meniscus bound of 6.10 is pulled back to 6.049.
    if (FitLeftLim > 0 && FitControl.fMeniscusMax > 0 && FitLeftLim < FitControl.fMeniscusMax) {
        float high = static_cast<float>(FitLeftLim - 0.001);
        // The bound may not fall below the meniscus itself: with the meniscus at 6.0495, the 6.049
        // from above is replaced by 6.0496.
        if (boundedByCell && high < Meniscus.fValue) {
            high = static_cast<float>(Meniscus.fValue + 0.0001);
        }
        FitControl.fMeniscusMax = high;
    }
    // The mirror case at the bottom: with a right limit of 7.15, a lower bound of 7.10 is raised
    // to 7.151, or set 0.0001 below the bottom if that would pass it.
    if (FitRightLim > 0 && FitControl.fBottomMin > 0 && FitControl.fBottomMin < FitRightLim) {
        float low = static_cast<float>(FitRightLim + 0.001);
        if (boundedByCell && low > Bottom.fValue) {
            low = static_cast<float>(Bottom.fValue - 0.0001);
        }
        FitControl.fBottomMin = low;
    }
}

// The meniscus or bottom placed at c, the fitting limits following; false
// when both questions were declined or the limits cannot follow (after its
// box): nothing placed.
bool PlaceMeniscusOrBottom(TXLAWindow& window, float c) {
    const float meniscus = Meniscus.fValue;
    const float bottom = Bottom.fValue;
    // The starting values lie outside the usual radii, so the first scan with points replaces
    // both; empty scans are skipped because they have no first or last radius.
    float rmin = 1000.0f;
    float rmax = 0.0f;
    for (int s = 1; s <= nScans; ++s) {
        if (pnPoints[s] > 0) {
            rmin = std::min(rmin, ppRadius[s][1]);
            rmax = std::max(rmax, ppRadius[s][pnPoints[s]]);
        }
    }
    bDataChanged = 1;
    MarkerLines.bHideMeniscus = 0;
    // Writes c through the reference that belongs to the accepted question. The second question
    // appears only after the first is declined, and declining both changes neither value.
    const auto askTwo = [&](const char* first, float& firstValue, const char* second,
                            float& secondValue) {
        if (Ask(window, first)) {
            firstValue = c;
        } else if (Ask(window, second)) {
            secondValue = c;
        } else {
            return false;
        }
        return true;
    };
    // A value that is still zero is filled without a question.
    if (Meniscus.fValue == 0) {
        Meniscus.fValue = c;
    } else if (Bottom.fValue == 0) {
        // With the bottom beyond the data and the cursor nearer to their outer end, the bottom is
        // the likelier target and is asked for first. For data from 6.0 to 7.2 and c at 7.0, 0.2
        // is less than 1.0.
        Bottom.fValue = c;
    } else if (Bottom.fValue > rmax && rmax - c < c - rmin) {
        if (!askTwo("set bottom?", Bottom.fValue, "set meniscus?", Meniscus.fValue)) {
            return false;
        }
    } else if (Meniscus.fValue < rmin && rmax - c > c - rmin) {
        if (!askTwo("set meniscus?", Meniscus.fValue, "set bottom?", Bottom.fValue)) {
            return false;
        }
    } else if (c - Meniscus.fValue <= Bottom.fValue - c) {
        Meniscus.fValue = c;
    } else {
        Bottom.fValue = c;
    }
    // The smaller radius has to be the meniscus: a bottom of 7.2 and a meniscus just placed at 7.3
    // change places.
    if (Meniscus.fValue > Bottom.fValue) {
        std::swap(Meniscus.fValue, Bottom.fValue);
    }
    // Both values go back to the copies taken on entry, so a refusal by the limits leaves no
    // half-made placement.
    if (!FitLimitsFollowMeniscusAndBottom()) {
        Meniscus.fValue = meniscus;
        Bottom.fValue = bottom;
        return false;
    }
    CollectGeometrySlots();
    KeepRangesOffLimits(false);
    SetDefaultMeniscusBottomRanges();
    return true;
}

void PlaceFitLimit(float c) {
    MarkerLines.bHideLeftLimit = 0;
    if (FitLeftLim == 0) {
        FitLeftLim = c;
    } else if (FitRightLim == 0) {
        FitRightLim = c;
    } else if (Meniscus.fValue != 0 && (Bottom.fValue != 0 || bDlsData)) {
        // With both limits set the nearer one moves, and a tie goes to the left. For limits 6.1
        // and 7.1, c at 6.9 is 0.2 from the right and 0.8 from the left, so the right one moves.
        if (std::fabs(FitRightLim - c) < std::fabs(c - FitLeftLim)) {
            FitRightLim = c;
        } else {
            FitLeftLim = c;
        }
    } else {
        FitLeftLim = c;
    }
    // A lone limit gets a partner from the data. In the meniscus half, c stays the left limit and
    // the largest last radius becomes the right. In the bottom half, the first radius of scan 1 is
    // stored as the right limit and the exchange below orders them: c at 7.0 and a first radius of
    // 6.05 end as 6.05 and 7.0.
    if (nScans > 0 && FitRightLim == 0) {
        if (c - Meniscus.fValue <= Bottom.fValue - c) {
            float rmax = 0.0f;
            for (int s = 1; s <= nScans; ++s) {
                if (pnPoints[s] > 0) {
                    rmax = std::max(rmax, ppRadius[s][pnPoints[s]]);
                }
            }
            FitRightLim = rmax;
        } else {
            FitRightLim = ppRadius[1][1];
        }
    }
    if (FitLeftLim > FitRightLim) {
        std::swap(FitLeftLim, FitRightLim);
    }
    // The limits stay strictly between meniscus and bottom. A left limit at or before a meniscus
    // of 6.0 becomes 6.01; the right one is treated likewise below the bottom.
    if (FitLeftLim <= Meniscus.fValue && Meniscus.fValue > 0) {
        FitLeftLim = static_cast<float>(Meniscus.fValue + 0.01);
    }
    if (FitRightLim >= Bottom.fValue && Bottom.fValue > 0) {
        FitRightLim = static_cast<float>(Bottom.fValue - 0.01);
    }
    if (!bEqDisplayActive) {
        KeepRangesOffLimits(true);
    }
    // Applied last, after the exchange and the corrections above have settled the two values.
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    if (bEqDisplayActive && bMstarView) {
        HandleMstarButtonClick(0);
    }
}

}  // namespace

void TXLAWindow::EvKeyDown(const platform::Message& message) {
    // During a run or fit a key only asks the computation to stop; it has no other effect.
    if (bRunInProgress || bFitInProgress) {
        bAbortComputation = 1;
        return;
    }
    bKeyInterrupt = 1;
    // A key press runs the timer step at once instead of waiting for the next tick.
    if (bRealtimeUpdate) {
        EvTimer(RealtimeWatchState::kTimerId);
    }
    const int key = message.code;
    if (!CurrentPlots.pDataPlot || !MarkerLines.bCursorMarkerOn ||
        (key != platform::KeyLeft && key != platform::KeyRight)) {
        return;
    }
    MarkerLines.fCursorMarkerPos += key == platform::KeyLeft ? -kCursorStep : kCursorStep;
    DrawCursorMarker(WindowXOfValue(MarkerLines.fCursorMarkerPos), true);
    char text[64];
    // Four decimals are enough to show a single step of 0.0003.
    std::snprintf(text, sizeof text, "%1.4f    ", MarkerLines.fCursorMarkerPos);
    szReadoutLine1 = text;
    platform::mainWindow().clientCanvas()->textOut({10, 50}, szReadoutLine1);
}

void TXLAWindow::EvChar(const platform::Message& message) {
    EvChar(message.code);
}

void TXLAWindow::EvChar(int key) {
    if (bRunInProgress || bFitInProgress) {
        bAbortComputation = 1;
        return;
    }
    if (bAuxiliaryPlotShown || bPlannerPlotShown) {
        DismissShownDisplays(*this);
    }
    if (!CurrentPlots.pDataPlot) {
        return;
    }
    // An open scan-point menu is closed out with button 0 before the key itself is interpreted.
    if (pScanMenuCancelButton) {
        OnScanPointMenuButton(0);
    }
    if (key == kEsc) {
        if (bExtrapolationPlotShown) {
            FreeGsExtrapolationArrays();
            bExtrapolationPlotShown = 0;
            RequestRedraw();
        }
        if (MstarDisplayShown()) {
            LeaveMstarDisplay();
        }
        // A dragged line that waits for its decision comes before the rest of Esc: it is declined,
        // and the cursor and rectangle states below stay as they are.
        if (bLineDecisionPending && !PlacementHidden()) {
            ApplyDraggedLine(false);
            return;
        }
        CallHook(LoadCommandHooks.endEqTestDisplay, this);
        if (MarkerLines.bCursorMarkerOn) {
            EndPlacement(*this);
            DrawCursorMarker(0, false);
            RedrawDataPlot();
        }
        // An armed rectangle of the distribution plot is disarmed, and the
        // integration button says "integrate" again.
        if (bDistRectangleMode) {
            ResetIntegrateButton();
        }
        bDistRectangleMode = bRubberBandInDistPlot = bZoomDistOnRelease = false;
        bIntegrationRangeRequested = false;
        platform::mainWindow().setCursor(platform::Cursor::Arrow);
        return;
    }
    if (key != kEnter && key != kTab) {
        return;
    }
    if (bLineDecisionPending && !PlacementHidden()) {
        ApplyDraggedLine(true);
        return;
    }
    // Copied first, because the placement functions clear the hide flags and the cursor position
    // is reset further down.
    const bool hideMeniscus = MarkerLines.bHideMeniscus;
    const bool hideReference = MarkerLines.bHideReferenceMeniscus;
    const bool hideLimit = MarkerLines.bHideLeftLimit;
    const bool cursorOn = MarkerLines.bCursorMarkerOn;
    const float c = MarkerLines.fCursorMarkerPos;
    bLineDecisionPending = false;
    DeleteLineDecisionButtons();
    LinePicks[LineMeniscus].bPicked = false;
    LinePicks[LineReferenceMeniscus].bPicked = false;
    LinePicks[LineLeftFitLimit].bPicked = false;
    // Must be taken before anything is placed, since EraseMovedMarkers needs the earlier values to
    // find what moved.
    const MarkerValues before = MarkerValues::Take();
    if (cursorOn) {
        // Only one marker is placed for each key press; if several flags were set, the meniscus
        // would come first, then the reference meniscus, then the limit.
        if (hideMeniscus) {
            if (!PlaceMeniscusOrBottom(*this, c)) {
                EndPlacement(*this);
                RedrawDataPlot();
                return;
            }
        } else if (hideReference) {
            MarkerLines.bHideReferenceMeniscus = 0;
            // The reference meniscus is kept as a distance from the meniscus: 6.0 and a cursor at
            // 5.9 give 0.1, and a cursor at a larger radius gives a negative value.
            BufferSedParams.dMeniscusDifference = Meniscus.fValue - c;
        } else if (hideLimit) {
            PlaceFitLimit(c);
        }
        MarkerLines.bCursorMarkerOn = 0;
        MarkerLines.fCursorMarkerPos = 0.0f;
        iLastCursorX = 0;
    }
    if (!bEqDisplayActive) {
        EraseMovedMarkers(*this, before);
    }
    RedrawDataPlot();
    if (bEqDisplayActive) {
        RequestRedraw();
    }
}
