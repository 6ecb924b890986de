/*
 * Converts values on the data plot's x axis and layout heights to window pixels and draws vertical
 * lines there, either by copying a colour or by inverting what lies underneath.
 * DrawDataPlotMarkers picks the lines that are set and sends each through ScreenXOfPlotValue to a
 * drawing function; the TXLAWindow methods reach the same functions with a canvas of their own.
 * The inverting cursor line depends on iLastCursorX, which has to match what is on screen, since a
 * second inversion is what removes a line.
 */
#include "app/window/marker_lines.h"

#include <cmath>
#include <memory>

#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_state.h"
#include "plot/main_plots.h"
#include "plot/winplot.h"
#include "state/buffer_sed_params.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

MarkerLinesRecord MarkerLines;
// Starting at 0 means the first erasing call finds nothing to invert.
int iLastCursorX = 0;

namespace {

int PixelsOfLayoutY(double y, float clientHeight) {
    return static_cast<int>(std::floor(y * clientHeight / PlotLogicalHeight));
}

// Draws in device pixels with the given pen and raster operation, leaving the
// canvas's mapping, pen and raster operation as they were.
template <typename Draw>
void DrawInPixels(platform::Canvas& dc, const platform::Pen& pen, platform::RasterOp rop,
                  Draw&& draw) {
    // The save must come before the first change and the restore after the drawing, or the caller
    // would go on with pixel mapping, no clip and this pen.
    dc.save();
    dc.setMapping(platform::Mapping{});
    dc.setClip(std::nullopt);
    dc.setPen(pen);
    dc.setRasterOp(rop);
    draw();
    dc.restore();
}

// The band's bottom: the data plot's, or the M* display's signal plot's.
int BandBottom() {
    constexpr int kMstarBandBottom = 450;
    return bEqDisplayActive ? kMstarBandBottom : CurrentPlots.iDataPlotBottom;
}

void BandLine(platform::Canvas& dc, int x, float clientHeight) {
    dc.moveTo({x, PixelsOfLayoutY(CurrentPlots.iPlotTop, clientHeight)});
    dc.lineTo({x, PixelsOfLayoutY(BandBottom(), clientHeight)});
}

platform::Pen SolidPen(platform::Rgb color) {
    return platform::Pen{.color = color, .width = 0};
}

}  // namespace

// Multiplies in double and floors, so a negative position moves further left, where a plain cast
// would pull it towards 0.
int ScreenXOfPlotValue(const CWINPlot& plot, float value, float clientWidth) {
    const int logical = plot.PixelX(value);
    return static_cast<int>(std::floor(logical * static_cast<double>(clientWidth) /
                                       (PlotAspectFactor * PlotLogicalHeight)));
}

void DrawVerticalMarker(platform::Canvas& dc, int x, platform::Rgb color, float clientHeight) {
    DrawInPixels(dc, SolidPen(color), platform::RasterOp::Copy,
                 [&] { BandLine(dc, x, clientHeight); });
}

void DrawMarkerLines(platform::Canvas& dc, int x, platform::Rgb color, int nDashes,
                     float clientHeight) {
    if (nDashes <= 0) {
        return;
    }
    if (nDashes == 1) {
        DrawVerticalMarker(dc, x, color, clientHeight);
        return;
    }
    const double top = CurrentPlots.iPlotTop;
    // The band is cut into 2n + 1 steps, with dashes on every other one. For n = 30 over 50 to 475
    // a step is about 6.97 units: the first dash runs from 50 to 56.97 and the last ends near 461,
    // two steps above the bottom.
    const double step = (BandBottom() - top) / (2.0 * nDashes + 1.0);
    DrawInPixels(dc, SolidPen(color), platform::RasterOp::Copy, [&] {
        for (int i = 1; i <= nDashes; ++i) {
            dc.moveTo({x, PixelsOfLayoutY(top + (2 * i - 2) * step, clientHeight)});
            dc.lineTo({x, PixelsOfLayoutY(top + (2 * i - 1) * step, clientHeight)});
        }
    });
}

void DrawCursorMarker(platform::Canvas& dc, int x, bool erasePrevious, float clientHeight) {
    DrawInPixels(dc, SolidPen(0), platform::RasterOp::Invert, [&] {
        // Inverting the old line again restores the picture. Going from 120 to 130 with
        // erasePrevious set clears 120 and then draws 130; without it the line at 120 stays but is
        // no longer remembered.
        if (iLastCursorX != 0 && erasePrevious) {
            BandLine(dc, iLastCursorX, clientHeight);
        }
        iLastCursorX = x;
        if (x != 0) {
            BandLine(dc, x, clientHeight);
        }
    });
}

float ReferenceMeniscusPosition() {
    // An unset meniscus has to be caught before the subtraction: 0 less a mismatch of 0.05 would
    // give -0.05, which callers testing for non-zero would take for a set line. With a meniscus of
    // 6.0 the result is 5.95.
    if (!BufferSedParams.bBufferMismatchOn || !BufferSedParams.bMeniscusMismatch ||
        Meniscus.fValue == 0) {
        return 0;
    }
    return static_cast<float>(Meniscus.fValue - BufferSedParams.dMeniscusDifference);
}

void DrawDataPlotMarkers(platform::Canvas& dc, const CWINPlot& plot, platform::Size client,
                         MarkerSet set) {
    const float width = static_cast<float>(client.cx);
    const float height = static_cast<float>(client.cy);
    const auto marker = [&](float value, std::uint8_t hidden, platform::Rgb color) {
        if (value != 0 && !hidden) {
            DrawVerticalMarker(dc, ScreenXOfPlotValue(plot, value, width), color, height);
        }
    };
    // Ranges have no hide flag of their own and ignore that of the meniscus or bottom.
    const auto range = [&](float value) {
        if (value != 0) {
            DrawMarkerLines(dc, ScreenXOfPlotValue(plot, value, width), MarkerLines.crRangeLine,
                            kRangeLineDashes, height);
        }
    };
    const bool radialMarkers = set == MarkerSet::Replay || !bDlsData;
    if (radialMarkers) {
        marker(Meniscus.fValue, MarkerLines.bHideMeniscus, MarkerLines.crMeniscus);
        marker(ReferenceMeniscusPosition(), MarkerLines.bHideReferenceMeniscus,
               MarkerLines.crReferenceMeniscus);
    }
    if (set == MarkerSet::Paint && radialMarkers) {
        range(FitControl.fMeniscusMax);
        range(FitControl.fMeniscusMin);
        range(FitControl.fBottomMax);
        range(FitControl.fBottomMin);
    }
    if (radialMarkers) {
        marker(Bottom.fValue, MarkerLines.bHideBottom, MarkerLines.crBottom);
    }
    // A replay over the M* display leaves out the fitting limits, which the
    // display draws on its own scale.
    if (!(set == MarkerSet::Replay && bEqDisplayActive)) {
        marker(FitLeftLim, MarkerLines.bHideLeftLimit, MarkerLines.crFitLimit);
        marker(FitRightLim, MarkerLines.bHideRightLimit, MarkerLines.crFitLimit);
    }
    // Comes last because it inverts: a solid line copied over it afterwards would spoil the later
    // inversion meant to remove it. Nothing is erased here, as inverting at the old x would add a
    // line if the picture there had been redrawn.
    if (MarkerLines.bCursorMarkerOn) {
        DrawCursorMarker(dc, ScreenXOfPlotValue(plot, MarkerLines.fCursorMarkerPos, width), false,
                         height);
    }
}

// fPlotScaleY serves as the client height. The leading :: in the body selects the free function;
// without it the name would resolve to this member.
void TXLAWindow::DrawVerticalMarker(int x, platform::Rgb color) {
    const std::unique_ptr<platform::Canvas> dc = platform::mainWindow().clientCanvas();
    ::DrawVerticalMarker(*dc, x, color, fPlotScaleY);
}

void TXLAWindow::DrawMarkerLines(int x, platform::Rgb color, int nDashes) {
    const std::unique_ptr<platform::Canvas> dc = platform::mainWindow().clientCanvas();
    ::DrawMarkerLines(*dc, x, color, nDashes, fPlotScaleY);
}

void TXLAWindow::DrawCursorMarker(int x, bool erasePrevious) {
    const std::unique_ptr<platform::Canvas> dc = platform::mainWindow().clientCanvas();
    ::DrawCursorMarker(*dc, x, erasePrevious, fPlotScaleY);
}

void DrawXorRectangle(TXLAWindow& window, int x1, int y1, int x2, int y2) {
    // The null test guards the dereference below. Only a band whose two corners are the same point
    // is skipped.
    if (!window.bXorActive || (x1 == x2 && y1 == y2) || !window.hXorDC) {
        return;
    }
    platform::Canvas& dc = *window.hXorDC;
    DrawInPixels(dc, SolidPen(0), platform::RasterOp::Invert, [&] {
        // The first corner is repeated as the fifth point to close the outline.
        const platform::Point outline[] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
        dc.polyline(outline);
    });
}
