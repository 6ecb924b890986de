// The four plots of the M* display (signal, M*, ln c and Mwapp, two by two)
// over views of the display's arrays, their point and axis ranges, and the
// release of each with what it owns.
#pragma once

#include <memory>

#include "plot/winplot.h"

// Builds the signal plot: prepares the working copies (false, building
// nothing, when that fails), sets the baseline line, the two intervals and
// the markers, and puts the plot in the main window's data-plot slot, saving
// the data plot and the two layout integers of its band.
bool BuildMstarSignalPlot();
void BuildMstarPlot();
void BuildLncPlot();
// Rebuilt when the Mwapp form or abscissa changes.
void BuildMwappPlot();

// Each frees its plot, curves and views and tolerates missing parts. The
// signal plot's release also frees the working data and puts the saved data
// plot and its band back.
void FreeMstarSignalPlot();
void FreeMstarPlot();
void FreeLncPlot();
void FreeMwappPlot();

// The data plot the signal plot displaced from the main window, with the two
// layout integers of its band, while bMstarDataPlotSaved is set.
extern std::unique_ptr<CWINPlot> pMstarSavedDataPlot;
extern int iMstarSavedPlotTop;
extern int iMstarSavedDataPlotBottom;
extern bool bMstarDataPlotSaved;

// Attaches every plot view again to the current arrays (after they were
// re-created).
void ReattachMstarViews();
// The point ranges of the curves and the axis ranges of the four plots from
// the current results; every range is kept inside its scan's points.
void SetMstarPlotRanges();
