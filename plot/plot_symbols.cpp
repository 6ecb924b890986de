// Point symbols and the dot and dash primitives of the plot styles.
#include "plot/plot_symbols.h"

#include <cmath>

using platform::Canvas;
using platform::Point;
using platform::Rect;

bool DashPhase = false;

namespace {

// A dot from the current position p to p + (1, 1).
void Dot(Canvas& dc, Point p) {
    // Unlike DrawDot this makes no move of its own, so the current position must already be p, and
    // it ends at p + (1, 1).
    dc.lineTo({p.x + 1, p.y + 1});
}

void SymbolLine(Canvas& dc, Point a, Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
}

// The two diagonals of the cross of style 1, shifted by dx.
void Cross(Canvas& dc, Point p, int h, int dx) {
    // With p = (10, 10), h = 2 and dx = 0 the strokes run from (8, 12) to (13, 9) and from (8, 8)
    // to (13, 13).
    SymbolLine(dc, {p.x - h + dx, p.y + h}, {p.x + h + 1 + dx, p.y - h + 1});
    SymbolLine(dc, {p.x - h + dx, p.y - h}, {p.x + h + 1 + dx, p.y + h + 1});
}

Rect Box(Point p, int halfWidth, int halfHeight) {
    return {p.x - halfWidth, p.y - halfHeight, p.x + halfWidth, p.y + halfHeight};
}

// Copies of the segment q..p shifted by each offset; nothing when q = p.
template <std::size_t N>
void ShiftedLines(Canvas& dc, Point q, Point p, const Point (&offsets)[N]) {
    if (q == p) {
        return;
    }
    for (const Point d : offsets) {
        SymbolLine(dc, {q.x + d.x, q.y + d.y}, {p.x + d.x, p.y + d.y});
    }
}

// Neither table holds (0, 0): the shifted copies surround the segment itself, which is left to the
// caller. Style 13 depends on this to put its own line inside the white copies.
constexpr Point kThick[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr Point kThicker[] = {{0, -2}, {0, -1}, {0, 1}, {0, 2}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}};

}  // namespace

void DrawDot(Canvas& dc, int x, int y) {
    dc.moveTo({x, y});
    dc.lineTo({x + 1, y + 1});
    dc.moveTo({x, y});
}

void DrawDotMark(Canvas& dc, int x, int y) {
    // Only the call right after a reset is skipped. The phase is on from then until
    // DrawDashedSegment clears it after a dot.
    if (DashPhase) {
        DrawDot(dc, x, y);
    }
    DashPhase = true;
}

void DrawDashedSegment(Canvas& dc, int x1, int y1, int x2, int y2) {
    const float dx = static_cast<float>(x2 - x1);
    const float dy = static_cast<float>(y2 - y1);
    // The lengths are judged per axis, not along the diagonal: above 2 pixels on either axis the
    // segment gets strokes of its own, otherwise it takes part in the dot alternation below.
    if (std::fabs(dx) > 2 || std::fabs(dy) > 2) {
        // Leaving the phase on makes a short segment that follows start with a dot.
        DashPhase = true;
        if (std::fabs(dx) >= 5 || std::fabs(dy) >= 5) {
            // n is the length in 5-pixel steps, so (sx, sy) is one step along the segment. For dx
            // = 30 and dy = 40 the length is 50, n is 10 and a step is (3, 4).
            const float n = std::sqrt(dx * dx + dy * dy) / 5.0f;
            const float sx = dx / n, sy = dy / n;
            float cx = static_cast<float>(x1), cy = static_cast<float>(y1);
            const auto at = [&] {
                return Point{static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))};
            };
            // Each pass draws one step and skips one. In the example above four dashes are drawn,
            // and the loop ends with (6, 8) left. A pass advances 10 pixels while the stopping
            // zone reaches almost 10 pixels to both sides of the end, so the loop cannot jump over
            // it. The position is kept unrounded, so that rounding errors do not add up along the
            // line.
            while (std::fabs(x2 - cx) >= 10 || std::fabs(y2 - cy) >= 10) {
                dc.moveTo(at());
                cx += sx;
                cy += sy;
                dc.lineTo(at());
                cx += sx;
                cy += sy;
            }
        } else {
            // The half is rounded down, also for negative differences: dx = 3 gives 1 and dx = -3
            // gives -2.
            SymbolLine(dc, {x1, y1},
                       {x1 + static_cast<int>(std::floor(dx * 0.5f)),
                        y1 + static_cast<int>(std::floor(dy * 0.5f))});
        }
        dc.moveTo({x2, y2});
        return;
    }
    // Curves with closely spaced points arrive here as runs of tiny segments. Drawing a dot for
    // every second one keeps such a run broken up instead of solid.
    if (DashPhase) {
        DrawDot(dc, x1, y1);
        dc.moveTo({x2, y2});
        DashPhase = false;
    } else {
        DashPhase = true;
    }
}

void DrawSymbol(Canvas& dc, int style, Point p, Point q, int zeroY, const SymbolSizes& sizes,
                const SymbolPens& pens) {
    const int h = sizes.h;
    // The styles whose shape shrinks to a dot at size 0.
    const bool dotAtZero = style == 1 || style == 2 || style == 3 || style == 5 || style == 6 ||
                           style == 9 || style == 10 || style == 11 || style == 15;
    // These styles leave before the switch, so the cases below can rely on h not being 0. Styles
    // 8, 17, 18 and 19 handle size 0 in their own case, because they also draw a line or use
    // another size.
    if (dotAtZero && h == 0) {
        Dot(dc, p);
        return;
    }
    switch (style) {
        case 1:
            Cross(dc, p, h, 0);
            break;
        case 2:
        case 6:
        case 15:
            dc.ellipse(Box(p, h, h));
            break;
        case 3: {
            // For h = 4, a is 2: the base lies 2 pixels below p and is 8 wide, and the apex is 6
            // above p.
            const int a = static_cast<int>(h * 0.57735);
            dc.moveTo({p.x - h, p.y + a});
            dc.lineTo({p.x + h, p.y + a});
            dc.lineTo({p.x, p.y - 2 * h + a});
            dc.lineTo({p.x - h, p.y + a});
            break;
        }
        case 5:
            dc.moveTo({p.x - h, p.y - h});
            dc.lineTo({p.x + h, p.y - h});
            dc.lineTo({p.x + h, p.y + h});
            dc.lineTo({p.x - h, p.y + h});
            dc.lineTo({p.x - h, p.y - h});
            break;
        case 7:
            Dot(dc, p);
            return;
        case 8:
            if (h > 0) {
                dc.ellipse(Box(p, h, h));
            }
            SymbolLine(dc, {p.x, zeroY}, p);
            break;
        case 9:
            dc.rectangle(Box(p, h, h));
            break;
        case 10:
            Cross(dc, p, h, 0);
            // Two further copies, one pixel to either side, thicken the strokes.
            Cross(dc, p, h, -1);
            Cross(dc, p, h, 1);
            break;
        case 11:
            dc.rectangle(Box(p, sizes.h2, h));
            break;
        case 12:
            ShiftedLines(dc, q, p, kThick);
            break;
        case 13:
            if (q != p) {
                // The white copies come first, so that the curve's own line drawn last stays on
                // top. The curve pen must be set again before leaving, since the caller goes on
                // drawing with it.
                dc.setPen(pens.white);
                ShiftedLines(dc, q, p, kThick);
                dc.setPen(pens.curve);
                SymbolLine(dc, q, p);
            }
            break;
        case 16:
            // The outline starts at the current position, which is why p must be current on entry.
            dc.lineTo({p.x + 1, p.y});
            dc.lineTo({p.x + 1, p.y + 1});
            dc.lineTo({p.x, p.y + 1});
            dc.lineTo(p);
            break;
        case 17:
            ShiftedLines(dc, q, p, kThick);
            if (h == 0) {
                // The shifted lines have moved the current position, and Dot draws from wherever
                // that is.
                dc.moveTo(p);
                Dot(dc, p);
                return;
            }
            dc.ellipse(Box(p, h, h));
            break;
        case 18:
            ShiftedLines(dc, q, p, kThicker);
            if (h == 0) {
                dc.moveTo(p);
                Dot(dc, p);
                return;
            }
            dc.ellipse(Box(p, 2 * h, 2 * h));
            break;
        case 19:
            if (sizes.h3 == 0) {
                Dot(dc, p);
                return;
            }
            dc.rectangle(Box(p, sizes.h4, sizes.h3));
            break;
        default:
            return;
    }
    // The ellipses, rectangles and lines above may leave the position elsewhere; the next segment
    // of the curve has to start at p.
    dc.moveTo(p);
}
