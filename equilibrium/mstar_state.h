// The state of the M* transformation display of equilibrium data: its mode
// flags and options (kept for the program's run), the per-scan working copies
// of the loaded scans and the arrays derived from them, the short curves of
// the extrapolations and markers, the per-scan results and the four plots.
//
// Per-scan tables are indexed 1..nScans (element 0 unused); each per-scan
// array is 1-based, [1..pnMstarPoints[i]] for the working copies and the
// derived arrays, [1..100] for the extrapolation curves. Everything is built
// on entering the display and released on leaving it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/winplot.h"

// --- mode flags ---------------------------------------------------------------
// The equilibrium display replaces the data display; the window's mouse, key,
// paint and load handlers test it. bMstarView: the display shown is the M*
// transformation. Both are set and cleared together.
extern std::uint8_t bEqDisplayActive;
extern std::uint8_t bMstarView;
// c(M) smoothing: the fitted signal ppFit is carried through the display
// beside the data.
extern std::uint8_t bCofMSmoothing;
// The display was entered since the last c(M) run or switch-off; gates the
// question "use c(M) smoothing?".
extern std::uint8_t bMstarEntered;
// The c(M) run asks for its molar-mass range.
extern std::uint8_t bAskCofMRange;
// The working copies were replaced (their lengths may have changed), so the
// derived arrays are re-created; cleared when the display is left.
extern std::uint8_t bMstarPointsChanged;

// --- options --------------------------------------------------------------------
// Half-width of the smoothing of ln c and c in points of a 1000-point even
// grid, and its polynomial order (1 = moving average).
extern int iLncSmoothWidth;
extern int iLncSmoothOrder;
// Half-width in data points of the moving average of Mwapp.
extern int iMwSmoothWidth;
// Polynomial orders of the extrapolations to the meniscus and to the bottom.
extern int iMeniscusExtrapOrder;
extern int iBottomExtrapOrder;
// The signal at the meniscus is the user's value, not an extrapolation.
extern std::uint8_t bFixA0;
// Mwapp shown, smoothed and copied in the dc/dr form (else dln c/dr^2), and
// plotted against the total signal (else against the radius).
extern std::uint8_t bMwappFromDcDr;
extern std::uint8_t bMwappVsSignal;
// Radial intervals [1], [2] (cm; element 0 unused) whose data are
// extrapolated to the meniscus and whose M*(r) is extrapolated to the bottom.
extern std::array<float, 3> vMeniscusExtrapRange;
extern std::array<float, 3> vBottomExtrapRange;

// --- per-scan integers [1..nScans] -------------------------------------------
extern std::vector<int> pnMstarPoints;     // n(i), points of the working copy
extern std::vector<int> pnMstarPrepended;  // points put between the meniscus and the data
extern std::vector<int> piMstarFirst;      // first and last point inside the fitting window
extern std::vector<int> piMstarLast;
// 0-based positions (as CCurve::NearestIndex gives them) of the working-copy
// points nearest to the meniscus and to the bottom.
extern std::vector<int> piMstarMeniscus;
extern std::vector<int> piMstarBottom;

// One 1-based float array per scan.
using MstarArrays = std::vector<std::vector<float>>;

// --- working copies [1..n(i)] ------------------------------------------------------
extern MstarArrays ppMstarRadius;      // cm, the loaded radii extended to meniscus and bottom
extern MstarArrays ppMstarSignal;      // measured signal, 0 at added points
extern MstarArrays ppMstarFit;         // c(M) smoothing: ppFit inside the cell, else 0
extern MstarArrays ppMstarCellSignal;  // the signal M*(r) integrates

// --- derived arrays [1..n(i)]; c is signal - baseline ---------------------------------
extern MstarArrays ppMstar;         // M*(r) of the data, kDa
extern MstarArrays ppMstarOfFit;    // M*(r) of the c(M) fit, kDa
extern MstarArrays ppRSquared;      // r^2, cm^2
extern MstarArrays ppConc;          // c inside the fitting window where c > 0, else 0
extern MstarArrays ppLnc;           // ln c likewise
extern MstarArrays ppConcSmoothed;  // the two above after smoothing
extern MstarArrays ppLncSmoothed;
extern MstarArrays ppLncLine;     // straight line through ln c against r^2
extern MstarArrays ppLncOfFit;    // ln(c(M) fit - baseline) where positive
extern MstarArrays ppMwappLnc;    // (1/k) dln c/dr^2, kDa
extern MstarArrays ppMwappDcDr;   // (1/k) (1/2) (1/(c r)) dc/dr, kDa
extern MstarArrays ppMwappOfFit;  // (1/k) dln c/dr^2 of the c(M) fit, kDa

// --- short curves ----------------------------------------------------------------
extern MstarArrays ppBaselineCurveX, ppBaselineCurveY;    // [1..100] meniscus to bottom
extern MstarArrays ppMeniscusExtrapR, ppMeniscusExtrapS;  // [1..100]
extern MstarArrays ppBottomExtrapR, ppBottomExtrapM;      // [1..100]
extern MstarArrays ppA0MarkerX, ppA0MarkerY;              // [1..2]
extern MstarArrays ppMwavgMarkerX, ppMwavgMarkerY;        // [1..1]

// --- per-scan results [1..nScans] ------------------------------------------------
extern std::vector<float> pMstarK;      // (1 - vbar rho) omega^2 / (2RT), mol/(g cm^2)
extern std::vector<float> pMstarA0;     // signal at the meniscus above the baseline (Ja)
extern std::vector<float> pMstarMwavg;  // M* at the bottom, kDa
extern std::vector<float> pMstarMlin;   // from the slope of ln c against r^2, kDa

// --- plots -----------------------------------------------------------------------
// While the display is shown the signal plot stands in the main window's data
// plot slot (CurrentPlots.pDataPlot owns it); this points at it.
extern CWINPlot* pMstarSignalPlot;
extern std::unique_ptr<CWINPlot> pMstarPlot;
extern std::unique_ptr<CWINPlot> pLncPlot;
extern std::unique_ptr<CWINPlot> pMwappPlot;

// The baseline of scan i: its radial-invariant noise offset when that is
// solved for, else the value of Baseline.
float MstarBaseline(int i);
