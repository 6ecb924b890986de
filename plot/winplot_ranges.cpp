// Placement of a plot in the logical space, its autoscale and fixed ranges,
// and the mapping of data values to pixels.
#include <cmath>
#include <utility>

#include "plot/winplot.h"

namespace {

// Spans below this are too small for a fixed range.
constexpr float kMinFixedSpan = 1e-10f;

// The pixel mapping of one axis: pixel = offset + value * scale, with the
// data range min..max on the pixels from..to. Returns whether a mapping that
// was set before has changed.
bool UpdateAxisMapping(int from, int to, float min, float max, float& scale, float& offset) {
    bool changed = false;
    const float newScale = (to - from) / (max - min);
    if (newScale != scale && scale != 0) {
        changed = true;
    }
    scale = newScale;
    const float newOffset = from - min * scale;
    if (newOffset != offset && offset != 0) {
        changed = true;
    }
    offset = newOffset;
    return changed;
}

// trunc(v) as a pixel; values that are not numbers or lie far outside any
// drawing land on the far edge instead of overflowing.
int TruncatedPixel(long double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr long double kLimit = 1e9L;
    if (v > kLimit) {
        return static_cast<int>(kLimit);
    }
    if (v < -kLimit) {
        return -static_cast<int>(kLimit);
    }
    return static_cast<int>(v);
}

// Equal or nearly equal extremes (relative span below 1e-15) are widened by
// one on each side.
void WidenDegenerate(float* lo, float* hi) {
    if (*hi == *lo) {
        *hi += 1;
        *lo -= 1;
    }
    if ((*hi != 0 && std::fabs((*hi - *lo) / *hi) < 1e-15f) ||
        (*hi == 0 && *lo != 0 && std::fabs((*hi - *lo) / *lo) < 1e-15f)) {
        *hi += 1;
        *lo -= 1;
    }
}

// Orders a requested window; false when it is too narrow or not finite.
bool UsableWindow(float* lo, float* hi) {
    if (!std::isfinite(*lo) || !std::isfinite(*hi) || std::fabs(*hi - *lo) < kMinFixedSpan) {
        return false;
    }
    if (*lo > *hi) {
        std::swap(*lo, *hi);
    }
    return true;
}

}  // namespace

float FloatMin(float a, float b) {
    return a < b ? a : b;
}

float FloatMax(float a, float b) {
    return a > b ? a : b;
}

int CWINPlot::PixelX(float x) const {
    return TruncatedPixel(static_cast<long double>(x) * fXScale + fXOffset);
}

int CWINPlot::PixelY(float y) const {
    return TruncatedPixel(static_cast<long double>(y) * fYScale + fYOffset);
}

void CWINPlot::Place(int top, int left, int bottom, int right) {
    // The factor is the single-precision 1.4, applied in double precision:
    // 75 gives 104 and 975 gives 1364.
    nLeft = static_cast<int>(left * static_cast<double>(PlotAspectFactor));
    nRight = static_cast<int>(right * static_cast<double>(PlotAspectFactor));
    nBottom = bottom;
    nTop = top;
    if (nCurves > 0) {
        AutoScale();
    }
    const int margin = bNoYTicks ? 5 : nTickLength;
    rcBackground.left = nLeft - margin;
    rcBackground.lower = nBottom + nTickLength + 20;
    rcBackground.right = nRight + margin;
    rcBackground.upper = nTop - nTickLength;
}

void CWINPlot::SetEmptyScales() {
    fXScale = fYScale = fXOffset = fYOffset = 0;
    fXMin = fYMin = -1;
    fXMax = fYMax = 1;
}

void CWINPlot::ComputeXScale() {
    bScalesChanged |= UpdateAxisMapping(nLeft, nRight, fXMin, fXMax, fXScale, fXOffset);
}

void CWINPlot::ComputeYScale() {
    bScalesChanged |= UpdateAxisMapping(nBottom, nTop, fYMin, fYMax, fYScale, fYOffset);
}

void CWINPlot::ComputePixelScales() {
    bScalesChanged = 0;
    ComputeXScale();
    ComputeYScale();
}

void CWINPlot::AutoScaleRange(int i, int* first, int* last) const {
    const CCurve* curve = ppCurves[i];
    *first = 0;
    *last = curve ? static_cast<int>(curve->Count()) - 1 : -1;
    if (piRangeOn[i]) {
        const int top = *last;
        if (piRangeFirst[i] >= 0 && piRangeFirst[i] <= top) {
            *first = piRangeFirst[i];
        }
        if (piRangeLast[i] >= 0 && piRangeLast[i] <= top) {
            *last = piRangeLast[i];
        }
    }
}

bool CWINPlot::IsColoredCurve(int i) const {
    return bColorValues && iColorValuesCurve == i;
}

void CWINPlot::AutoScale() {
    if (nCurves == 0) {
        SetEmptyScales();
        return;
    }
    // With both ranges fixed only the mapping follows a new placement.
    if (bXRangeFixed && bYRangeFixed) {
        ComputePixelScales();
        return;
    }
    if (!bXRangeFixed) {
        for (int i = 0; i < nCurves; ++i) {
            int first, last;
            AutoScaleRange(i, &first, &last);
            const CVector* x = ppCurves[i] ? ppCurves[i]->X() : nullptr;
            const float lo = x ? x->MinInRange(first, last) : 0.0f;
            const float hi = x ? x->MaxInRange(first, last) : 0.0f;
            fXMin = i == 0 ? lo : FloatMin(fXMin, lo);
            fXMax = i == 0 ? hi : FloatMax(fXMax, hi);
        }
        WidenDegenerate(&fXMin, &fXMax);
        const float d = fXMax - fXMin;
        fXMin -= 0.05f * d;
        fXMax += 0.05f * d;
    }
    if (!bYRangeFixed) {
        bool any = false;
        for (int i = 0; i < nCurves; ++i) {
            if (i > 0 && bColorScaleRange && IsColoredCurve(i)) {
                continue;
            }
            int first, last;
            AutoScaleRange(i, &first, &last);
            const CVector* y = ppCurves[i] ? ppCurves[i]->Y() : nullptr;
            const float lo = y ? y->MinInRange(first, last) : 0.0f;
            const float hi = y ? y->MaxInRange(first, last) : 0.0f;
            fYMin = any ? FloatMin(fYMin, lo) : lo;
            fYMax = any ? FloatMax(fYMax, hi) : hi;
            any = true;
        }
        if (fYMin > 0 && bYFromZero) {
            fYMin = 0;
        }
        WidenDegenerate(&fYMin, &fYMax);
        fYMax += 0.05f * (fYMax - fYMin);
        if (!bYFromZero && fYMin > 0) {
            const float t = fYMin - 0.05f * (fYMax - fYMin);
            fYMin = t < 0 ? 0 : t;
        }
    }
    ComputePixelScales();
}

void CWINPlot::FullScale() {
    bXRangeFixed = bYRangeFixed = 0;
    AutoScale();
}

void CWINPlot::SetRanges(float xmin, float xmax, float ymin, float ymax) {
    if (nCurves == 0) {
        SetEmptyScales();
        return;
    }
    if (!UsableWindow(&xmin, &xmax) || !UsableWindow(&ymin, &ymax)) {
        return;
    }
    if (ymax > 1e10f) {
        ymax = 1.0f;
    }
    if (ymax <= ymin) {
        return;
    }
    bXRangeFixed = bYRangeFixed = 1;
    fXMin = xmin;
    fXMax = xmax;
    fYMin = ymin;
    fYMax = ymax;
    ComputePixelScales();
}

void CWINPlot::SetXRange(float xmin, float xmax) {
    if (nCurves == 0) {
        SetEmptyScales();
        return;
    }
    if (!UsableWindow(&xmin, &xmax)) {
        return;
    }
    bXRangeFixed = 1;
    fXMin = xmin;
    fXMax = xmax;
    bScalesChanged = 0;
    ComputeXScale();
}

void CWINPlot::SetXRangeAutoY(float xmin, float xmax) {
    if (nCurves == 0) {
        SetEmptyScales();
        return;
    }
    if (!UsableWindow(&xmin, &xmax)) {
        return;
    }
    bXRangeFixed = 1;
    bYRangeFixed = 0;
    fXMin = xmin;
    fXMax = xmax;
    for (int i = 0; i < nCurves; ++i) {
        int first, last;
        AutoScaleRange(i, &first, &last);
        const CCurve* curve = ppCurves[i];
        const float lo = curve ? curve->MinYInXRange(xmin, xmax, first, last + 1) : 0.0f;
        const float hi = curve ? curve->MaxYInXRange(xmin, xmax, first, last + 1) : 0.0f;
        fYMin = i == 0 ? lo : FloatMin(fYMin, lo);
        fYMax = i == 0 ? hi : FloatMax(fYMax, hi);
    }
    if (fYMin > 0 && bYFromZero) {
        fYMin = 0;
    }
    if (fYMax == fYMin) {
        fYMax += 1;
        fYMin -= 1;
    }
    // A twentieth of the span above and below, so that the highest and the
    // lowest points stand clear of the frame (a y range held at 0 stays).
    const float margin = 0.05f * (fYMax - fYMin);
    fYMax += margin;
    if (!(bYFromZero && fYMin == 0)) {
        fYMin -= margin;
    }
    ComputePixelScales();
}

float CWINPlot::ColorScaleValueAt(int y) const {
    if (!bColorScaleRange || nTop == nBottom) {
        return 0.0f;
    }
    return fColorScaleMin +
           (y - nBottom) * (fColorScaleMax - fColorScaleMin) / static_cast<float>(nTop - nBottom);
}
