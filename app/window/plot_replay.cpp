// Drawing the stored plot pictures straight into the window outside painting:
// during a fit the window's thread does not return to the message loop, and
// after a marker moved only the data plot needs drawing again. The next paint
// replaces what these draw.
#include <memory>

#include "app/window/distribution_paint.h"
#include "app/window/marker_lines.h"
#include "app/window/txla_window.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_state.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"

std::unique_ptr<platform::Canvas> MappedWindowCanvas() {
    platform::Window& window = platform::mainWindow();
    std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    dc->setMapping(PlotWindowMapping(window.clientSize()));
    return dc;
}

void TXLAWindow::ReplayDataPlot() {
    const CurrentPlotsRecord& c = CurrentPlots;
    if (!c.bShowData || !c.pDataPlot) {
        return;
    }
    const std::unique_ptr<platform::Canvas> dc = MappedWindowCanvas();
    PlayPlotPicture(*dc, DataPlotMetafile());
    const platform::Size painted{static_cast<int>(fPlotScale), static_cast<int>(fPlotScaleY)};
    DrawDataPlotMarkers(*dc, *c.pDataPlot, painted, MarkerSet::Replay);
    PlayDataPlotOverlays(*dc, *c.pDataPlot);
}

void TXLAWindow::ReplayDataAndResidualPlots() {
    if (!CurrentPlots.pResidualPlot) {
        return;
    }
    const std::unique_ptr<platform::Canvas> dc = MappedWindowCanvas();
    PlayPlotPicture(*dc, ResidualPlotMetafile());
    if (bShowResidualsHistogram && !bDlsData) {
        PlayPlotPicture(*dc, HistogramPlotMetafile());
    }
}

// The bitmap has its band above the residual plot only while it is shown;
// drawn otherwise it would cover the residual plot's top rows.
void TXLAWindow::ReplayResidualsBitmap() {
    if (!bShowResidualsBitmap || bEqTestMode || !CurrentPlots.pResidualPlot) {
        return;
    }
    platform::Window& window = platform::mainWindow();
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    DrawResidualsBitmap(*dc, window.clientSize());
}

void TXLAWindow::ReplayDistributionPlot() {
    const std::unique_ptr<platform::Canvas> dc = MappedWindowCanvas();
    PaintDistributionPlot(*dc, PriorOverlay::Left);
}

void TXLAWindow::DrawFitLimitMarkers() {
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return;
    }
    const auto marker = [&](float value, platform::Rgb color) {
        if (value != 0) {
            DrawVerticalMarker(ScreenXOfPlotValue(*plot, value, fPlotScale), color);
        }
    };
    // The M* display shows its own fitting limits and has no range lines:
    // over it only the meniscus and the bottom are drawn.
    const bool mstar = bEqDisplayActive != 0;
    if (!mstar) {
        marker(FitRightLim, MarkerLines.crFitLimit);
        marker(FitLeftLim, MarkerLines.crFitLimit);
    }
    marker(Meniscus.fValue, MarkerLines.crMeniscus);
    marker(Bottom.fValue, MarkerLines.crBottom);
    if (mstar) {
        return;
    }
    for (const float bound : {FitControl.fMeniscusMin, FitControl.fMeniscusMax,
                              FitControl.fBottomMin, FitControl.fBottomMax}) {
        if (bound != 0) {
            DrawMarkerLines(ScreenXOfPlotValue(*plot, bound, fPlotScale), MarkerLines.crRangeLine,
                            kRangeLineDashes);
        }
    }
}
