// CWINPlot: the one plot type of the program. A plot is an x-y diagram of
// curves (CCurve, not owned) with axes, ticks, numbers, axis texts, a title,
// shaded x bands, optional per-point colour values with a colour bar and a
// legend. It is not a window: Draw records it into a metafile in the logical
// space 1400 x 1000 (x to the right, y downwards), which the owner replays
// into the main window, the clipboard or the printer with Canvas::play.
//
// Order of use: create, Place, AddCurve per curve, per-curve colour, style and
// point range, axis texts, optionally fixed ranges, Draw. After the data
// changed: Rescale (or FullScale), then Draw.
//
// Drawing keeps a few module-level flags (the outside-range flag, the dash
// phase, the tick mode), so plots are drawn on the window's thread only.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lamm/live_plot.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "platform/canvas.h"

// Layout units (1000 x 1000) are stretched horizontally by this factor into
// the logical drawing space of PlotAspectFactor x PlotLogicalHeight.
inline constexpr float PlotAspectFactor = 1.4f;
inline constexpr float PlotLogicalHeight = 1000.0f;
// Length of a major tick, also the frame margin around the plot area.
inline constexpr int nTickLength = 8;
inline constexpr int MinorTickLength = 5;
inline constexpr int TickLabelGap = 2;
// Fewer major ticks than this halve the tick step.
inline constexpr int nMinMajorTicks = 3;
// Upper bound on the number of tick values per request.
inline constexpr int nMaxTicks = 10000;
// Number of bar-edge slots (curve indices 0..100) and of shaded bands.
inline constexpr int nBarEdgeSlots = 101;
inline constexpr int nMaxShadedBands = 10;

// Set while MakeTicks is asked for the ticks of an axis whose values are
// decimal logarithms.
extern int bLogTickMode;

// The logical drawing space every plot metafile is recorded in.
platform::Rect PlotLogicalExtent();

// Smaller and larger of two floats (the second one when they compare equal).
float FloatMin(float a, float b);
float FloatMax(float a, float b);

// The four plot fonts: tick numbers, x text, y text (turned 90 degrees), title.
extern const std::array<platform::Font, 4> PlotFonts;

// The background rectangle: left x, lower y (the larger pixel y), right x,
// upper y.
struct BackgroundRect {
    int left = 0, lower = 0, right = 0, upper = 0;
};

using PlotMetafile = std::shared_ptr<const platform::Metafile>;

class CWINPlot : public LivePlot {
  public:
    CWINPlot();
    ~CWINPlot() override;
    CWINPlot(const CWINPlot&) = delete;
    CWINPlot& operator=(const CWINPlot&) = delete;

    // --- curves and their attributes (winplot.cpp) ---
    void AddCurve(CCurve* curve);
    void RemoveLastCurve();
    // Removes the curve wherever it stands in the list (the later curves move
    // up with their attributes); false when the plot does not hold it.
    bool RemoveCurve(const CCurve* curve);
    void RemoveAllCurves();
    void SetCurveColor(int i, platform::Rgb color);
    platform::Rgb GetCurveColor(int i) const;
    void SetCurveStyle(int i, int style);
    int GetCurveStyle(int i) const;
    void SetCurvePointRange(int i, int first, int last);
    void SetCurveName(int i, std::string_view name);
    void ShowCurveNames() { bShowCurveNames = 1; }
    // Left and right bar edges of curve i from the 1-based arrays left[1..n]
    // and right[1..n], viewed without copying; n must equal the curve's count.
    void SetCurveBarEdges(int i, float* left, float* right, int n);
    // A band is a vector whose elements 0 and 1 are its x limits; not owned.
    void AddShadedBand(CVector* band);
    void SetXLabel(std::string_view text);
    void SetYLabel(std::string_view text);
    void SetTitle(std::string_view text);
    void SetTitleOffset(int dy) { nTitleOffsetY = dy; }
    void SetColorScaleMinLabel(std::string_view text);
    void SetColorScaleMaxLabel(std::string_view text);
    // Colour values for the points of curve: values[first..last], viewed.
    // Ignored for a null array or last < first.
    void SetColorValues(int curve, float* values, int first, int last);
    void SetColorScaleRange(float a, float b);
    void ToggleYFromZero() { bYFromZero = !bYFromZero; }
    void ToggleConnectPoints() { bConnectPoints = !bConnectPoints; }
    void HideTickLabels() { bHideTickLabels = 1; }
    void ShowRightAxisLabels() { bRightTickLabels = 1; }
    void SetBackgroundFrame(bool on) { bBackgroundFrame = on ? 1 : 0; }

    // --- colours (plot_colors.cpp) ---
    static platform::Rgb ColorScale(float t);
    platform::Rgb PaletteColor(int i) const;
    void InitPalette();

    // --- placement, ranges and mapping (winplot_ranges.cpp) ---
    void Place(int top, int left, int bottom, int right);
    void AutoScale();
    void Rescale() { AutoScale(); }
    void FullScale();
    void SetRanges(float xmin, float xmax, float ymin, float ymax);
    void SetXRange(float xmin, float xmax);
    void SetXRangeAutoY(float xmin, float xmax);
    float ColorScaleValueAt(int y) const;
    // Pixel of a value: trunc(value * scale + offset).
    int PixelX(float x) const;
    int PixelY(float y) const;

    // --- ticks (winplot_ticks.cpp) ---
    // A new vector of tick values owned by the caller: the major ticks for
    // bMajor != 0, else the minor ticks; empty for an empty or reversed span
    // or values beyond 1e30.
    CVector* MakeTicks(int bMajor, float lo, float hi) const;

    // --- drawing (winplot_draw.cpp, winplot_curve.cpp) ---
    // Records the plot into a new metafile (hMetafile); false when the plot
    // has no curves, hMetafile then stays as it was.
    bool Draw();
    void DrawCurve(platform::Canvas& dc, int i);
    void DrawPointValue(platform::Canvas& dc, int x, int y, int curve, int point);

    // --- overlays (winplot_overlay.cpp) ---
    // One curve recorded in this plot's current mapping into a metafile of
    // its own, to be played over the plot's picture; the plot is unchanged.
    // first and last are 1-based point numbers; null when last < first.
    PlotMetafile MakeCurveRangeMetafile(const CCurve& curve, int first, int last,
                                        platform::Rgb color, int style, int size) const;
    PlotMetafile MakeCurveMetafile(const CCurve& curve, platform::Rgb color, int style,
                                   int size) const;
    // From the 1-based arrays x[1..n], y[1..n]; values of magnitude below
    // 1e-30 in them are set to 0.
    PlotMetafile MakeArraysMetafile(float* x, float* y, int n, platform::Rgb color, int style,
                                    int size) const override;
    PlotMetafile MakeDoubleArraysMetafile(const double* x, const double* y, int n,
                                          platform::Rgb color, int style, int size) const override;
    // Every point in its own colour: colors[k] belongs to point k (0-based);
    // indices past the table take its last entry. Null when last < first or
    // the table is empty.
    PlotMetafile MakeColoredCurveMetafile(const CCurve& curve, int first, int last,
                                          std::span<const platform::Rgb> colors, int style,
                                          int size) const;

    // --- state; fields marked "client" are read or set by the plot's users ---
    PlotMetafile hMetafile;  // client: the picture of the last Draw
    std::vector<std::unique_ptr<CVector>> ppBarLeft, ppBarRight;  // per curve 0..100
    int iColorValuesCurve = -1;
    int bColorValues = 0;
    int bShowColorBar = 0;  // client
    int nColorBarGap = 0;   // client
    std::vector<CVector*> ppShadedBands;
    float* pColorValues = nullptr;
    float fColorValuesMax = 0;
    int nColorValues = 0;
    int bColorScaleRange = 0;
    float fColorScaleMin = 0, fColorScaleMax = 0;
    int bRightTickLabels = 0;
    int bBackgroundFrame = 1;
    int bHideTickLabels = 0;
    std::vector<platform::Rgb> piCurveColor;
    std::vector<int> piColorSet;
    int nSymbolSize = 10;   // client
    int nSymbolSize2 = 10;  // client
    int nSymbolSize3 = 10;
    int nSymbolSize4 = 10;
    int bXLogTicks = 0;  // client
    std::vector<int> piRangeOn, piRangeFirst, piRangeLast;
    int bNoYTicks = 0;  // client
    int nCurves = 0;
    std::vector<CCurve*> ppCurves;
    std::vector<int> piCurveStyle;
    std::string szColorMinLabel;
    int bColorMinLabel = 0;
    std::string szColorMaxLabel;
    int bColorMaxLabel = 0;
    std::string szXLabel, szYLabel, szTitle;
    int nTitleOffsetY = 0;
    int bTitle = 0, bXLabel = 0, bYLabel = 0;
    std::vector<std::string> ppszCurveName;  // empty: no name
    int bShowCurveNames = 0;
    int nLeft = 0, nRight = 0;  // client
    int nBottom = 0, nTop = 0;  // client
    int bXRangeFixed = 0, bYRangeFixed = 0;
    int bYFromZero = 0;
    int bScalesChanged = 1;
    float fXScale = 0, fYScale = 0;
    float fXOffset = 0, fYOffset = 0;
    float fXMin = 0, fXMax = 0, fYMin = 0, fYMax = 0;  // client
    BackgroundRect rcBackground;
    int bConnectPoints = 0;
    int nDefaultStyle = -1;
    std::array<platform::Rgb, 10> piPalette{};
    platform::Rgb crBackground = platform::rgb(255, 255, 255);
    // Overlays do not join a point to one left of its predecessor.
    int bNoBackwardJoin = 0;
    // Factor of the point values written by style 4.
    float fNumberScale = 1.0f;

  private:
    // The ranges -1..1 and a zero mapping of a plot without curves.
    void SetEmptyScales();
    void ComputeXScale();
    void ComputeYScale();
    void ComputePixelScales();
    // Point range of curve i used by the autoscale: 0..count-1, narrowed by
    // a point range that lies inside the curve.
    void AutoScaleRange(int i, int* first, int* last) const;
    bool IsColoredCurve(int i) const;
    bool DrawOnce();
    void DrawBackgroundAndBands(platform::Canvas& dc);
    void DrawXTicks(platform::Canvas& dc);
    int DrawYTicks(platform::Canvas& dc);
    void DrawColorBar(platform::Canvas& dc);
    void DrawTexts(platform::Canvas& dc, int numberWidth);
    bool ValidCurve(int i) const { return i >= 0 && i < nCurves; }
};
