// The distribution plot: the fourth plot of the main window, below the data
// and residual plots, showing the distribution of a continuous model as a
// curve (black, the second regularization's in blue), or for the c(s,ff0)
// models as a colour-coded map of the grid points over the chosen axes.
// While it exists the data and residual plots are squeezed into the upper
// part of the window. The distribution arrays belong to the distribution
// code above this layer: it hands them in and keeps them alive while the plot
// shows them (the plot views them without copying).
#pragma once

#include <cstdint>
#include <memory>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

// The plot (null when none), its abscissa and value views and their curves.
extern std::unique_ptr<CWINPlot> pContiDistPlot;
extern std::unique_ptr<CVector> pDistX;
extern std::unique_ptr<CVector> pDistValues;
extern std::unique_ptr<CVector> pDistValues2;
extern std::unique_ptr<CCurve> pContiDistCurve;
extern std::unique_ptr<CCurve> pContiDistCurve2;
// The map of the two-dimensional models: abscissa, ordinate and their curve.
extern std::unique_ptr<CVector> p2DPlotX;
extern std::unique_ptr<CVector> p2DPlotY;
extern std::unique_ptr<CCurve> p2DPlotCurve;

// Top and bottom of the plot in the window's layout space; fixed. The mouse
// and the range buttons read them with the plot's placement (nLeft..nRight,
// nTop..nBottom of pContiDistPlot) to find the plot.
inline constexpr int iDistPlotTop = 630;
inline constexpr int iDistPlotBottom = 950;

extern std::uint8_t bDistribution2DShown;  // the plot shows the two-dimensional map
// Clearing the plot re-lays out and redraws the data plots (initially set).
extern std::uint8_t bRelayoutOnClear;
extern std::uint8_t bCofMTransformed;     // the plot shows c(s) transformed to c(M)
extern std::uint8_t bLastRunMsTable;      // the last run used the M(s)-table model
extern std::uint8_t bModelCommandReplot;  // a model command is re-plotting

// Told after a plot was built and before it is freed: the window keeps its
// integration button with the plot. Null entries: nobody listens.
struct DistributionPlotHookTable {
    void (*built)() = nullptr;
    void (*freed)() = nullptr;
};
extern DistributionPlotHookTable DistributionPlotHooks;

// The arrays the plot shows, all 1-based: the grid and its companion over n
// points, the distribution and the second distribution; for the c(s,ff0)
// models the per-point s, M, f/f0, D, Stokes radius and concentration over
// points2D, and the number of s values of the grid.
struct DistributionPlotArrays {
    float* grid = nullptr;
    float* aux = nullptr;
    float* values = nullptr;
    float* values2 = nullptr;
    int n = 0;
    float* s2D = nullptr;
    float* mass2D = nullptr;
    float* ff02D = nullptr;
    float* d2D = nullptr;
    float* rh2D = nullptr;
    float* conc2D = nullptr;
    int points2D = 0;
    int sValues = 0;
};

// Builds the plot for the selected model over the arrays (clearing an
// existing one without redrawing the data plots in between), with its texts,
// then squeezes the data plots. Nothing without a distribution.
void BuildDistributionPlot(const DistributionPlotArrays& arrays);
// Re-plots after a model switch over the same values: the abscissa by the
// new model, the grid limits from it, the texts, and the note "may need to
// recalculate before integrating distribution data" unless the last run used
// the M(s) table or a model command re-plots. Without a plot only the grid
// limits are reset ((0, 20) for the s models, (10000, 500000) else); nothing
// while the two-dimensional map is shown.
void PlotDistribution(const DistributionPlotArrays& arrays);
// Shows c(s) as c(M): the values (and the second values with both
// regularizations shown) turned in place from per-s into per-M densities over
// the companion M, point 1 unchanged. Nothing without a plot, over the map,
// after an M(s)-table run or when already transformed.
void PlotCofMDistribution(const DistributionPlotArrays& arrays);
// Rebuilds the two-dimensional map with the current axis choice; the layout
// is not touched and the caller redraws. Only while the map is shown.
void ReplotDistribution2D(const DistributionPlotArrays& arrays);
// The data plots laid out in the upper part of the window beside a shown
// plot and drawn again, as when the plot was built.
void SqueezeDataPlotsBesideDistribution();
// Frees the plot, its views and curves, and restores the data plots' layout
// (re-laid out and redrawn when bRelayoutOnClear is set and the data plot
// exists).
void ClearDistributionPlot();
// Rescales and draws the plot; its picture, or null without a plot.
PlotMetafile RedrawDistributionPlot();
// Sets the x-axis text of the plot; nothing without a plot.
void SetDistributionPlotXLabel(const char* text);
