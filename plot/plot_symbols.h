// The point symbols of the plot styles and the dot and dash primitives that
// the curve drawing of a plot and its overlays share.
#pragma once

#include "platform/canvas.h"

// Half-sizes of the symbols: h for most styles, h2 the half-width of the
// style-11 rectangle, h3 and h4 the half-height and half-width of style 19.
struct SymbolSizes {
    int h = 0, h2 = 0, h3 = 0, h4 = 0;
};

// The pens a symbol may switch between: the curve's own and a white one for
// the halo of style 13.
struct SymbolPens {
    platform::Pen curve;
    platform::Pen white;
};

// Phase of the dashed lines; shared across curves and plots.
extern bool DashPhase;
// Set while a plot's curves are drawn when a point lies outside the
// displayed y range; CWINPlot::Draw then rescales and draws once more.
extern bool bPointOutsideRange;

// The pixel (x, y): a move there, a line to (x + 1, y + 1), a move back.
void DrawDot(platform::Canvas& dc, int x, int y);
// A dot unless the dash phase was just reset; turns the phase on.
void DrawDotMark(platform::Canvas& dc, int x, int y);
// 5-pixel dashes with 5-pixel gaps from (x1, y1) towards (x2, y2), stopping
// within 10 pixels of the end; a short segment draws its first half, a
// segment of at most 2 pixels a dot on every second call. Ends with the
// current position at (x2, y2).
void DrawDashedSegment(platform::Canvas& dc, int x1, int y1, int x2, int y2);

// Draws the symbol of style at p, with q the previous pixel of the line and
// zeroY the pixel y of the value 0 (the foot of the style-8 stick), for the
// styles that are shapes (1 to 3, 5 to 13, 15 to 19). The current
// position is at p before and after (after a dot at p + (1, 1)). Styles with
// another meaning (4, 14, 20, 21) and unknown codes draw nothing here.
void DrawSymbol(platform::Canvas& dc, int style, platform::Point p, platform::Point q, int zeroY,
                const SymbolSizes& sizes, const SymbolPens& pens);
