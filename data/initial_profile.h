// The measured initial profile: one scan file the simulations may start from
// (while bExpInitialDist is on). Outside the fitting limits it is extended by
// a low-order polynomial through binned points just inside them; the
// extension goes into pInitialData, the measured values stay in
// pInitialMeasured, so every new pair of limits extends the same measurement.
#pragma once

#include "data/scan_header.h"

class TXLAWindow;

extern int nInitialPoints;       // 0 = no profile loaded
extern float* pInitialRadius;    // [1..nInitialPoints] cm
extern float* pInitialData;      // [1..nInitialPoints] signal, extended beyond the limits
extern float* pInitialMeasured;  // [1..nInitialPoints] signal as read from the file
extern float* pInitialThird;     // [1..nInitialPoints] third column of the file
extern ScanHeader InitialProfileHeader;
extern int nInitialPolyOrder;       // order of the extending polynomial, default 1
extern float fInitialExtrapFactor;  // left reference width / (left limit - meniscus), default 1
// Points of pInitialData that the last extension on each side wrote: 1..left
// and right..nInitialPoints; 0 when that side is not extended.
extern int iLeftExtended;
extern int iRightExtended;

// Reads the profile from a scan file and extends it; 1 on success, 0 when no
// scans are loaded or the file cannot be read (nothing is kept then).
int LoadInitialProfile(TXLAWindow* window, const char* path);
void FreeInitialProfile();
// The scan at position `position` of the time order becomes the profile: its
// radii, data and header (its time from its w^2t under that time base), its
// fit set to its data. False (nothing changed) for a position outside the
// loaded scans.
bool CopyScanToInitialProfile(int position);
// The same, then the profile extended to the fitting limits.
bool InitialProfileFromScan(int position);
// The earliest scan, also marked as the profile so that the rmsd leaves it
// out.
bool InitialProfileFromFirstScan();
// Extend the profile left of FitLeftLim, or right of FitRightLim.
void ExtrapolateInitialProfileLeft();
void ExtrapolateInitialProfileRight();
