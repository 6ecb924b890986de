// Recording a whole plot into its metafile: background, shaded bands, curves,
// frame, ticks with their numbers, colour bar, axis texts and title.
#include <algorithm>
#include <cmath>
#include <memory>

#include "plot/plot_symbols.h"
#include "plot/winplot.h"

using platform::Brush;
using platform::Canvas;
using platform::Pen;
using platform::Rect;

namespace {

// Zero is black, as all three colour components are 0.
constexpr platform::Rgb kBlack = 0;
constexpr platform::Rgb kBandColor = platform::rgb(230, 250, 230);
const Pen kNullPen{0, 0, platform::PenStyle::Null};
const Pen kBlackPen{kBlack, 1};
const Brush kHollowBrush{platform::rgb(255, 255, 255), true};
// Width of one character of a y number, the height of the number font.
constexpr int kNumberCharWidth = 16;
// Slightly larger than the limit of 20 that the tick routines pass to FormatValue.
constexpr std::size_t kNumberBuffer = 25;

// A rectangle from two corners in any order.
Rect Corners(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void PlotLine(Canvas& dc, int x1, int y1, int x2, int y2) {
    dc.moveTo({x1, y1});
    dc.lineTo({x2, y2});
}

}  // namespace

// Records once and, if a point fell outside the y range while at least one axis is still free,
// rescales and records again. The flag is not looked at after the second pass, so a point that
// stays outside cannot cause a loop.
bool CWINPlot::Draw() {
    if (nCurves == 0) {
        return false;
    }
    const bool drawn = DrawOnce();
    if (bPointOutsideRange && !(bXRangeFixed && bYRangeFixed)) {
        Rescale();
        return DrawOnce();
    }
    return drawn;
}

// One full recording pass. The order is the stacking order: background and bands lie under the
// curves, and the frame, ticks and texts come on top. The new picture replaces hMetafile only when
// the recording closed successfully.
bool CWINPlot::DrawOnce() {
    bPointOutsideRange = false;
    platform::MetafileRecorder dc(PlotLogicalExtent());
    // The size of the previous picture serves as a guess for the new one, to save regrowing while
    // recording.
    if (hMetafile) {
        dc.reserve(hMetafile->ops().size());
    }
    dc.setBrush(kHollowBrush);
    dc.setPen(kNullPen);
    DrawBackgroundAndBands(dc);
    for (int i = 0; i < nCurves; ++i) {
        DrawCurve(dc, i);
    }
    // The brush must be hollow here, because the frame rectangle is drawn after the curves and a
    // filled one would cover them.
    dc.setPen(kBlackPen);
    dc.setBrush(kHollowBrush);
    dc.rectangle(Corners(nLeft, nBottom, nRight, nTop));

    dc.setBackgroundColor(crBackground);
    dc.setTextColor(kBlack);
    dc.setTransparentBackground(true);
    dc.setTextAlign(platform::AlignCenter | platform::AlignTop);
    dc.setFont(PlotFonts[0]);
    DrawXTicks(dc);
    const int numberWidth = bNoYTicks ? 0 : DrawYTicks(dc);
    DrawColorBar(dc);
    DrawTexts(dc, numberWidth);

    // The next background also covers the y numbers.
    const int numbersLeft = nLeft - nTickLength - 10 - numberWidth;
    if (numbersLeft < rcBackground.left) {
        rcBackground.left = numbersLeft;
    }
    // Without y ticks there are no numbers to cover, so the background is reset to a margin of 5
    // units on both sides.
    if (bNoYTicks) {
        rcBackground.left = nLeft - 5;
        rcBackground.right = nRight + 5;
    }
    dc.setPen(kNullPen);
    dc.setBrush(kHollowBrush);
    PlotMetafile recorded = dc.close();
    if (!recorded) {
        return false;
    }
    // The picture is shared, so a user who still holds the previous one keeps it intact.
    hMetafile = std::move(recorded);
    return true;
}

// Relies on the null pen set by DrawOnce, so the rectangles have no outline. Bands span the full
// height of the plot area, and their two x limits may come in either order.
void CWINPlot::DrawBackgroundAndBands(Canvas& dc) {
    dc.setBrush(Brush{crBackground});
    if (bBackgroundFrame) {
        dc.rectangle(
            Corners(rcBackground.left, rcBackground.lower, rcBackground.right, rcBackground.upper));
    }
    for (const CVector* band : ppShadedBands) {
        if (!band || band->Count() < 2) {
            continue;
        }
        dc.setBrush(Brush{kBandColor});
        dc.rectangle(Corners(PixelX(band->At(0)), nBottom, PixelX(band->At(1)), nTop));
    }
    dc.setBrush(kHollowBrush);
}

void CWINPlot::DrawXTicks(Canvas& dc) {
    char number[kNumberBuffer];
    // The mode must cover both MakeTicks calls, major and minor, and is cleared after the second
    // so that it does not carry over to other axes.
    bLogTickMode = bXLogTicks ? 1 : 0;
    const std::unique_ptr<CVector> major(MakeTicks(1, fXMin, fXMax));
    for (std::uint32_t k = 0; k < major->Count(); ++k) {
        const int x = PixelX(major->At(k));
        // Ticks point outwards. As y grows downwards, that is plus at the bottom edge and minus at
        // the top edge.
        PlotLine(dc, x, nBottom, x, nBottom + nTickLength);
        const int length = major->FormatValue(k, number, 20, 1.0f);
        if (!bHideTickLabels) {
            dc.textOut({x, nBottom + nTickLength + TickLabelGap},
                       std::string_view(number, static_cast<std::size_t>(length)));
        }
        PlotLine(dc, x, nTop, x, nTop - nTickLength);
    }
    const std::unique_ptr<CVector> minor(MakeTicks(0, fXMin, fXMax));
    bLogTickMode = 0;
    for (std::uint32_t k = 0; k < minor->Count(); ++k) {
        const int x = PixelX(minor->At(k));
        PlotLine(dc, x, nBottom, x, nBottom + MinorTickLength);
        PlotLine(dc, x, nTop, x, nTop - MinorTickLength);
    }
}

// Draws the y ticks on both sides and returns the width of the longest number, estimated as
// characters times 16, so "-12.5" counts as 80. DrawOnce uses it for the background and DrawTexts
// for placing the texts. Hidden labels are still measured.
int CWINPlot::DrawYTicks(Canvas& dc) {
    char number[kNumberBuffer];
    int widest = 0;
    bLogTickMode = 0;
    // Integer division gives 5 units, which moves the baseline below the tick so that the digits
    // sit about centred on it.
    constexpr int kBaselineDrop = kNumberCharWidth / 3;
    const unsigned rightAligned = platform::AlignRight | platform::AlignBaseline;
    dc.setTextAlign(rightAligned);
    const std::unique_ptr<CVector> major(MakeTicks(1, fYMin, fYMax));
    for (std::uint32_t k = 0; k < major->Count(); ++k) {
        const int y = PixelY(major->At(k));
        PlotLine(dc, nLeft, y, nLeft - nTickLength, y);
        const int length = major->FormatValue(k, number, 20, 1.0f);
        const std::string_view text(number, static_cast<std::size_t>(length));
        widest = std::max(widest, length * kNumberCharWidth);
        if (!bHideTickLabels) {
            dc.textOut({nLeft - nTickLength - TickLabelGap, y + kBaselineDrop}, text);
        }
        PlotLine(dc, nRight, y, nRight + nTickLength, y);
        if (bRightTickLabels && !bHideTickLabels) {
            dc.setTextAlign(platform::AlignLeft | platform::AlignBaseline);
            dc.textOut({nRight + nTickLength + TickLabelGap, y + kBaselineDrop}, text);
            // The left number of the next tick needs the right alignment back.
            dc.setTextAlign(rightAligned);
        }
    }
    const std::unique_ptr<CVector> minor(MakeTicks(0, fYMin, fYMax));
    for (std::uint32_t k = 0; k < minor->Count(); ++k) {
        const int y = PixelY(minor->At(k));
        PlotLine(dc, nLeft, y, nLeft - MinorTickLength, y);
        PlotLine(dc, nRight, y, nRight + MinorTickLength, y);
    }
    return widest;
}

// Stacks filled strips from bottom to top, each in the colour of its share i / n of the scale, and
// then draws a black outline around them.
void CWINPlot::DrawColorBar(Canvas& dc) {
    if (!bColorValues || !bShowColorBar) {
        return;
    }
    int n = (nBottom - nTop) / 10 + 1;
    // Two strips are the minimum, because the position below divides by n - 1.
    if (n < 2) {
        n = 2;
    }
    const int left = nRight + nColorBarGap;
    const int low = nBottom - 10;
    const int span = (nTop + 10) - low;
    for (int i = 1; i <= n; ++i) {
        const platform::Rgb color = ColorScale(static_cast<float>(i) / static_cast<float>(n));
        dc.setPen(Pen{color, 1});
        dc.setBrush(Brush{color});
        // Strip centres run from nBottom - 10 up to nTop + 10. For nBottom 800 and nTop 100 there
        // are 71 strips, the first at 790, the 36th at 450 and the last at 110. The centres are
        // less than 10 apart and the strips 10 high, so no gaps show.
        const int c =
            static_cast<int>(std::floor(static_cast<float>(i - 1) / (n - 1) * span)) + low;
        if (i < n) {
            dc.rectangle(Corners(left, c - 5, left + 21, c + 5));
        } else {
            // The last strip is stretched to the upper edge, which its normal height would not
            // reach.
            dc.rectangle(Corners(left, nTop, left + 21, c + 5));
        }
    }
    dc.setBrush(kHollowBrush);
    dc.setPen(kBlackPen);
    dc.moveTo({left - 1, nBottom - 1});
    dc.lineTo({left + 20, nBottom - 1});
    dc.lineTo({left + 20, nTop});
    dc.lineTo({left - 1, nTop});
    dc.lineTo({left - 1, nBottom - 1});
}

// Fonts are switched as the texts proceed: the colour scale labels share the font of the x text,
// so they must come before the y text selects the turned one.
void CWINPlot::DrawTexts(Canvas& dc, int numberWidth) {
    const int centreX = static_cast<int>(nLeft + (nRight - nLeft) * 0.5);
    // The middle of the number column: nLeft 200 and width 64 give 160. With a width of 0 it lies
    // just a tick length left of the frame.
    const int textX = nLeft - numberWidth / 2 - nTickLength;
    dc.setFont(PlotFonts[1]);
    dc.setTextAlign(platform::AlignCenter | platform::AlignTop);
    if (bXLabel) {
        dc.textOut({centreX, nBottom + nTickLength + 16 + TickLabelGap}, szXLabel);
    }
    if (bColorMinLabel) {
        dc.setTextAlign(platform::AlignRight | platform::AlignBaseline);
        dc.textOut({textX, nBottom}, szColorMinLabel);
    }
    if (bColorMaxLabel) {
        dc.setTextAlign(platform::AlignRight | platform::AlignBaseline);
        dc.textOut({textX, nTop}, szColorMaxLabel);
    }
    if (bYLabel) {
        dc.setTextAlign(platform::AlignCenter | platform::AlignBottom);
        dc.setFont(PlotFonts[2]);
        dc.textOut({textX, static_cast<int>(nBottom + (nTop - nBottom) * 0.5)}, szYLabel);
        dc.setTextAlign(platform::AlignCenter | platform::AlignTop);
    }
    if (bTitle) {
        dc.setTextAlign(platform::AlignCenter | platform::AlignTop);
        dc.setFont(PlotFonts[3]);
        dc.textOut({centreX, nTop + nTitleOffsetY - 30 - TickLabelGap}, szTitle);
    }
}
