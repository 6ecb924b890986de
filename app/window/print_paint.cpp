// The window painted onto a printer page: the data and residual plots are
// rendered in black for the page and in their colours again afterwards, the
// distribution plot below them, and the marker lines drawn with the page's
// pen. Whether the fit information is printed too is the print command's
// question, asked before it prints: a box shown inside a paint would let the
// window paint again inside itself.
#include <algorithm>
#include <cmath>

#include "app/window/curve_looks.h"
#include "app/window/distribution_paint.h"
#include "app/window/marker_lines.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "fitting/fit_info_text.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"

bool bPrinting = false;
bool bPrinterMade = false;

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
    line(ReferenceMeniscusPosition(), MarkerLines.bHideReferenceMeniscus);
    line(Bottom.fValue, MarkerLines.bHideBottom);
    line(FitLeftLim, MarkerLines.bHideLeftLimit);
    line(FitRightLim, MarkerLines.bHideRightLimit);
}

// The data display on the page: the data plot with its overlays, the
// distribution plot and the residual plot, then the marker lines and the fit
// and noise lines once more in black over them.
void PrintDataDisplay(platform::Canvas& dc, CWINPlot* data) {
    const CurrentPlotsRecord& c = CurrentPlots;
    if (c.bShowData) {
        PlayPlotPicture(dc, DataPlotMetafile());
    }
    PaintDistributionPlot(dc, PriorOverlay::Left);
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

    if (bExtrapolationPlotShown && pExtrapolationPlot) {
        pExtrapolationPlot->Rescale();
        pExtrapolationPlot->Draw();
        PlayPlotPicture(dc, pExtrapolationPlot->hMetafile);
        PaintDistributionPlot(dc, PriorOverlay::Left);
    } else {
        PrintDataDisplay(dc, data);
    }
    DrawIfPresent(data);
    DrawIfPresent(residuals);
    dc.restore();
}

platform::Mapping PrintedPageMapping(platform::Size page, platform::Size client) {
    if (client.cx < 1 || client.cy < 1) {
        client = {PlotLogicalExtent().width(), PlotLogicalExtent().height()};
    }
    const double scale = std::min(static_cast<double>(page.cx) / client.cx,
                                  static_cast<double>(page.cy) / client.cy);
    return PlotWindowMapping({std::max(1, static_cast<int>(std::lround(client.cx * scale))),
                              std::max(1, static_cast<int>(std::lround(client.cy * scale)))});
}

void PrintWindowPage(TXLAWindow& window, platform::Canvas& dc, platform::Size page,
                     bool withFitInfo) {
    dc.save();
    dc.setMapping(PrintedPageMapping(page, {nClientWidth, nClientHeight}));
    bPrinting = true;
    struct Done {
        ~Done() { bPrinting = false; }
    } done;
    const platform::Rect logical = PlotLogicalExtent();
    if (window.Paint(dc, false, logical) && withFitInfo) {
        dc.setFont(platform::Font{});
        dc.setTextAlign(platform::AlignLeft | platform::AlignTop);
        dc.setTextColor(platform::rgb(0, 0, 0));
        dc.setTransparentBackground(true);
        FormatFitInfoLines(dc, 300, 100);
    }
    dc.restore();
}
