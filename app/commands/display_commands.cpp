// Display menu commands: a typed range for the data plot (Set Range), a
// repaint (Update), switching the residual and data plots on and off, and the
// size of the data points or lines instead of them (Data Mark Size).
#include <cmath>
#include <cstdint>
#include <utility>

#include "app/window/plot_mouse_state.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "numerics/number_prompts.h"
#include "platform/window.h"
#include "plot/data_plot_zoom.h"
#include "plot/main_plots.h"

namespace {

// The largest symbol size Data Mark Size takes: a symbol far larger than the
// window shows nothing more, and pixel coordinates stay within an int.
constexpr float kLargestMarkSize = 1000;

// The four limits, each pair in ascending order; false on Cancel. Each
// prompt starts with the limit shown now (0 without a data plot).
bool AskDisplayRange(float& xMin, float& xMax, float& yMin, float& yMax) {
    constexpr const char* kCaption = "SET DISPLAY RANGE";
    if (const CWINPlot* plot = CurrentPlots.pDataPlot.get()) {
        xMin = plot->fXMin;
        xMax = plot->fXMax;
        yMin = plot->fYMin;
        yMax = plot->fYMax;
    }
    if (!EnterFloat(&xMin, xMin, true, "smallest r", kCaption) ||
        !EnterFloat(&xMax, xMax, true, "highest r", kCaption) ||
        !EnterFloat(&yMin, yMin, true, "smallest absorbance", kCaption) ||
        !EnterFloat(&yMax, yMax, true, "highest absorbance", kCaption)) {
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

// Show Residuals and Show Data: switches one of the two plots (its flag and
// check mark) and lays them out: the other one alone when this one goes,
// both when the other is shown, else this one alone; then the data plot at
// its zoom and a repaint. Nothing without a data plot.
void SwitchPlot(TXLAWindow& window, std::uint8_t& shown, int item, std::uint8_t otherShown,
                void (*placeFull)(), void (*placeOtherFull)()) {
    CWINPlot* data = CurrentPlots.pDataPlot.get();
    if (!data) {
        return;
    }
    shown = !shown;
    platform::mainWindow().checkItem(item, shown);
    if (!shown) {
        if (otherShown) {
            placeOtherFull();
        }
    } else if (otherShown) {
        LayoutAndDrawDataPlots();
    } else {
        placeFull();
    }
    ShowZoomedOrFull(*data);
    window.RequestRedraw();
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
    SwitchPlot(*this, CurrentPlots.bShowResiduals, 209, CurrentPlots.bShowData,
               &PlaceResidualPlotFullHeight, &PlaceDataPlotFullHeight);
}

void TXLAWindow::CmShowData() {
    SwitchPlot(*this, CurrentPlots.bShowData, 232, CurrentPlots.bShowResiduals,
               &PlaceDataPlotFullHeight, &PlaceResidualPlotFullHeight);
}

void TXLAWindow::CmDataMarkSize() {
    CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return;
    }
    // A size from 0 up, or -1 for lines (a size between -1 and 0 draws lines
    // too); a size outside is refused with this range and asked again.
    const NumberField field{.name = "the data mark size", .low = -1, .high = kLargestMarkSize};
    float size = 0;
    if (!EnterCheckedFloat(&platform::mainWindow(), field, &size,
                           static_cast<float>(plot->nSymbolSize), true,
                           "enter data mark size (-1 for lines):", "Data Mark Size")) {
        return;
    }
    if (size >= 0) {
        plot->nSymbolSize = static_cast<int>(std::floor(size));
        nCurrentSymbolSize = plot->nSymbolSize;
        if (bDataLinesMode) {
            SetDataCurveStyles(*plot, 6);
            bDataLinesMode = 0;
        }
    } else {
        SetDataCurveStyles(*plot, -1);
        bDataLinesMode = 1;
    }
    RedrawDataPlot(false);
    RedrawDataPlot();
}
