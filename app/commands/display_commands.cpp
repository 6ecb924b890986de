// Display menu commands: a typed range for the data plot (Set Range), a
// repaint (Update), and switching the residual and data plots on and off.
#include <cmath>
#include <utility>

#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "numerics/number_prompts.h"
#include "platform/window.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"

namespace {

// The four limits, each pair in ascending order; false on Cancel.
bool AskDisplayRange(float& xMin, float& xMax, float& yMin, float& yMax) {
    constexpr const char* kCaption = "SET DISPLAY RANGE";
    if (!EnterFloat(&xMin, 0, false, "smallest r", kCaption) ||
        !EnterFloat(&xMax, 0, false, "highest r", kCaption) ||
        !EnterFloat(&yMin, 0, false, "smallest absorbance", kCaption) ||
        !EnterFloat(&yMax, 0, false, "highest absorbance", kCaption)) {
        return false;
    }
    if (xMin > xMax) {
        std::swap(xMin, xMax);
    }
    if (yMin > yMax) {
        std::swap(yMin, yMax);
    }
    return true;
}

// The data plot at the top zoom level's range, or at its full range.
void ShowZoomedOrFull(CWINPlot& plot) {
    if (nZoomLevel > 0) {
        plot.SetRanges(fZoomXMin[nZoomLevel], fZoomXMax[nZoomLevel], fZoomYMin[nZoomLevel],
                       fZoomYMax[nZoomLevel]);
    } else {
        plot.FullScale();
    }
    plot.Draw();
}

}  // namespace

void TXLAWindow::CmSetRange() {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (!AskDisplayRange(xMin, xMax, yMin, yMax)) {
        return;
    }
    if (CWINPlot* plot = CurrentPlots.pDataPlot.get()) {
        PushZoomLevel(xMin, xMax, yMin, yMax);
        plot->SetRanges(xMin, xMax, yMin, yMax);
        plot->Draw();
    }
    bZoomWithYRange = true;
    RedrawDataPlot();
}

void TXLAWindow::CmUpdateDisplay() {
    platform::mainWindow().invalidate(true);
}

void TXLAWindow::CmShowResiduals() {
    CurrentPlotsRecord& c = CurrentPlots;
    if (!c.pDataPlot) {
        return;
    }
    c.bShowResiduals = !c.bShowResiduals;
    platform::mainWindow().checkItem(209, c.bShowResiduals);
    if (!c.bShowResiduals) {
        if (c.bShowData) {
            PlaceDataPlotFullHeight();
        }
    } else if (c.bShowData) {
        LayoutAndDrawDataPlots();
    } else {
        PlaceResidualPlotFullHeight();
    }
    ShowZoomedOrFull(*c.pDataPlot);
    RequestRedraw();
}

void TXLAWindow::CmShowData() {
    CurrentPlotsRecord& c = CurrentPlots;
    if (!c.pDataPlot) {
        return;
    }
    c.bShowData = !c.bShowData;
    platform::mainWindow().checkItem(232, c.bShowData);
    if (!c.bShowData) {
        if (c.bShowResiduals) {
            PlaceResidualPlotFullHeight();
        }
    } else if (c.bShowResiduals) {
        LayoutAndDrawDataPlots();
    } else {
        PlaceDataPlotFullHeight();
    }
    ShowZoomedOrFull(*c.pDataPlot);
    RequestRedraw();
}
