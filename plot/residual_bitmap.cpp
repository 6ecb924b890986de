// Residual bitmap: levels, colours, the picture and its place in the window.
#include "plot/residual_bitmap.h"

#include <algorithm>
#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/grid_interpolation.h"
#include "platform/system.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"
#include "state/preference_settings.h"

// Turns the residuals of the loaded scans into a picture and places it on the window or the
// clipboard. DrawResidualsBitmap and CopyResidualsBitmap both refresh the residuals, then have
// ResidualsBitmap interpolate scan after scan onto the common grid. Each pixel goes from residual
// to level in ResidualLevel and from level to colour in ResidualPixelColor, under the mode
// switches defined here. An empty bitmap, seen by its zero width, ends either path early.
float BitmapFullScale = 0.05f;
std::uint8_t bBitmapBlackWhite = 1;
std::uint8_t bBitmapContinuousShading = 1;
std::uint8_t bBitmapHighlightExtremes = 1;
std::uint8_t bBitmapMarkRanges = 0;
std::vector<int> piBitmapMarkFirst;
std::vector<int> piBitmapMarkLast;

namespace {

// A tint can push a component out of the byte range: level 127 with a tint of -50 gives 127 + 128
// + 50 = 305, held at 255.
int Clamped(int v) {
    return std::clamp(v, 0, 255);
}

// Excess of a saturated residual as a colour byte: min(255, floor(255 e^2)).
int Excess(float e) {
    return std::min(255, static_cast<int>(std::floor(255.0f * e * e)));
}

bool InMarkedRange(int s, float radius) {
    if (!bBitmapMarkRanges || s >= static_cast<int>(piBitmapMarkFirst.size()) ||
        s >= static_cast<int>(piBitmapMarkLast.size())) {
        return false;
    }
    const int first = piBitmapMarkFirst[s], last = piBitmapMarkLast[s];
    // Checked before the lookups below, which index the scan's radii by these 1-based numbers.
    if (first < 1 || last < 1 || first > pnPoints[s] || last > pnPoints[s]) {
        return false;
    }
    return radius >= ppRadius[s][first] && radius <= ppRadius[s][last];
}

}  // namespace

int ResidualLevel(float r, float fullScale) {
    // The negated comparison also catches a full scale that is not a number.
    if (!(fullScale > 0) || std::isnan(r)) {
        return 0;
    }
    // With r = 0.02 and a full scale of 0.05 this is floor(51.2) = 51, while r = -0.02 gives -52.
    // Level 0 therefore covers only 0 <= r < fullScale / 128.
    const double level = std::floor(128.0 * r / fullScale);
    // Limited while still a double, so an infinite residual never reaches the integer conversion.
    return static_cast<int>(std::clamp(level, -128.0, 127.0));
}

platform::Rgb ResidualPixelColor(int L, float r, float S, BitmapTint t, bool clipboard) {
    if (bBitmapBlackWhite) {
        if (!bBitmapContinuousShading) {
            return L > 0   ? platform::rgb(255, 255, 255)
                   : L < 0 ? platform::rgb(0, 0, 0)
                           : platform::rgb(128, 128, 128);
        }
        // Level 127 starts just below full scale, where the excess is still 0. At r = 1.5 S the
        // excess is 63: (192, 192, 255) on the clipboard, (255, 192, 255) for an untinted screen
        // pixel.
        if (bBitmapHighlightExtremes && S > 0 && L == 127) {
            const int e = Excess(r / S - 1);
            return clipboard ? platform::rgb(255 - e, 255 - e, 255)
                             : platform::rgb(Clamped(255 - t.r), 255 - e, 255);
        }
        if (bBitmapHighlightExtremes && S > 0 && L == -128) {
            return platform::rgb(Excess(r / S + 1), 0, 0);
        }
        return platform::rgb(Clamped(L + 128 - t.r), Clamped(L + 128 - t.g),
                             Clamped(L + 128 - t.b));
    }
    if (!bBitmapContinuousShading) {
        return L > 0   ? platform::rgb(255, 0, 0)
               : L < 0 ? platform::rgb(0, 0, 255)
                       : platform::rgb(255, 255, 255);
    }
    // Saturated levels keep their sign in the colour modes.
    if (L > 0) {
        return platform::rgb(L + 128 - t.r, 128 - L - t.g, 128 - L - t.b);
    }
    if (L < 0) {
        return platform::rgb(L + 128 - t.r, L + 128 - t.g, 128 - L - t.b);
    }
    return platform::rgb(128 - t.r, 128 - t.g, 128 - t.b);
}

float ResidualBitmapFullScale() {
    if (bFluorescenceData) {
        return 3 * ResidualRms();
    }
    if (BitmapFullScale != 0) {
        return BitmapFullScale;
    }
    const CWINPlot* plot = CurrentPlots.pResidualPlot.get();
    // Without a residual plot the scale is 0, and ResidualLevel then gives level 0 for each pixel.
    return plot ? std::max(std::fabs(plot->fYMax), std::fabs(plot->fYMin)) : 0.0f;
}

platform::Bitmap ResidualsBitmap(bool clipboard) {
    const int gFirst = iGridFitFirst, gLast = iGridFitLast;
    if (nScans < 1 || nGridPoints < 1 || !pGridRadius || gFirst < 1 || gLast > nGridPoints ||
        gLast < gFirst) {
        return {};
    }
    const float S = ResidualBitmapFullScale();
    platform::Bitmap bitmap(gLast - gFirst + 1, nScans);
    std::vector<float> gridded(static_cast<std::size_t>(nGridPoints) + 1, 0.0f);
    const BitmapTint tint = bErrorPropagationSw ? BitmapTint{25, 25, -50} : BitmapTint{-50, 25, 25};
    for (int p = 1; p <= nScans; ++p) {
        const int s = piScanOrder[p];
        // The buffer is shared by all rows; once cleared, a scan without radii or residuals shows
        // level 0 instead of the row before.
        std::fill(gridded.begin(), gridded.end(), 0.0f);
        if (ppRadius[s] && ppResiduals[s]) {
            InterpolateOntoGrid(nGridPoints, pGridRadius, gridded.data(), pnPoints[s], ppRadius[s],
                                ppResiduals[s]);
        }
        for (int g = gFirst; g <= gLast; ++g) {
            const float r = gridded[static_cast<std::size_t>(g)];
            const bool marked = !clipboard && InMarkedRange(s, pGridRadius[g]);
            bitmap.at(g - gFirst, p - 1) = ResidualPixelColor(
                ResidualLevel(r, S), r, S, marked ? tint : BitmapTint{}, clipboard);
        }
    }
    return bitmap;
}

void DrawResidualsBitmap(platform::Canvas& dc, platform::Size client) {
    // Must come first: the bitmap and, for fluorescence data, its full scale are computed from the
    // stored residuals.
    UpdateResiduals(true);
    const platform::Bitmap bitmap = ResidualsBitmap(false);
    if (bitmap.width == 0) {
        return;
    }
    const auto xPixels = [&](double x) {
        return static_cast<int>(std::floor(std::floor(x) * client.cx / 1400.0));
    };
    const auto yPixels = [&](int y) {
        return static_cast<int>(std::floor(static_cast<double>(y) * client.cy / 1000.0));
    };
    const CurrentPlotsRecord& c = CurrentPlots;
    const int span = c.iPlotRight - c.iPlotLeft - (bShowResidualsHistogram ? c.iHistogramWidth : 0);
    const int left = xPixels(c.iPlotLeft * 1.4);
    const int width = xPixels(span * 1.4);
    // The picture keeps one client pixel per scan, and its lower edge lies nScans logical units
    // below iResidualPlotTop. With that at 600, 50 scans and a client height of 800, top is 480 +
    // 40 - 50 = 470 and the bottom 520.
    const int top = yPixels(c.iResidualPlotTop) + yPixels(nScans) - nScans;
    dc.drawBitmap(bitmap, {left, top, left + width, top + nScans});
}

BitmapCopy CopyResidualsBitmap() {
    UpdateResiduals(true);
    const platform::Bitmap bitmap = ResidualsBitmap(true);
    if (bitmap.width == 0) {
        return BitmapCopy::Nothing;
    }
    return platform::clipboardBitmap(bitmap) ? BitmapCopy::Taken : BitmapCopy::Refused;
}
