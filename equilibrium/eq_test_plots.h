// The plots of the EQ TEST: the time course of the rmsd of every included
// series in the main window's data-plot area, the difference of the last two
// scans of the top-speed series in the residual-plot area, and an inset with
// the relative signal of their latest scans. The two large plots take the
// place of the data plots; the inset is this module's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

// Replaces the data and residual plots by the two empty EQ TEST plots and
// makes the inset; sets bEqTestPlotsActive.
void BuildEqTestPlots();

// Puts the computed series into the three plots: the time course at the zoom
// range given (or full scale when zoomed is false), the difference plot full
// scale; draws both large plots.
void FillEqTestPlots(bool zoomed, float xMin, float xMax, float yMin, float yMax);

// Draws the inset and returns its picture; null when there is none.
PlotMetafile PaintEqTestPlot();

// Deletes the inset and the curves of the three plots; clears
// bEqTestPlotsActive. The large plots are left to the caller to rebuild.
void DeleteEqTestPlots();

// The inset, null when the EQ TEST plots are not active.
CWINPlot* EqTestInsetPlot();

// While set, the paint shows the compared range of series iEqTestSeries
// (0-based) in red over the latest scan in the auxiliary plot, and keeps
// that plot.
extern std::uint8_t bEqTestHighlight;
extern int iEqTestSeries;

// The inset plot, and the curves and views of the three plots; the arrays
// they view are the series'.
extern std::unique_ptr<CWINPlot> pEqTestPlot;
extern std::vector<std::unique_ptr<CCurve>> EqTestCurves;
extern std::vector<std::unique_ptr<CVector>> EqTestVectors;
