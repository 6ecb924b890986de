// The s(app) plot of the boundary-fraction analyses (van Holde-Weischet and
// the ls-g*(s) area extrapolation): the apparent s of every boundary fraction
// against 1/sqrt(t), each time point in its scan colour, with each
// fraction's straight line drawn on to 1/sqrt(t) = 0, where it meets the
// fraction's s at infinite time. It covers the main window's whole plot area
// while bExtrapolationPlotShown is set; Esc removes it.
#pragma once

#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

// The plot, null when none.
extern std::unique_ptr<CWINPlot> pExtrapolationPlot;

// What the plot shows, kept for the copies of its table: m time points and n
// fractions; x[1..m+1] = 1/sqrt(t_k) with x[m+1] = 0; measured(k, j) the s of
// fraction j at time point k; line(k, j) = intercept_j + slope_j x[k] for
// k = 1..m+1.
struct SAppPlotValues {
    int m = 0;
    int n = 0;
    std::vector<float> x;
    std::vector<float> measuredValues;  // (m + 1) x (n + 1), row per time point
    std::vector<float> lineValues;      // (m + 2) x (n + 1), row per x value
    float measured(int k, int j) const { return measuredValues[std::size_t(k) * (n + 1) + j]; }
    float line(int k, int j) const { return lineValues[std::size_t(k) * (n + 1) + j]; }
};
const SAppPlotValues& SAppPlotTable();

// The values the plot shows, its curves, the views they draw and the arrays
// the views read: per time point its n x copies and n s-values, per fraction
// its m + 1 x values and line values (all 1-based).
extern SAppPlotValues ExtrapolationPlotValues;
extern std::vector<std::unique_ptr<CCurve>> ExtrapolationCurves;
extern std::vector<std::unique_ptr<CVector>> ExtrapolationVectors;
extern std::vector<std::vector<float>> ExtrapolationTimeX, ExtrapolationTimeS;
extern std::vector<std::vector<float>> ExtrapolationFractionX, ExtrapolationFractionLine;

// Builds the plot (freeing a previous one) from the times t[1..m] in seconds
// (all positive), the s-values s[k][j] (k = 1..m, j = 1..n) and the lines'
// intercepts[1..n] and slopes[1..n], placed over the main window's plot area
// and drawn. Nothing is built for m < 1 or n < 1.
void BuildSAppPlot(const float* t, const float* const* s, int m, const float* intercepts,
                   const float* slopes, int n);
// Frees the plot, its curves and values; m becomes 0.
void FreeGsExtrapolationArrays();
