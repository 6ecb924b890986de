// The histogram of all residuals inside the fitting limits, in bins of a
// fixed fraction of the rms, with the least-squares Gaussian of the same rms,
// and the two curves the histogram plot shows.
#pragma once

#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"

struct ResidualHistogramBins {
    // Per bin (0-based): centre, left and right edge, count, Gaussian.
    std::vector<float> centres, left, right, counts, gauss;
    // 100 x sum (Gaussian - count)^2 / sum Gaussian^2, in percent.
    float deviation = 0;
    int Count() const { return static_cast<int>(centres.size()); }
};

// Bins the residuals of every scan from piFitFirst to piFitLast around 0 in
// an odd number of bins (at least 11) over -5 rms .. +5 rms. No bins for
// light-scattering data or without scans; one empty bin when there are too
// few residuals or the rms is 0 or not a number.
ResidualHistogramBins ResidualHistogram(float rms);

// First and last point of scan s inside its fit window (1-based); an unset
// index means the scan's end.
void ScanFitWindow(int s, int* first, int* last);

// The rms of the residuals inside each scan's fit window.
float ResidualRms();

// The histogram's bins and the two curves over them (bars: centres and
// counts; Gaussian: centres and Gaussian).
struct ResidualHistogramCurves {
    ResidualHistogramBins bins;
    int nBins = 0;
    std::unique_ptr<CVector> pBarsX, pBarsY, pGaussX, pGaussY;
    std::unique_ptr<CCurve> pBarsCurve, pGaussCurve;
    // The bar edges as 1-based arrays (element 1 belongs to bin 0).
    float* LeftEdges1Based() { return leftEdges.data(); }
    float* RightEdges1Based() { return rightEdges.data(); }
    std::vector<float> leftEdges, rightEdges;
};
extern ResidualHistogramCurves ResidualHistogramState;

// Rebuilds the histogram and its curves for the loaded data (nothing for
// light-scattering data); FreeHistogramCurves releases them.
void BuildHistogramCurves();
void FreeHistogramCurves();
