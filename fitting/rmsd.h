// The rmsd of the loaded scans' data against their fits, which the fits
// minimize and the reports and the help wizard show.
#pragma once

#include <cstdint>
#include <vector>

// While set, the rmsd counts only the scans at positions iRmsdFirstScan ..
// iRmsdLastScan of the time order (the sets of the time-dependence series).
extern std::uint8_t bRmsdScanRange;
extern int iRmsdFirstScan;
extern int iRmsdLastScan;

// The scans the rmsd counts, by index in time order: the scan range while it
// is on, else every scan, leaving out the earliest scan while it is the
// measured initial profile; of these, only the scans with a fit of their
// own (RecordHasFit).
std::vector<int> RmsdScans();

// sqrt(sum of (data - fit)^2 / count) over every scan's points from its first
// to its last fit index: over the scan range while it is on, else over all
// scans, leaving out the earliest scan while it is the measured initial
// profile; 0 without data or points. Stores the result and
// the count in FitControl.fRmsd and FitControl.fRmsdPoints.
float CalculateRmsd();
