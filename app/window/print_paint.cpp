// The window painted onto a printer page: the data and residual plots are
// rendered in black for the page and in their colours again afterwards, and
// the marker lines are drawn with the page's pen. Whether the fit information
// is printed too is the print command's question, asked before it prints:
// a box shown inside a paint would let the window paint again inside itself.
#include "app/window/curve_looks.h"
#include "app/window/marker_lines.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "plot/main_plots.h"
#include "state/model_params.h"

bool bPrinting = false;

namespace {

void DrawIfPresent(CWINPlot* plot) {
    if (plot) {
        plot->Draw();
    }
}

// The marker lines across the data plot's band, in the page's logical units,
// with whatever pen the page has.
void DrawPrintedMarkers(platform::Canvas& dc, const CWINPlot& plot) {
    const auto line = [&](float value, std::uint8_t hidden) {
        if (value != 0 && !hidden) {
            const int x = plot.PixelX(value);
            dc.moveTo({x, CurrentPlots.iPlotTop});
            dc.lineTo({x, CurrentPlots.iDataPlotBottom});
        }
    };
    line(Meniscus.fValue, MarkerLines.bHideMeniscus);
    line(Bottom.fValue, MarkerLines.bHideBottom);
    line(FitLeftLim, MarkerLines.bHideLeftLimit);
    line(FitRightLim, MarkerLines.bHideRightLimit);
}

}  // namespace

void PaintPrinterPage(platform::Canvas& dc) {
    CurrentPlotsRecord& c = CurrentPlots;
    dc.save();
    if (c.bShowResiduals) {
        UpdateResiduals(true);
        if (bShowResidualsHistogram) {
            UpdateResidualHistogram();
        }
    }
    CWINPlot* data = c.pDataPlot.get();
    CWINPlot* residuals = c.pResidualPlot.get();
    CurveLooks dataLooks(data);
    CurveLooks residualLooks(residuals);
    dataLooks.MakeBlack();
    residualLooks.MakeBlack();
    DrawIfPresent(data);
    DrawIfPresent(residuals);
    dataLooks.GiveBack();
    residualLooks.GiveBack();

    if (c.bShowData) {
        PlayPlotPicture(dc, DataPlotMetafile());
    }
    if (data && c.bShowData) {
        PlayDataPlotOverlays(dc, *data);
    }
    if (c.bShowResiduals) {
        PlayPlotPicture(dc, ResidualPlotMetafile());
    }
    if (data) {
        DrawPrintedMarkers(dc, *data);
        PlayFitCurveOverlays(dc, *data, platform::rgb(0, 0, 0));
        PlayNoiseOverlay(dc, *data);
    }
    DrawIfPresent(data);
    DrawIfPresent(residuals);
    dc.restore();
}
