// Marker lines of the data plot drawn straight into the window, outside the
// plot metafiles: the solid lines of the meniscus, bottom and fitting limits,
// the dashed lines of a variation range, the inverting cursor line of a radius
// being picked and the inverting rubber-band rectangle. All take window pixel
// coordinates; a line spans the data plot's band (layout units 50 to 475 of
// 1000; 50 to 450 in the M* display) converted with the client height.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

class CWINPlot;
class TXLAWindow;

struct MarkerLinesRecord {
    std::uint8_t bHideMeniscus = 0;
    platform::Rgb crMeniscus = platform::rgb(255, 0, 0);
    std::uint8_t bHideReferenceMeniscus = 0;
    platform::Rgb crReferenceMeniscus = platform::rgb(255, 0, 255);
    std::uint8_t bHideBottom = 0;
    platform::Rgb crBottom = platform::rgb(0, 0, 255);
    std::uint8_t bHideLeftLimit = 0;
    std::uint8_t bHideRightLimit = 0;
    platform::Rgb crFitLimit = platform::rgb(0, 255, 0);
    platform::Rgb crRangeLine = platform::rgb(200, 200, 200);
    // The picking cursor at a radius in cm.
    std::uint8_t bCursorMarkerOn = 0;
    float fCursorMarkerPos = 0.0f;
};
extern MarkerLinesRecord MarkerLines;

// Pixel x at which the inverting cursor line was drawn last; 0: none.
extern int iLastCursorX;

// Window pixel x of a value of the plot's x axis for a client width in
// pixels: the plot's logical x, trunc(v * scale + offset), taken to pixels
// rounding down.
int ScreenXOfPlotValue(const CWINPlot& plot, float value, float clientWidth);

// The same three lines drawn on a canvas given by the caller (the paint's),
// in device pixels whatever mapping the canvas has; clientHeight converts the
// band to pixels.
//
// Solid one-pixel line of the colour, copied over the picture.
void DrawVerticalMarker(platform::Canvas& dc, int x, platform::Rgb color, float clientHeight);
// n dashes as long as the gaps between them, from the band's top; n = 1 is a
// solid line, n <= 0 draws nothing.
void DrawMarkerLines(platform::Canvas& dc, int x, platform::Rgb color, int nDashes,
                     float clientHeight);
// The inverting cursor line at x (none for x = 0), after removing the
// previous one when erasePrevious is set; remembers x in iLastCursorX.
void DrawCursorMarker(platform::Canvas& dc, int x, bool erasePrevious, float clientHeight);

// Number of dashes of a variation-range line.
inline constexpr int kRangeLineDashes = 30;

// Which marker lines of the data plot are drawn: a paint draws the dashed
// variation ranges of meniscus and bottom too and leaves the radial markers
// out for light-scattering data; a replay outside painting does neither.
enum class MarkerSet { Paint, Replay };

// The meniscus of the reference sector while the buffer-mismatch model uses a
// meniscus mismatch (the meniscus less that mismatch); 0 otherwise.
float ReferenceMeniscusPosition();

// The marker lines of the data plot that are set (non-zero) and not hidden:
// meniscus, the variation ranges (paint), bottom, the two fitting limits and,
// when it is on, the cursor line.
void DrawDataPlotMarkers(platform::Canvas& dc, const CWINPlot& plot, platform::Size client,
                         MarkerSet set);

// The inverting outline of the rubber band with corners (x1, y1) and (x2, y2)
// on the window's rubber-band canvas; nothing while no rubber band is held
// or when the corners coincide. Drawing it again removes it.
void DrawXorRectangle(TXLAWindow& window, int x1, int y1, int x2, int y2);
