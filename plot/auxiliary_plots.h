// The auxiliary display: small one-shot plots of the tools (temperatures,
// rotor speeds, residual histogram, equilibrium speed estimates) that replace
// the data display for one paint. The display owns its plots, the 1-based
// arrays they show, the vector views of the arrays and the curves; the
// window frees all of it after the paint that showed it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

// Arrays, views and curves of one auxiliary plot.
class AuxiliaryCurveSet {
  public:
    AuxiliaryCurveSet() = default;
    ~AuxiliaryCurveSet() { Free(); }
    AuxiliaryCurveSet(const AuxiliaryCurveSet&) = delete;
    AuxiliaryCurveSet& operator=(const AuxiliaryCurveSet&) = delete;

    // A new zeroed array [1..n] the set owns.
    float* NewArray(int n);
    // A view of elements 1..n of an array.
    CVector* View(float* array, int n);
    // A curve of two views.
    CCurve* NewCurve(CVector* x, CVector* y);
    // Frees every array, view and curve.
    void Free();
    bool Empty() const { return arrays_.empty() && vectors_.empty() && curves_.empty(); }

  private:
    struct Array {
        float* data;
        int n;
    };
    std::vector<Array> arrays_;
    std::vector<std::unique_ptr<CVector>> vectors_;
    std::vector<std::unique_ptr<CCurve>> curves_;
};

// The plot shown at the next paint, its first curve, and the curve sets of
// its first group of arrays and of the further curve sets some tools add.
extern std::unique_ptr<CWINPlot> pAuxiliaryPlot;
extern CCurve* pAuxiliaryCurve;
extern AuxiliaryCurveSet AuxiliaryCurves;
extern AuxiliaryCurveSet AuxiliaryCurves2;
// A second plot shown beside the first, with its own curve set.
extern std::unique_ptr<CWINPlot> pAuxiliaryPlot2;
extern AuxiliaryCurveSet AuxiliaryPlot2Curves;
// The paint keeps the plot's own ranges instead of rescaling it.
extern std::uint8_t bAuxiliaryFixedScale;
// The auxiliary plot is the rotor-speed plot: the paint draws the rpm(t)
// course of the rotor-speed profile over it.
extern std::uint8_t bRpmOverlay;

// Frees both plots and everything they show; clears the two switches.
void FreeAuxiliaryDisplay();

// A new auxiliary plot placed over the plot area, with the n measured points
// (px, py) drawn as symbols as its first curve (pAuxiliaryCurve) and the
// fitted line through the points (lx, ly) as its second; the arrays are the
// set's. The caller gives the texts and the ranges.
CWINPlot& NewPointsAndLinePlot(AuxiliaryCurveSet& set, float* px, float* py, int n, float* lx,
                               float* ly, int linePoints);
