/*
 * Gives the mouse handlers their common gate and the updates of a pending line decision. A handler
 * asks PlotMouseHandlerProceeds first and stops on false, since the message has then been used up
 * or is to be ignored.
 */
#include "app/window/plot_mouse_steps.h"

#include <cmath>

#include "app/window/marker_lines.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "plot/main_plots.h"
#include "state/run_state.h"

bool PlotMouseHandlerProceeds(TXLAWindow& window, bool repaintAuxiliary) {
    if (bAuxiliaryPlotShown || bPlannerPlotShown) {
        if (repaintAuxiliary) {
            DismissShownDisplays(window);
        }
        return false;
    }
    if (window.bRunInProgress || window.bFitInProgress) {
        bAbortComputation = 1;
        return false;
    }
    return true;
}

ButtonPosition ButtonPositionOf(int x, int y) {
    const platform::Size client = platform::mainWindow().clientSize();
    // With a client width of 800, x = 333 gives 416.25 and so 416.
    return {client.cx > 0 ? std::floor(1000.0f * x / client.cx) : 0.0f,
            client.cy > 0 ? std::floor(1000.0f * y / client.cy) : 0.0f};
}

void DropMeniscusRangeOffer(TXLAWindow& window) {
    if (bLineDecisionPending && bMeniscusRangeShiftOffered) {
        window.ApplyDraggedLine(false);
    }
}

void FollowPendingLine(const TXLAWindow& window) {
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (bLineDecisionPending && plot) {
        // The marker position is a plot value and survives a zoom; the window x does not, so it is
        // derived again.
        xPendingLine = ScreenXOfPlotValue(*plot, MarkerLines.fCursorMarkerPos, window.fPlotScale);
    }
}
