// The main window's plots of the loaded scans: the data plot (one curve per
// scan, the model fit drawn over it), the residual plot below it and the
// residual histogram at the right end of the residual area, with their
// layout in the window's 1000 x 1000 layout space, the residuals, the
// per-scan rms file and the metafiles the window replays when it paints.
#pragma once

#include <cstdint>
#include <memory>

#include "plot/winplot.h"

struct CurrentPlotsRecord {
    std::unique_ptr<CWINPlot> pDataPlot;
    std::unique_ptr<CWINPlot> pResidualPlot;
    // Never created for light-scattering data.
    std::unique_ptr<CWINPlot> pHistogramPlot;
    std::uint8_t bShowResiduals = 1;
    std::uint8_t bShowData = 1;
    // A model has been computed for the loaded data: painting overlays the
    // fit curves on the data plot. Every model run sets it, every load clears it.
    std::uint8_t bFitCurvesValid = 0;
    // > 0: that record alone has a fit (a time course waiting after a window
    // holds the window's average and its fit in record 1); the fit curves,
    // the residuals and the rmsd are then of it alone. 0: of every record.
    int iSoleFittedRecord = 0;
    int iPlotRight = 975;
    int iPlotLeft = 75;
    int iPlotTop = 50;
    int iDataPlotBottom = 475;
    int iResidualPlotTop = 550;
    int iPlotBottom = 950;
    int iHistogramWidth = 200;
};
extern CurrentPlotsRecord CurrentPlots;

// Whether record s has a fit of its own (every record unless one alone has).
bool RecordHasFit(int s);

// The symbol size of the data plot's points for scans other than
// interference scans, kept for the plots of the next load (Data Mark Size
// sets it).
extern int nCurrentSymbolSize;
// The scans' data curves are drawn as lines (Data Mark Size -1), in the
// plots of the next load too.
extern std::uint8_t bDataLinesMode;
// Gives every scan's data curve of the data plot the style (the further
// curves of intensity data keep theirs).
void SetDataCurveStyles(CWINPlot& plot, int style);

// Display switches of the residual views.
extern std::uint8_t bShowResidualsBitmap;
extern std::uint8_t bShowResidualsHistogram;
// WriteScanRms writes "ScanRms.dat"; cleared for the rest of the run when
// the file cannot be opened.
extern std::uint8_t bWriteScanRms;
// Scan with the largest rms of the residuals of the loaded set's fits last
// computed (inside set fitting limits, every record fitted), 0 when none:
// residuals against no fit name none, and a new set clears it.
extern int iWorstRmsScan;

// The y-axis text of light-scattering data: g(1) or g(2)-1.
const char* DlsAxisText(bool fieldAcf);

// Deletes and rebuilds the three plots for the loaded data set.
void BuildDataPlots();
// Deletes the three plots (the data set is being freed) and empties the
// data plot's zoom stack.
void DeleteDataPlots();
// Places the existing plots for the current display switches.
void LayoutDataPlots();
void LayoutAndDrawDataPlots();
void PlaceDataPlotFullHeight();
void PlaceResidualPlotFullHeight();
void RedrawDataPlot(bool rescale);
// The plots' current pictures, null when the plot does not exist.
PlotMetafile DataPlotMetafile();
PlotMetafile ResidualPlotMetafile();
PlotMetafile HistogramPlotMetafile();
// Recomputes every residual (data minus fit, inside the fitting limits when
// both are set) and the worst scan, and redraws the residual plot. It writes
// no file: a redraw is no new result.
void UpdateResiduals(bool rescale);
// New histogram plot with fresh curves (none for light-scattering data).
void BuildHistogramPlot();
// Rebuilds, rescales and draws the histogram plot when it is shown.
void UpdateResidualHistogram();
// At the end of a computation that gave the fits their values: recomputes
// the residuals, finds the scan with the largest rms inside the fit window
// and writes "ScanRms.dat" beside the loaded data (szDataFolder): per scan in
// time order its file name and that rms. Nothing is found or written
// without a residual plot, without fits marked current, without both fitting
// limits or while one record alone has a fit; the worst scan is found but
// nothing written for data loaded from no folder or while bWriteScanRms is
// cleared.
void WriteScanRms();
