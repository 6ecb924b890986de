// The computation of the M* display: the working copies of the loaded scans
// (extended with zero signal to the meniscus and to the bottom), and per scan
// M*(r), ln c against r^2 with its smoothing and straight line, the apparent
// molar mass Mwapp in two forms, and the extrapolations of the signal to the
// meniscus (A0) and of M*(r) to the bottom (Mwavg). Molar masses are in kDa.
//
// A division by zero (equal radii, a zero rotor speed or temperature, a
// window point at the meniscus) gives 0, never NaN: a NaN in the running
// integral would spoil every later M*.
#pragma once

// Builds (or rebuilds) the working copies of every scan and re-creates the
// derived arrays at their lengths, zero-filled. With c(M) smoothing, data
// that do not reach from the meniscus to the bottom show "MISSING DATA" once,
// switch smoothing off and enter the display again without it; the result
// is then false and the caller stops.
bool PrepareMstarData();
// Every loaded scan has data at the meniscus and at the bottom (as held in
// Meniscus and Bottom), as c(M) smoothing needs them.
bool MstarScansReachMeniscusAndBottom();
// Says "MISSING DATA" in its box: the data do not reach from the meniscus to
// the bottom, so that c(M) smoothing cannot be carried through the display.
void SayMstarDataMissCell();
// Re-creates every derived array of every scan at the current n(i),
// zero-filled, and re-attaches the plot views.
void ResizeMstarArrays();
// Releases the working copies, the per-scan tables, short curves and results.
void FreeMstarData();
// piMstarFirst and piMstarLast of scan i from the data set's fitting-window
// indices, shifted by the prepended points and kept inside the working copy.
void SetMstarWindowIndices(int i);

// Recomputes everything: working copies, the fitting limits corrected into
// the cell, the intervals clamped, per scan the baseline line, indices,
// extrapolation to the meniscus, M*(r), ln c, the straight line, Mwapp and
// the extrapolation to the bottom; then the plots' point and axis ranges, and
// asks the window to be painted again. With the meniscus at or beyond the
// bottom every result is 0.
void ComputeMstarResults();

// The per-scan steps, in the order ComputeMstarResults calls them.
void ExtrapolateToMeniscus(int i);
void ComputeMstarCurve(int i);
void ComputeLnc(int i);
void FitLncLine(int i);
void ComputeMwapp(int i);
void ExtrapolateMstarToBottom(int i);

// The two extrapolation intervals as they are set on entering the display:
// the first fifth of the fitting window for the meniscus, the last fifth
// (ending 0.005 cm before the right limit) for the bottom.
void SetDefaultMstarIntervals();
// Puts each interval in order, then moves it into the cell (0.01 cm from
// meniscus and bottom) and into the fitting window, in that order; no second
// swap follows, so an interval left of the window ends reversed and empty.
void ClampMstarIntervals();
// First and last point of scan i's working copy inside [a, b]: from the first
// radius >= a to the last radius <= b, the search stopping at the first
// radius > b. Returns the number of points (0 when none).
int MstarIntervalPoints(int i, float a, float b, int* first);
