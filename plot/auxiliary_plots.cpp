/*
 * Keeps the auxiliary display in globals and builds its points-and-line plots. A curve set owns
 * arrays, views attached to them and curves over the views; the raw pointers it hands out last
 * until its Free. A builder clears the old display, fills arrays from NewArray, then passes them
 * to NewPointsAndLinePlot, which wraps them and installs the plot.
 */
#include "plot/auxiliary_plots.h"

#include "numerics/arrays.h"
#include "plot/main_plots.h"

std::unique_ptr<CWINPlot> pAuxiliaryPlot;
CCurve* pAuxiliaryCurve = nullptr;
AuxiliaryCurveSet AuxiliaryCurves;
AuxiliaryCurveSet AuxiliaryCurves2;
std::unique_ptr<CWINPlot> pAuxiliaryPlot2;
AuxiliaryCurveSet AuxiliaryPlot2Curves;
std::uint8_t bAuxiliaryFixedScale = 0;
std::uint8_t bRpmOverlay = 0;

float* AuxiliaryCurveSet::NewArray(int n) {
    float* data = vector(1, n);
    for (int i = 1; i <= n; ++i) {
        data[i] = 0;
    }
    // The length is kept because free_vector needs the same bounds the array was allocated with.
    arrays_.push_back({data, n});
    return data;
}

CVector* AuxiliaryCurveSet::View(float* array, int n) {
    auto view = std::make_unique<CVector>();
    view->Attach(array, n, 1);
    // Only the view is recorded here: an array that did not come from NewArray is not freed by the
    // set.
    vectors_.push_back(std::move(view));
    return vectors_.back().get();
}

CCurve* AuxiliaryCurveSet::NewCurve(CVector* x, CVector* y) {
    curves_.push_back(std::make_unique<CCurve>(x, y));
    return curves_.back().get();
}

void AuxiliaryCurveSet::Free() {
    // Curves refer to the views and the views to the arrays: free in that order.
    curves_.clear();
    vectors_.clear();
    for (const Array& a : arrays_) {
        free_vector(a.data, 1, a.n);
    }
    arrays_.clear();
}

void FreeAuxiliaryDisplay() {
    bRpmOverlay = 0;
    // Each plot goes before the sets whose curves it refers to.
    pAuxiliaryPlot.reset();
    pAuxiliaryCurve = nullptr;
    AuxiliaryCurves.Free();
    AuxiliaryCurves2.Free();
    bAuxiliaryFixedScale = 0;
    pAuxiliaryPlot2.reset();
    AuxiliaryPlot2Curves.Free();
}

CWINPlot& NewPointsAndLinePlot(AuxiliaryCurveSet& set, float* px, float* py, int n, float* lx,
                               float* ly, int linePoints) {
    constexpr int kPointStyle = 6;
    constexpr int kLineStyle = -1;
    constexpr int kSymbolSize = 15;
    pAuxiliaryPlot = std::make_unique<CWINPlot>();
    CWINPlot& plot = *pAuxiliaryPlot;
    plot.Place(CurrentPlots.iPlotTop, CurrentPlots.iPlotLeft, CurrentPlots.iPlotBottom,
               CurrentPlots.iPlotRight);
    plot.nSymbolSize = kSymbolSize;
    pAuxiliaryCurve = set.NewCurve(set.View(px, n), set.View(py, n));
    plot.AddCurve(pAuxiliaryCurve);
    // Styles are set by curve index, so the points must be added first, as curve 0, and the line
    // second, as curve 1.
    plot.SetCurveStyle(0, kPointStyle);
    plot.AddCurve(set.NewCurve(set.View(lx, linePoints), set.View(ly, linePoints)));
    plot.SetCurveStyle(1, kLineStyle);
    return plot;
}
