// s and M of a single discrete species through a run: the discrete model is
// fitted to a series of scan sets, each simulation starting from a measured
// profile, and species 1's s and M (or D) are kept against time. The
// increasing series fits scans 1..2, 1..3, ...; the moving series grows up
// to nTimeDepScansPerSet scans and then slides, i..i+k, each set starting
// from its first scan. The results go to two files in the current folder and
// to a plot of M against time.
#pragma once

#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "plot/winplot.h"

class TXLAWindow;

// The set size k of the moving series (default 4).
extern int nTimeDepScansPerSet;

// The series under way or last run: its kind, its n sets, each set's time,
// M and s (1-based), and the plot of M against time with its curve and views.
enum class TimeDependenceSeries { Increasing, Moving };
struct TimeDependenceState {
    TimeDependenceSeries series = TimeDependenceSeries::Increasing;
    int n = 0;
    std::vector<float> t, M, s;  // 1-based
    std::unique_ptr<CVector> x, y;
    std::unique_ptr<CCurve> curve;
    std::unique_ptr<CWINPlot> plot;
};
extern TimeDependenceState TimeDependenceRun;

// True when at least two scans are loaded; otherwise says that the analysis
// needs them.
bool TimeDependenceHasScans();

// The two series. Each needs at least two scans (and the moving series a set
// size from 1 to the number of scans); otherwise a message, and false with
// nothing changed. Every set starts from the model parameters the series
// started with and is fitted twice; afterwards those parameters are back,
// the results are plotted and written, the earliest scan is the initial
// profile again and FitControl.fRestartTolerance stays 0.001.
bool FitTimeDependenceIncreasingSets(TXLAWindow* window);
bool FitTimeDependenceMovingSets(TXLAWindow* window);

// The plot of M against time over the main plot area, built from the
// results, and the two files: "MW(t).dat" and "S(t).dat" after the
// increasing series, "MWdcdt.dat" and "Sdcdt.dat" after the moving series.
void PlotTimeDependence();
// Writes t against M and t against s, n rows each, into the current folder
// under the names of the last series; a failed write is said. True when both
// were written. The files view the 1-based arrays as curves do, which sets
// values below 1e-30 to 0.
bool WriteTimeDependenceFiles(float* t, float* M, float* s, int n);
// The plot rescaled and drawn; null when there is no plot.
PlotMetafile DrawTimeDependencePlot();
// Releases the results and the plot.
void FreeTimeDependenceArrays();

// The results of the last series, 1-based [1..n]: time (s), M or D of
// species 1, s of species 1; n is 0 when there are none.
struct TimeDependenceResults {
    int n = 0;
    const float* t = nullptr;
    const float* M = nullptr;
    const float* s = nullptr;
};
TimeDependenceResults TimeDependenceResultsView();
