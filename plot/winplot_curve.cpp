// Drawing one curve of a plot: the points inside the displayed ranges, joined
// by lines or not, each with the symbol of the curve's style, optionally
// coloured one by one from the colour values, plus its legend line.
#include <algorithm>
#include <cmath>

#include "plot/plot_symbols.h"
#include "plot/winplot.h"

using platform::Brush;
using platform::Canvas;
using platform::Pen;
using platform::Point;

// DrawCurve only ever raises this flag and DrawOnce clears it before the first curve, so after a
// pass it tells whether a point of some curve lay above or below the y range. Draw reads it to
// decide on one rescale and a second pass.
bool bPointOutsideRange = false;

namespace {

constexpr platform::Rgb kCurveWhite = platform::rgb(255, 255, 255);
const Pen kCurveNullPen{0, 0, platform::PenStyle::Null};
const Brush kCurveHollowBrush{kCurveWhite, true};

}  // namespace

// Writes the y value of one point as text with its top left corner at (x, y). The text is scaled
// by fNumberScale and must fit the 20 byte buffer, whose size is passed on.
void CWINPlot::DrawPointValue(Canvas& dc, int x, int y, int curve, int point) {
    if (!ValidCurve(curve) || !ppCurves[curve] || !ppCurves[curve]->Y()) {
        return;
    }
    char text[20];
    const int length = ppCurves[curve]->Y()->FormatValue(static_cast<std::uint32_t>(point), text,
                                                         sizeof text, fNumberScale);
    dc.moveTo({x, y});
    dc.setTextAlign(platform::AlignLeft | platform::AlignTop | platform::AlignUpdateCP);
    dc.textOut({x, y}, std::string_view(text, static_cast<std::size_t>(length)));
}

// Selects the point range, sets the pen and brush of the curve, then walks the points once,
// carrying the previous visible point in q and whether it was visible in previousVisible. Points
// outside the ranges are skipped and break the line, so a curve that leaves the frame and returns
// is not joined across the gap.
void CWINPlot::DrawCurve(Canvas& dc, int i) {
    if (!ValidCurve(i) || !ppCurves[i] || !ppCurves[i]->X() || !ppCurves[i]->Y()) {
        return;
    }
    const CCurve& curve = *ppCurves[i];
    const unsigned count = curve.Count();
    unsigned end = count, start = 0;
    // Limits are 0-based and the last one is included. With 100 points, first 10 and last 19 give
    // start 10 and end 20. A limit outside the curve, also a negative one that turns into a huge
    // unsigned value, leaves the default of the whole curve on that side.
    if (piRangeOn[i]) {
        if (static_cast<unsigned>(piRangeLast[i] + 1) < count) {
            end = static_cast<unsigned>(piRangeLast[i] + 1);
        }
        if (static_cast<unsigned>(piRangeFirst[i]) < count) {
            start = static_cast<unsigned>(piRangeFirst[i]);
        }
    }
    // An empty curve ends here, before its first element is read for the starting position.
    if (end == 0) {
        return;
    }
    const float* xs = curve.X()->Data();
    const float* ys = curve.Y()->Data();
    const int s = piCurveStyle[i];
    const platform::Rgb c = piCurveColor[i];
    const SymbolPens pens{Pen{c, 1}, Pen{kCurveWhite, 1}};
    const Brush curveBrush = s == 15 ? kCurveHollowBrush : Brush{c};
    dc.setPen(pens.curve);
    dc.setBrush(curveBrush);

    // This style fills one polygon through the pixel positions and returns at once, so its points
    // are not tested against the ranges and cannot raise the outside flag.
    if (s == 20) {
        std::vector<Point> corners;
        corners.reserve(end);
        for (unsigned p = 0; p < end; ++p) {
            corners.push_back({PixelX(xs[p]), PixelY(ys[p])});
        }
        dc.polygon(corners);
        dc.setPen(kCurveNullPen);
        dc.setBrush(kCurveHollowBrush);
        return;
    }

    // Legend lines are 20 units apart by curve index: curve 2 writes at nTop + 45. A curve without
    // a name leaves its line blank instead of moving the later ones up.
    if (bShowCurveNames && s != 0 && !ppszCurveName[i].empty()) {
        dc.moveTo({nLeft + 5, nTop + 20 * i + 5});
        dc.setTextAlign(platform::AlignLeft | platform::AlignTop | platform::AlignUpdateCP);
        dc.setTextColor(c);
        dc.textOut({nLeft + 5, nTop + 20 * i + 5}, ppszCurveName[i]);
        dc.setTextColor(0);
    }

    const bool colored = IsColoredCurve(i);
    const bool colorRange = colored && bColorScaleRange;
    if (colored) {
        fColorValuesMax = nColorValues > 0 && pColorValues
                              ? *std::max_element(pColorValues, pColorValues + nColorValues)
                              : 0.0f;
    }
    // With a fixed colour range, y is placed by that range instead of the y axis and held inside
    // the frame. For range 0 to 10, nBottom 900 and nTop 100, y = 2.5 gives 0.25 * -800 + 900 =
    // 700. The two limit tests come first, so equal limits do not reach the division.
    const auto pixelY = [&](float y) {
        if (!colorRange) {
            return PixelY(y);
        }
        if (y <= fColorScaleMin) {
            return nBottom;
        }
        if (y >= fColorScaleMax) {
            return nTop;
        }
        return static_cast<int>(
            (y - fColorScaleMin) / (fColorScaleMax - fColorScaleMin) * (nTop - nBottom) + nBottom);
    };
    // Style -1 joins its points regardless of the connect switch. The other styles follow the
    // switch, except 0, 14, 21 and a curve with colour values.
    const bool joinByStyle =
        s == -1 || (bConnectPoints && s != 0 && s != 14 && s != 21 && !colored);
    const SymbolSizes sizes{nSymbolSize, nSymbolSize2, nSymbolSize3, nSymbolSize4};
    const int zeroY = PixelY(0.0f);
    const CVector* barLeft = i < static_cast<int>(ppBarLeft.size())
                                 ? ppBarLeft[static_cast<std::size_t>(i)].get()
                                 : nullptr;
    const CVector* barRight = i < static_cast<int>(ppBarRight.size())
                                  ? ppBarRight[static_cast<std::size_t>(i)].get()
                                  : nullptr;

    dc.moveTo({PixelX(xs[start]), pixelY(ys[start])});
    bool previousVisible = false;
    Point q;
    for (unsigned p = start; p < end; ++p) {
        const float x = xs[p], y = ys[p];
        // A maximum of 0 would make the division below meaningless, and points past the colour
        // array have no value. Both keep the plain curve colour.
        const bool pointColor =
            colored && fColorValuesMax != 0 && p < static_cast<unsigned>(nColorValues);
        if (pointColor) {
            // The value is taken relative to the largest one: 3 with a maximum of 12 gives 0.25 on
            // the colour scale.
            const float t = std::clamp(pColorValues[p] / fColorValuesMax, 0.0f, 1.0f);
            const platform::Rgb pc = ColorScale(t);
            dc.setPen(Pen{pc, 1});
            dc.setBrush(Brush{pc});
        }
        const bool xInside = x >= fXMin && x <= fXMax;
        // With a fixed x range, points left or right of it do not count, since they stay hidden
        // whatever the y range is. A NaN y fails both comparisons and does not raise the flag.
        if ((y > fYMax || y < fYMin) && !(bXRangeFixed && !xInside) && !colorRange) {
            bPointOutsideRange = true;
        }
        const bool visible =
            !std::isnan(y) && xInside && (colorRange || (y >= fYMin && y <= fYMax));
        if (!visible) {
            previousVisible = false;
        } else {
            const Point here{PixelX(x), pixelY(y)};
            const bool continues = previousVisible;
            if (!continues) {
                q = here;
            }
            if (continues && joinByStyle) {
                dc.lineTo(here);
            } else {
                dc.moveTo(here);
            }
            // The first point of a visible run gets a dot and later ones a dashed segment from q.
            // The final point of the range gets a mark instead of a segment.
            if (s == 14) {
                if (!continues) {
                    DrawDot(dc, here.x, here.y);
                } else if (p == end - 1) {
                    DrawDotMark(dc, here.x, here.y);
                } else {
                    DrawDashedSegment(dc, q.x, q.y, here.x, here.y);
                }
            } else if (s == 4) {
                DrawPointValue(dc, here.x, here.y, i, static_cast<int>(p));
            } else if (s == 21) {
                if (nSymbolSize != 0 && barLeft && barRight && p < barLeft->Count() &&
                    p < barRight->Count()) {
                    const int l = PixelX(barLeft->Data()[p]);
                    const int r = PixelX(barRight->Data()[p]);
                    // The bar reaches from the pixel of y = 0 to the point. The min and max calls
                    // keep the corners ordered for negative values and swapped edges.
                    dc.rectangle({std::min(l, r), std::min(zeroY, here.y), std::max(l, r),
                                  std::max(zeroY, here.y)});
                    dc.moveTo(here);
                }
            } else {
                DrawSymbol(dc, s, here, q, zeroY, sizes, pens);
            }
            q = here;
            previousVisible = true;
        }
        if (pointColor) {
            dc.setPen(pens.curve);
            dc.setBrush(curveBrush);
        }
    }
    dc.setPen(kCurveNullPen);
    dc.setBrush(kCurveHollowBrush);
}
