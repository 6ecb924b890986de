// Repairs of interference scans in place on the loaded data set: whole-fringe
// offsets between scans, whole-fringe jumps inside a scan, and small
// constant shifts between scans (jitter). Rows of a grid of their own are
// brought up to date with the data, since the analyses read them.
#pragma once

// Removes from every scan (in time order) the whole fringes by which its
// value at its first point at or beyond r0 (cm) differs from the earliest
// scan's value there, then adds constant to all data when it is not 0. A
// reference radius beyond a scan's last point takes that last point.
void AlignInterferenceOffsets(float constant, float r0);

// Inside the fitting range of each scan (both limits set), a point whose
// value (or residual, when fromResiduals) differs from the reference by more
// than threshold shifts it and every later point of the scan by whole fringes
// toward the reference: the previous value, or the mean residual of the three
// points before. A threshold below 0.5 is raised to 0.5; a value that whole
// fringes cannot move (not finite, or too large to change by 1) is left.
void RemoveFringeJumps(float threshold, bool fromResiduals);

// Interference data only: over the grid points from the first at or beyond a
// to the one before the first at or beyond b, the mean of every scan against
// the earliest scan's mean is stored as its pRINoise and subtracted from its
// data. An empty region changes nothing.
void EliminateJitter(float a, float b);
