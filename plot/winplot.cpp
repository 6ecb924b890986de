// The plot's curve list and the setters of its per-curve attributes, texts,
// bands and colour values.
#include <algorithm>

#include "plot/winplot.h"

namespace {

// Texts of the plot hold at most 99 characters.
constexpr std::size_t kMaxText = 99;

// Longer text is cut without notice; the limit counts bytes, so a multi-byte character may be
// split.
std::string Clipped(std::string_view text) {
    return std::string(text.substr(0, std::min(text.size(), kMaxText)));
}

}  // namespace

const std::array<platform::Font, 4> PlotFonts = {
    platform::Font{"Times New Roman", 16, 400, 0, false},
    platform::Font{"Times New Roman", 18, 400, 0, false},
    platform::Font{"Times New Roman", 18, 400, 900, false},
    platform::Font{"Times New Roman", 30, 400, 0, false},
};

platform::Rect PlotLogicalExtent() {
    return {0, 0, static_cast<int>(PlotAspectFactor * PlotLogicalHeight),
            static_cast<int>(PlotLogicalHeight)};
}

CWINPlot::CWINPlot() {
    // The palette has to exist before AddCurve asks PaletteColor for a curve's colour.
    InitPalette();
}

CWINPlot::~CWINPlot() = default;

// Appends one entry to ppCurves and to each list that runs parallel to it, so one index addresses
// all attributes of a curve. A list added later must also be handled in the three removing
// methods. Only the pointer is kept, and removal does not delete the curve.
void CWINPlot::AddCurve(CCurve* curve) {
    const int k = nCurves;
    ppCurves.push_back(curve);
    ppszCurveName.emplace_back();
    piCurveStyle.push_back(nDefaultStyle);
    piRangeOn.push_back(0);
    piRangeFirst.push_back(0);
    piRangeLast.push_back(0);
    // The first two curves both take palette colour 1, then 2, 3, ...
    piCurveColor.push_back(PaletteColor(k == 0 ? 1 : k));
    piColorSet.push_back(0);
    // Raised once the lists have grown, so AutoScale already finds the new curve complete.
    nCurves = k + 1;
    AutoScale();
    if (!bScalesChanged && nCurves == 1) {
        Draw();
    }
}

void CWINPlot::RemoveLastCurve() {
    if (nCurves == 0) {
        return;
    }
    // Lowered first, so nCurves is now the index of the entry to drop.
    --nCurves;
    if (nCurves < static_cast<int>(ppBarLeft.size())) {
        // The bar edge slots are a fixed block, so the slot is emptied, not removed.
        ppBarLeft[nCurves].reset();
        ppBarRight[nCurves].reset();
    }
    ppCurves.pop_back();
    ppszCurveName.pop_back();
    piCurveStyle.pop_back();
    piRangeOn.pop_back();
    piRangeFirst.pop_back();
    piRangeLast.pop_back();
    piCurveColor.pop_back();
    piColorSet.pop_back();
    if (nCurves == 0) {
        fXScale = fYScale = fXOffset = fYOffset = 0;
    }
}

bool CWINPlot::RemoveCurve(const CCurve* curve) {
    const auto at = std::find(ppCurves.begin(), ppCurves.end(), curve);
    if (curve == nullptr || at == ppCurves.end()) {
        return false;
    }
    const auto i = at - ppCurves.begin();
    // Erasing moves the edges of later curves down together with the curves; the empty slots
    // appended keep the block at its size.
    if (i < static_cast<long>(ppBarLeft.size())) {
        ppBarLeft.erase(ppBarLeft.begin() + i);
        ppBarRight.erase(ppBarRight.begin() + i);
        ppBarLeft.emplace_back();
        ppBarRight.emplace_back();
    }
    ppCurves.erase(at);
    ppszCurveName.erase(ppszCurveName.begin() + i);
    piCurveStyle.erase(piCurveStyle.begin() + i);
    piRangeOn.erase(piRangeOn.begin() + i);
    piRangeFirst.erase(piRangeFirst.begin() + i);
    piRangeLast.erase(piRangeLast.begin() + i);
    piCurveColor.erase(piCurveColor.begin() + i);
    piColorSet.erase(piColorSet.begin() + i);
    --nCurves;
    if (nCurves == 0) {
        fXScale = fYScale = fXOffset = fYOffset = 0;
    }
    return true;
}

void CWINPlot::RemoveAllCurves() {
    if (nCurves == 0) {
        return;
    }
    // With the slots gone, SetCurveBarEdges allocates them again at its next use.
    ppBarLeft.clear();
    ppBarRight.clear();
    ppCurves.clear();
    ppszCurveName.clear();
    bShowCurveNames = 0;
    piCurveStyle.clear();
    piRangeOn.clear();
    piRangeFirst.clear();
    piRangeLast.clear();
    piCurveColor.clear();
    piColorSet.clear();
    nCurves = 0;
}

void CWINPlot::SetCurveColor(int i, platform::Rgb color) {
    if (ValidCurve(i)) {
        piCurveColor[i] = color;
        // Marks the colour as set explicitly rather than assigned from the palette by AddCurve.
        piColorSet[i] = 1;
    }
}

platform::Rgb CWINPlot::GetCurveColor(int i) const {
    return ValidCurve(i) ? piCurveColor[i] : 0;
}

void CWINPlot::SetCurveStyle(int i, int style) {
    if (ValidCurve(i)) {
        piCurveStyle[i] = style;
    }
}

int CWINPlot::GetCurveStyle(int i) const {
    return ValidCurve(i) ? piCurveStyle[i] : 0;
}

void CWINPlot::SetCurvePointRange(int i, int first, int last) {
    if (!ValidCurve(i)) {
        return;
    }
    const unsigned count = ppCurves[i] ? ppCurves[i]->Count() : 0;
    piRangeOn[i] = 1;
    piRangeFirst[i] = std::max(first, 0);
    // The cast turns a negative last into a huge number, so it too selects the last point: with 50
    // points, -1 and 80 both give 49, while 30 stays 30. Without a curve the count is 0 and the
    // result -1.
    piRangeLast[i] = static_cast<unsigned>(last) >= count ? static_cast<int>(count) - 1 : last;
}

void CWINPlot::SetCurveName(int i, std::string_view name) {
    if (ValidCurve(i)) {
        ppszCurveName[i] = Clipped(name);
    }
}

void CWINPlot::SetCurveBarEdges(int i, float* left, float* right, int n) {
    if (!ValidCurve(i)) {
        return;
    }
    if (ppBarLeft.empty()) {
        ppBarLeft.resize(nBarEdgeSlots);
        ppBarRight.resize(nBarEdgeSlots);
    }
    // The edge arrays must match the curve's point count; otherwise earlier edges stay as they
    // are. The n < 0 test precedes the cast, which would hide a negative count.
    if (i >= nBarEdgeSlots || !left || !right || !ppCurves[i] || n < 0 ||
        static_cast<unsigned>(n) != ppCurves[i]->Count()) {
        return;
    }
    auto l = std::make_unique<CVector>();
    auto r = std::make_unique<CVector>();
    l->Attach(left, n, 1);
    r->Attach(right, n, 1);
    ppBarLeft[i] = std::move(l);
    ppBarRight[i] = std::move(r);
}

void CWINPlot::AddShadedBand(CVector* band) {
    // A band beyond nMaxShadedBands is dropped silently.
    if (static_cast<int>(ppShadedBands.size()) < nMaxShadedBands) {
        ppShadedBands.push_back(band);
    }
}

void CWINPlot::SetXLabel(std::string_view text) {
    szXLabel = Clipped(text);
    bXLabel = 1;
}

void CWINPlot::SetYLabel(std::string_view text) {
    szYLabel = Clipped(text);
    bYLabel = 1;
}

void CWINPlot::SetTitle(std::string_view text) {
    szTitle = Clipped(text);
    bTitle = 1;
}

void CWINPlot::SetColorScaleMinLabel(std::string_view text) {
    szColorMinLabel = Clipped(text);
    bColorMinLabel = 1;
}

void CWINPlot::SetColorScaleMaxLabel(std::string_view text) {
    szColorMaxLabel = Clipped(text);
    bColorMaxLabel = 1;
}

void CWINPlot::SetColorValues(int curve, float* values, int first, int last) {
    if (!values || last < first) {
        return;
    }
    // Points into the caller's array, which must therefore outlive its use here. first = 1 and
    // last = 50 give 50 values starting at values[1].
    pColorValues = values + first;
    nColorValues = last - first + 1;
    bColorValues = 1;
    iColorValuesCurve = curve;
}

void CWINPlot::SetColorScaleRange(float a, float b) {
    // Equal bounds, or one that is not a number, fail both comparisons and switch the range off.
    // The bounds may come in either order: 5 and 2 give 2..5.
    if (a < b || a > b) {
        bColorScaleRange = 1;
        fColorScaleMin = FloatMin(a, b);
        fColorScaleMax = FloatMax(a, b);
    } else {
        bColorScaleRange = 0;
        fColorScaleMin = fColorScaleMax = 0;
    }
}
